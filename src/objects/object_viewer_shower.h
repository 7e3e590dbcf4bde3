#pragma once
// The preview of one viewer item: the item's 3D model, loaded from a resource only while the item is near
// the viewer's centre and destroyed when it leaves.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class ObjectViewer;
class ObjectViewerInfo;

class ObjectViewerShower : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectViewerShower>& b);

  std::string dirPath;
  std::string extraPath;
  std::string completePath;      // replaces the whole path when set
  bool transformEredity = true;  // the model goes under the item's first child

  // Run time.
  engine::Ref<engine::Object> obj;  // the loaded model
  bool initialized = false;
  std::string path;
  engine::Ref<engine::Object> parent;
  engine::Ref<ObjectViewerInfo> info;

  // Once: the resource path from the item's ConnectedTemplate (base name, else template name) plus extraPath,
  // under dirPath; completePath wins. The parent is the item, or its first child with transformEredity.
  void init();
  // Instantiates the model under the parent (nothing when one is loaded); a missing resource is an error
  // line naming the item and the path. With a viewer, it sets up the item's look.
  void loadPreview(ObjectViewer* viewer);
  void unloadPreview();
  bool isLoaded() const { return static_cast<bool>(obj); }
};

}  // namespace game
