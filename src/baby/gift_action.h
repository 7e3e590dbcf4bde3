#pragma once
// The gift button of the room: it shows how many gifts are waiting (the room controller's pending list,
// mirrored in the "objects" record's "gifts") and unwraps them one at a time when the gift viewer opens.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Texture;
}

namespace game {

class GenerateChildren;
class GUIInfo;
class MyButton;
class ObjectViewerInfo;
class ObjectViewerInput;
class ObjectsData;
class SwapScene;

class GiftAction : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<GiftAction>& b);

  // Configured.
  engine::Ref<engine::Animation> gift;  // plays the unwrapping clip
  engine::Ref<engine::Object> place;    // parent of the gift model while unwrapping
  engine::Ref<GenerateChildren> generateChildren;
  engine::Ref<GUIInfo> guiInfo;
  engine::Ref<MyButton> button;
  // Button pictures by the number of pending gifts; the last entry stands for that many or more.
  std::vector<std::shared_ptr<engine::Texture>> normalImages, pressedImages;
  engine::Ref<ObjectViewerInput> input;                             // the gift viewer's input
  std::vector<engine::Ref<engine::Behaviour>> disabling, enabling;  // switched when a gift has been unwrapped
  int objectLayer = 18;                                             // layer of the gift model
  std::vector<engine::Ref<engine::Object>> hat;                     // shown while a gift is unwrapped
  engine::Ref<SwapScene> scene;
  std::string objectsDataString = "objects";
  engine::Ref<ObjectViewerInfo> refGift;    // the record's list is this one gift; the pictures stay
  engine::Ref<ObjectViewerInfo> forceGift;  // unwrapped instead of the first pending gift; the list stays

  // Writes the pending gifts to the record, refreshes the button and the interface context and saves; with
  // `enable` the component is switched on first.
  void updateObjects(bool enable);
  // The gift viewer opened (true: the next gift is unwrapped; opened again before its clip has played, that
  // gift is unwrapped once, after the new clip) or closed (false: the model goes).
  void secondaryExpansionObject(bool expanded);
  // The unwrapping clip has played: the gift becomes an owned copy and leaves the pending list.
  void endExpansion();

  void start() override;

 private:
  ObjectsData* objects();
  // The gift being shown: forceGift, else the first pending one; none without either.
  ObjectViewerInfo* nextGift() const;
  void switchViewer(bool unwrapped);
  ObjectsData* objectsData_ = nullptr;
  engine::Ref<ObjectViewerInfo> unwrapping_;
};

}  // namespace game
