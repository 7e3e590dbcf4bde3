#include "sequences/sequence_area_actions.h"

#include "controls/button_input.h"
#include "controls/text_box.h"
#include "engine/device/input.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "scene/smooth_rotate.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"
#include "sequences/sequence_wait.h"
#include "state/baby_data.h"
#include "state/data.h"

namespace game {

namespace {

void endWait(const engine::Ref<SequenceWait>& wait) {
  if (SequenceWait* w = wait.get()) w->terminated = true;
}

// Restarts a camera blend from the current view with another field of view.
void restartBlend(SmoothCameraBlend* blend, float fov) {
  if (!blend) return;
  blend->setEnabled(false);
  blend->fov = fov;
  blend->setEnabled(true);
}

}  // namespace

void ShowObjectDragged::describe(engine::TypeBuilder<ShowObjectDragged>& b) {
  b.field("target", &ShowObjectDragged::target).field("wait", &ShowObjectDragged::wait);
}

void ShowObjectDragged::act() {
  if (engine::Object* o = target.get()) o->setActive(true);
  endWait(wait);
}

void LookAtBaby::describe(engine::TypeBuilder<LookAtBaby>& b) {
  b.field("lookAt", &LookAtBaby::lookAt).field("fov", &LookAtBaby::fov).field("wait", &LookAtBaby::wait);
}

void LookAtBaby::act() {
  restartBlend(lookAt.get(), fov);
  endWait(wait);
}

void LookAtTarg::describe(engine::TypeBuilder<LookAtTarg>& b) {
  b.field("stopLookingAt", &LookAtTarg::stopLookingAt)
      .field("rotate", &LookAtTarg::rotate)
      .field("fov", &LookAtTarg::fov)
      .field("wait", &LookAtTarg::wait)
      .field("text", &LookAtTarg::text)
      .field("textPro", &LookAtTarg::textPro)
      .field("scene", &LookAtTarg::scene)
      .field("button", &LookAtTarg::button)
      .field("charMax", &LookAtTarg::charMax)
      .field("disableAtLook", &LookAtTarg::disableAtLook);
}

void LookAtTarg::act() {
  switchBehaviours(disableAtLook, false);
  stopRoutine("naming");  // a second drop starts the naming over, never a second one beside it
  startRoutine("naming", naming());
}

void LookAtTarg::openKeyboard() {
  auto& keyboard = world().service<engine::Input>().keyboard;
  keyboard.hideInput = false;
  keyboard.open("", engine::TouchScreenKeyboard::Type::Default, true);
}

// What the player typed shows as typed, never as markup.
void LookAtTarg::show(const std::string& name) {
  shown_ = name;
  auto showOn = [&](auto& t) { t.text = t.richText ? engine::literalMarkup(name) : name; };
  if (engine::RichText* rich = textPro.get()) showOn(*rich);
  else if (engine::TextMesh* mesh = text.get()) showOn(*mesh);
}

void LookAtTarg::storeName() {
  Data* store = SwapScene::DataOf(scene.get());
  if (BabyData* baby = store ? store->getData<BabyData>("baby") : nullptr) baby->name = shown_;
}

engine::Routine LookAtTarg::naming() {
  ButtonInput* input = button.get();
  if (input) {
    input->selectAndClick();
    input->draggable = false;
  }
  if (SmoothLookAt* look = stopLookingAt.get()) look->setEnabled(false);
  restartBlend(rotate.get(), fov);
  openKeyboard();
  auto& keyboard = world().service<engine::Input>().keyboard;
  for (int frame = 1;; ++frame) {
    if (frame == 2 && (input = button.get())) input->selectAndClick();
    // A keyboard that is no longer up was finished, cancelled or closed from elsewhere: only a finished
    // entry with text ends the naming. A new keyboard is tested from the next frame on, so a platform that
    // answers at once cannot hold the frame.
    if (!keyboard.active()) {
      const std::string name = truncateCharacters(keyboard.text, charMax);
      if (keyboard.status() == engine::TouchScreenKeyboard::Status::Done && !name.empty()) {
        // The display catches up with a name finished in the frame it was typed.
        show(name);
        storeName();
        endWait(wait);
        co_return;
      }
      openKeyboard();
    }
    show(truncateCharacters(keyboard.text, charMax));
    co_yield nullptr;
  }
}

}  // namespace game
