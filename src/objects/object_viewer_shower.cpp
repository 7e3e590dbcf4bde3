/*
 * Loads and destroys the 3D model of one viewer item. init() works out the resource path and the
 * parent once; loadPreview() runs it first, instantiates the model there, resets its local pose
 * and hands the item's info to the viewer for the materials. obj links the two ends: while it is
 * set another load does nothing, and unloadPreview() clears it so that the next load instantiates
 * again.
 */
#include "objects/object_viewer_shower.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "objects/connected_template.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"

namespace game {

void ObjectViewerShower::describe(engine::TypeBuilder<ObjectViewerShower>& b) {
  b.field("dirPath", &ObjectViewerShower::dirPath)
      .field("extraPath", &ObjectViewerShower::extraPath)
      .field("completePath", &ObjectViewerShower::completePath)
      .field("transformEredity", &ObjectViewerShower::transformEredity);
}

void ObjectViewerShower::init() {
  if (initialized) return;
  initialized = true;
  info = getComponent<ObjectViewerInfo>();
  if (auto* connected = getComponent<ConnectedTemplate>())
    path = connected->baseName.empty() ? connected->templateName : connected->baseName;
  // With the base name "cup", extraPath "_big" and dirPath "items" the path becomes
  // "items/cup_big"; a completePath replaces all of it.
  path += extraPath;
  if (!dirPath.empty()) path = dirPath + "/" + path;
  if (!completePath.empty()) path = completePath;
  engine::Object* p = &object();
  if (transformEredity) {
    // An item without children stays the parent itself.
    auto children = object().children();
    if (!children.empty()) p = children.front();
  }
  parent = p;
}

void ObjectViewerShower::loadPreview(ObjectViewer* viewer) {
  init();
  if (obj) return;
  engine::Object* model = world().instantiate(path, parent ? parent.get() : &object());
  if (!model) {
    engine::Log::error("ObjectViewerShower on " + object().path() + ": no preview resource \"" + path + "\"");
    return;
  }
  model->transform().setLocalPosition({0, 0, 0});
  model->transform().setLocalRotation(engine::maths::identity());
  model->transform().setLocalScale({1, 1, 1});
  // The model takes the item's layer throughout its hierarchy, whatever layers the resource
  // carries.
  model->setLayerRecursively(object().layer());
  obj = model;
  if (viewer) viewer->setupMaterial(info.get());
}

void ObjectViewerShower::unloadPreview() {
  if (engine::Object* o = obj.get()) world().destroy(o);
  obj = nullptr;
}

}  // namespace game
