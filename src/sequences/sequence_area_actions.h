#pragma once
// Drop-area actions used by a tutorial: each does its one thing when the player drops the asked item on its
// area, and ends the script's `wait` so that the script goes on.
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "objects/area_action_base.h"

namespace engine {
class RichText;
class TextMesh;
}  // namespace engine

namespace game {

class ButtonInput;
class SequenceWait;
class SmoothLookAt;
class SmoothRotate;
class SwapScene;

// An accessory dropped on the area: shows `target`.
class ShowObjectDragged : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<ShowObjectDragged>& b);
  engine::Ref<engine::Object> target;
  engine::Ref<SequenceWait> wait;

  DraggingType type() const override { return DraggingType::SlotAccessories; }
  void act() override;
};

// The observe icon dropped on the area: the camera's look-at restarts its smooth turn with the field of
// view `fov`.
class LookAtBaby : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<LookAtBaby>& b);
  engine::Ref<SmoothLookAt> lookAt;
  float fov = 30;
  engine::Ref<SequenceWait> wait;

  DraggingType type() const override { return DraggingType::Observe; }
  void act() override;
};

// The use icon dropped on the area: the camera turns to the name board and the on-screen keyboard asks for
// the baby's name. The name shows as it is typed, cut to `charMax` whole characters; the player can leave only
// with a name: a cancelled or empty entry opens the keyboard again. The name goes into the "baby" record,
// which is written with the store's next save.
class LookAtTarg : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<LookAtTarg>& b);
  engine::Ref<SmoothLookAt> stopLookingAt;
  engine::Ref<SmoothRotate> rotate;
  float fov = 20;
  engine::Ref<SequenceWait> wait;
  engine::Ref<engine::TextMesh> text;
  engine::Ref<engine::RichText> textPro;  // shown in, when set, instead of `text`
  engine::Ref<SwapScene> scene;           // whose save store holds the "baby" record
  engine::Ref<ButtonInput> button;
  int charMax = 10;
  std::vector<engine::Ref<engine::Behaviour>> disableAtLook;

  DraggingType type() const override { return DraggingType::Use; }
  // Disables `disableAtLook` and starts the naming.
  void act() override;
  // The name as shown now.
  const std::string& shownName() const { return shown_; }

 private:
  engine::Routine naming();
  void openKeyboard();
  void show(const std::string& name);
  void storeName();
  std::string shown_;
};

}  // namespace game
