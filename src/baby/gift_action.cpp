/*
 * Keeps the gift button, the interface context and the saved gift keys in step with the room's
 * pending list, and unwraps one gift when the viewer opens. Opening picks a gift with nextGift,
 * remembers it in unwrapping_, shows its model and sets endExpansion to run after the clip's
 * length. endExpansion marks that gift as owned, drops the first live entry from the list unless a
 * gift is forced, and then calls updateObjects so that button and record follow the shorter list.
 * Closing switches the components back and removes the model.
 */
#include "baby/gift_action.h"

#include <algorithm>

#include "baby/generate_children.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/component_log.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "objects/object_viewer.h"
#include "scene/swap_scene.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace game {

void GiftAction::describe(engine::TypeBuilder<GiftAction>& b) {
  b.field("gift", &GiftAction::gift)
      .field("place", &GiftAction::place)
      .field("generateChildren", &GiftAction::generateChildren)
      .field("guiInfo", &GiftAction::guiInfo)
      .field("button", &GiftAction::button)
      .field("normalImages", &GiftAction::normalImages)
      .field("pressedImages", &GiftAction::pressedImages)
      .field("input", &GiftAction::input)
      .field("disabling", &GiftAction::disabling)
      .field("enabling", &GiftAction::enabling)
      .field("objectLayer", &GiftAction::objectLayer)
      .field("hat", &GiftAction::hat)
      .field("scene", &GiftAction::scene)
      .field("objectsDataString", &GiftAction::objectsDataString)
      .field("refGift", &GiftAction::refGift)
      .field("forceGift", &GiftAction::forceGift)
      .method("updateObjects", &GiftAction::updateObjects)
      .method("secondaryExpansionObject", &GiftAction::secondaryExpansionObject)
      .method("endExpansion", &GiftAction::endExpansion);
}

// Looks the record up early, so that a missing one is logged at the start and not only at the
// first update. Too few pressed pictures cost just a log line, because updateObjects checks the
// index before it uses them.
void GiftAction::start() {
  objects();
  if (pressedImages.size() < normalImages.size())
    engine::logError(*this, std::to_string(normalImages.size()) + " normalImages but " +
                                std::to_string(pressedImages.size()) +
                                " pressedImages: the pressed picture stays as it is for the counts without one");
}

// A failed lookup is not remembered: each call tries and logs again until the record is found. A
// record of another type also gives null in the cast and counts as missing.
ObjectsData* GiftAction::objects() {
  if (!objectsData_) {
    objectsData_ = dynamic_cast<ObjectsData*>(data().GetDataFromName(objectsDataString));
    if (!objectsData_)
      engine::Log::error("GiftAction on " + object().path() + ": the save store has no \"" + objectsDataString +
                         "\" objects record; the pending gifts are not saved");
  }
  return objectsData_;
}

void GiftAction::updateObjects(bool enable) {
  if (enable) setEnabled(true);
  ObjectsData* record = objects();
  std::size_t pending = 0;
  std::vector<std::string> keys;
  if (GenerateChildren* room = generateChildren.get())
    for (const auto& g : room->giftList)
      if (ObjectViewerInfo* info = g.get()) {
        keys.push_back(info->index);
        ++pending;
      }
  // Replaces the saved keys but not the pending count, which still comes from the room's list.
  if (ObjectViewerInfo* ref = refGift.get()) keys = {ref->index};
  // The last picture serves for larger counts too: with four pictures, two gifts give index 2 and
  // six give 3. Without pictures the limit is 0, since size() - 1 would wrap round.
  const std::size_t c = std::min(pending, normalImages.empty() ? std::size_t{0} : normalImages.size() - 1);
  if (GUIInfo* info = guiInfo.get()) info->gifts = c != 0;
  if (!refGift && !normalImages.empty())
    if (MyButton* b = button.get()) {
      b->normalImage = normalImages[c];
      if (c < pressedImages.size()) b->pressedImage = pressedImages[c];
      b->pressIcon(false);
    }
  if (GUIInfo* info = guiInfo.get()) info->change();
  if (record) {
    record->gifts = std::move(keys);
    record->change();
  }
}

ObjectViewerInfo* GiftAction::nextGift() const {
  if (ObjectViewerInfo* forced = forceGift.get()) return forced;
  if (GenerateChildren* room = generateChildren.get())
    for (const auto& g : room->giftList)
      if (ObjectViewerInfo* info = g.get()) return info;
  return nullptr;
}

// The two lists are switched in opposite ways, while the input is unblocked in either case.
void GiftAction::switchViewer(bool unwrapped) {
  for (const auto& c : disabling)
    if (c) c->setEnabled(!unwrapped);
  for (const auto& c : enabling)
    if (c) c->setEnabled(unwrapped);
  if (ObjectViewerInput* in = input.get()) in->blocked = false;
}

void GiftAction::secondaryExpansionObject(bool expanded) {
  if (!expanded) {
    switchViewer(false);
    if (engine::Object* p = place.get())
      for (engine::Object* child : p->children()) world().destroy(child);
    return;
  }
  ObjectViewerInfo* g = nextGift();
  if (!g) return;
  // Remembered so that endExpansion marks the gift that was shown, even if the pending list
  // changes while the clip plays.
  unwrapping_ = g;
  // A gift without a model is unwrapped all the same.
  const std::string path = g->giftTransform();
  if (auto model = path.empty() ? nullptr : world().resources().load<engine::TemplateResource>(path))
    if (engine::Object* instance = world().instantiate(*model, place.get())) {
      // Without transformGift the model sits at the origin of its parent, unscaled and unrotated,
      // whatever its template holds.
      if (!g->transformGift) {
        instance->transform().setLocalPosition({0, 0, 0});
        instance->transform().setLocalScale({1, 1, 1});
        instance->transform().setLocalRotation(engine::maths::identity());
      }
      instance->setLayerRecursively(objectLayer);
    }
  // Stays 0 without an animation or a default clip, so endExpansion is then scheduled with no
  // delay.
  float length = 0;
  if (engine::Animation* clip = gift.get()) {
    clip->rewind();
    clip->play();
    if (auto c = clip->defaultClip()) length = c->length;
  }
  for (const auto& h : hat)
    if (h) h->setActive(true);
  // Opened again before the clip has played: the gift is unwrapped once, when the new clip has played.
  invokeReplacing("endExpansion", length, [this] { endExpansion(); });
}

void GiftAction::endExpansion() {
  switchViewer(true);
  ObjectViewerInfo* g = unwrapping_.get();
  if (g) {
    g->setOwned(true);
    engine::Log::info("gift button: \"" + g->index + "\" unwrapped");
  }
  if (forceGift) return;
  if (GenerateChildren* room = generateChildren.get()) {
    auto& list = room->giftList;
    // nextGift passes over empty references, so the entry to drop is the first live one, not
    // simply the front.
    auto first = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.get() != nullptr; });
    if (first != list.end()) list.erase(first);
  }
  // Has to follow the erase: counted before it, three waiting gifts would still be shown and saved
  // as three instead of two.
  updateObjects(false);
  for (const auto& h : hat)
    if (h) h->setActive(false);
}

}  // namespace game
