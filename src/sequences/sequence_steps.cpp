/*
 * Gives a script small commands on the scene: switch objects and behaviours, set up buttons and
 * bars, play or close animations, blend transforms. The steps keep no state for one another; they
 * work on configured references and, for the quilt and the auto-retracting bars, also on records
 * from the save store. A missing single target is in general logged and skipped, so the script
 * goes on. Routines without a yield do not hold the script for what they set off; the others hold
 * it for a frame, a clip's length, a blend or until an animation has gone back.
 */
#include "sequences/sequence_steps.h"

#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "care/hug_baby.h"
#include "care/input_hug_baby.h"
#include "care/lavatoio_animation.h"
#include "controls/bar_drag_info.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "controls/setup_gui.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/drag_animation.h"
#include "objects/drop_area.h"
#include "objects/object_viewer.h"
#include "objects/play_animation.h"
#include "objects/room_data.h"
#include "scene/back_button.h"
#include "scene/back_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/swap_scene_action.h"
#include "scene/switches.h"
#include "sequences/help_action.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

namespace {

// The configured target, or null after an error line naming the field: the step then does nothing.
template <class T>
T* configured(const engine::Component& step, const engine::Ref<T>& ref, std::string_view field) {
  // The error line is written at each run of the step, not just the first, and the caller must
  // still test the result for null.
  T* t = ref.get();
  if (!t) engine::logError(step, std::string(field) + ": not set; the step does nothing");
  return t;
}

// Null stands both for a missing store and for a missing record, so callers cannot tell the two
// apart and treat them alike.
template <class T>
T* record(SwapScene* scene, const std::string& name) {
  Data* store = SwapScene::DataOf(scene);
  return store ? store->getData<T>(name) : nullptr;
}

}  // namespace

void SequenceActivateDeactivate::describe(engine::TypeBuilder<SequenceActivateDeactivate>& b) {
  b.field("gameObj", &SequenceActivateDeactivate::gameObj).field("activate", &SequenceActivateDeactivate::activate);
}

// The `co_return` is what makes a body without any yield a coroutine; the same holds for the other
// one-shot steps below.
engine::Routine SequenceActivateDeactivate::act(SwapScene* /*scene*/) {
  if (engine::Object* o = configured(*this, gameObj, "gameObj")) o->setActive(activate);
  co_return;
}

void SequenceChangeAutoLight::describe(engine::TypeBuilder<SequenceChangeAutoLight>& b) {
  b.field("child", &SequenceChangeAutoLight::child).field("autoLight", &SequenceChangeAutoLight::autoLight);
}

engine::Routine SequenceChangeAutoLight::act(SwapScene* /*scene*/) {
  if (GenerateChildren* c = configured(*this, child, "child")) c->autolight = autoLight;
  co_return;
}

void SequenceChangeButtonCharacteristics::describe(engine::TypeBuilder<SequenceChangeButtonCharacteristics>& b) {
  b.field("button", &SequenceChangeButtonCharacteristics::button)
      .field("clickable", &SequenceChangeButtonCharacteristics::clickable)
      .field("draggable", &SequenceChangeButtonCharacteristics::draggable)
      .field("unselect", &SequenceChangeButtonCharacteristics::unselect);
}

// Both flags are written before `setupActions`, so the button sets itself up from the new pair and
// not from a mix of old and new. Deselecting comes last, on the button as newly set up.
engine::Routine SequenceChangeButtonCharacteristics::act(SwapScene* /*scene*/) {
  if (ButtonInput* input = configured(*this, button, "button")) {
    input->clickable = clickable;
    input->draggable = draggable;
    input->setupActions();
    if (unselect) input->unselect();
  }
  co_return;
}

void SequenceChangeButtonsTransparenceStatus::describe(
    engine::TypeBuilder<SequenceChangeButtonsTransparenceStatus>& b) {
  b.field("buttons", &SequenceChangeButtonsTransparenceStatus::buttons)
      .field("skipTransparence", &SequenceChangeButtonsTransparenceStatus::skipTransparence);
}

// Unset entries in the list are passed over without an error line. The step holds the script for
// one frame even when the list is empty.
engine::Routine SequenceChangeButtonsTransparenceStatus::act(SwapScene* /*scene*/) {
  for (const auto& r : buttons)
    if (MyButton* button = r.get()) button->setSkipTransparence(skipTransparence);
  co_yield nullptr;
}

void SequenceChangeDropArea::describe(engine::TypeBuilder<SequenceChangeDropArea>& b) {
  b.field("newArea", &SequenceChangeDropArea::newArea).field("bar", &SequenceChangeDropArea::bar);
}

// Only the bar is required. An unset `newArea` is assigned as it is and leaves the bar without a
// drop area.
engine::Routine SequenceChangeDropArea::act(SwapScene* /*scene*/) {
  if (BarDragInfo* b = configured(*this, bar, "bar")) b->dropArea = newArea;
  co_return;
}

void SequenceChangeScene::describe(engine::TypeBuilder<SequenceChangeScene>& b) {
  b.field("swapSceneAction", &SequenceChangeScene::swapSceneAction).field("sceneName", &SequenceChangeScene::sceneName);
}

// The scene root comes from the configured action, not from the `scene` argument. If the action
// has no root or the root no manager, nothing is loaded and no error is logged.
engine::Routine SequenceChangeScene::act(SwapScene* /*scene*/) {
  if (SwapSceneAction* action = configured(*this, swapSceneAction, "swapSceneAction")) {
    SwapScene* root = action->swapScene();
    if (MySceneManager* manager = root ? root->manager() : nullptr) manager->loadScene(sceneName);
  }
  co_return;
}

void SequenceDeselectButton::describe(engine::TypeBuilder<SequenceDeselectButton>& b) {
  b.field("bar", &SequenceDeselectButton::bar)
      .field("button", &SequenceDeselectButton::button)
      .field("inputs", &SequenceDeselectButton::inputs);
}

// Leaves the chosen button as the one usable button of the bar. With buttons A, B and C and B
// chosen, the inputs of A and C are disabled and both objects go into `disabledButtons`. The two
// references are checked separately, so a missing bar still lets the button be deselected.
engine::Routine SequenceDeselectButton::act(SwapScene* /*scene*/) {
  ButtonInput* chosen = configured(*this, button, "button");
  BarDragInfo* b = configured(*this, bar, "bar");
  if (chosen) chosen->unselect();
  if (b) {
    // With no chosen button this is null, which matches no entry, so the loop disables every
    // button of the bar.
    const engine::Object* chosenObject = chosen ? &chosen->object() : nullptr;
    std::vector<engine::Ref<engine::Object>> others;
    for (const auto& r : b->buttons) {
      MyButton* other = r.get();
      // Compares the objects, because `chosen` and the bar's entries are different component types
      // that meet on the same object.
      if (!other || &other->object() == chosenObject) continue;
      others.emplace_back(&other->object());
      for (InputObject* input : other->object().getComponents<InputObject>()) input->setEnabled(false);
    }
    // Replaces the bar's former list instead of adding to it; buttons disabled earlier stay listed
    // only if the loop has collected them again.
    b->disabledButtons = std::move(others);
    b->setActiveButton(nullptr);
  }
  // Done after the loop, so an input that is in `inputs` and also sits on one of the other buttons
  // ends up enabled.
  switchBehaviours(inputs, true);
  co_return;
}

void SequenceEnableButtonsInBar::describe(engine::TypeBuilder<SequenceEnableButtonsInBar>& b) {
  b.field("bar", &SequenceEnableButtonsInBar::bar)
      .field("disabledButtons", &SequenceEnableButtonsInBar::disabledButtons);
}

// The configured list replaces the bar's own, which is how buttons shut by an earlier step are
// released: those to stay disabled must be listed here.
engine::Routine SequenceEnableButtonsInBar::act(SwapScene* /*scene*/) {
  if (BarDragInfo* b = configured(*this, bar, "bar")) {
    // Has to come before `setupActives`, which is meant to work from the new list.
    b->disabledButtons = disabledButtons;
    // Shown before the active button is cleared: a button active until now keeps its inactive look.
    b->setupActives(true);
    b->activeButton = nullptr;
  }
  co_return;
}

void SequenceEnableDisable::describe(engine::TypeBuilder<SequenceEnableDisable>& b) {
  b.field("behaviour", &SequenceEnableDisable::behaviour).field("enable", &SequenceEnableDisable::enable);
}

engine::Routine SequenceEnableDisable::act(SwapScene* /*scene*/) {
  if (engine::Behaviour* c = configured(*this, behaviour, "behaviour")) c->setEnabled(enable);
  co_return;
}

void SequenceExecutedHelp::describe(engine::TypeBuilder<SequenceExecutedHelp>& b) {
  b.field("help", &SequenceExecutedHelp::help);
}

// Marks the help as done without running it. The frame's wait applies even when `help` is not set.
engine::Routine SequenceExecutedHelp::act(SwapScene* /*scene*/) {
  if (HelpAction* h = configured(*this, help, "help")) h->executed = true;
  co_yield nullptr;
}

void SequenceGoBackPlayAnimation::describe(engine::TypeBuilder<SequenceGoBackPlayAnimation>& b) {
  b.field("playAnimation", &SequenceGoBackPlayAnimation::playAnimation)
      .field("wait", &SequenceGoBackPlayAnimation::wait);
}

// Closes the animation through the back stack of the current scene, not that of the `scene`
// argument. With `wait`, the script is held while the animation's `goBack` flag is up; the loop
// also ends if the animation is destroyed, and passes at once if the flag was never raised.
engine::Routine SequenceGoBackPlayAnimation::act(SwapScene* /*scene*/) {
  PlayAnimation* animation = configured(*this, playAnimation, "playAnimation");
  if (!animation) co_return;
  SwapScene* current = MySceneManager::getCurrent();
  if (BackStack* stack = current ? current->backStack() : nullptr) stack->goBack(animation);
  else engine::logError(*this, "no current scene with a back stack; the animation is not closed");
  if (!wait) co_return;
  while (playAnimation && playAnimation->goBack) co_yield nullptr;
}

void SequenceHugBabyInputChanges::describe(engine::TypeBuilder<SequenceHugBabyInputChanges>& b) {
  b.field("input", &SequenceHugBabyInputChanges::input)
      .field("enable", &SequenceHugBabyInputChanges::enable)
      .field("enableStop", &SequenceHugBabyInputChanges::enableStop)
      .field("enableStopCrying", &SequenceHugBabyInputChanges::enableStopCrying);
}

// The three options only switch things on. A false option leaves the input as it was, so
// `enableStop` false does not take back a `canStop` that an earlier step has set.
engine::Routine SequenceHugBabyInputChanges::act(SwapScene* /*scene*/) {
  if (InputHugBaby* in = configured(*this, input, "input")) {
    if (enable) in->setEnabled(true);
    if (enableStop) in->canStop = true;
    if (enableStopCrying) in->canStopCrying = true;
  }
  co_yield nullptr;
}

void SequencePermitBackButton::describe(engine::TypeBuilder<SequencePermitBackButton>& b) {
  b.field("button", &SequencePermitBackButton::button);
}

// The input component is optional: the permission is given even when the button's object has none.
engine::Routine SequencePermitBackButton::act(SwapScene* /*scene*/) {
  if (BackButton* back = configured(*this, button, "button")) {
    if (InputObject* input = back->getComponent<InputObject>()) input->setEnabled(true);
    back->permitInTutorial = true;
  }
  co_return;
}

void SequencePlayAnimation::describe(engine::TypeBuilder<SequencePlayAnimation>& b) {
  b.field("target", &SequencePlayAnimation::target)
      .field("clip", &SequencePlayAnimation::clip)
      .field("wait", &SequencePlayAnimation::wait)
      .field("speed", &SequencePlayAnimation::speed);
}

// Without a clip the animation plays its default, and neither `speed` nor `wait` has an effect.
// With a clip, the wait follows the stored length: a clip of 2 seconds at speed 2 is over after 1
// second, but the script is held for 2.
engine::Routine SequencePlayAnimation::act(SwapScene* /*scene*/) {
  engine::Animation* animation = configured(*this, this->target, "target");
  if (!animation) co_return;
  if (!clip) {
    animation->play();
    co_return;
  }
  const std::string name = clip->clipName();
  if (!animation->play(name)) {
    engine::logError(*this, "target has no clip \"" + name + "\"");
  } else if (engine::AnimationState* state = animation->state(name)) {
    state->speed = speed;
    // Played backwards, a clip has to start from its end; from time 0 there would be nothing left
    // to play.
    if (speed < 0) state->setNormalizedTime(1);
  }
  // The clip's stored length, whatever the speed.
  if (wait) co_yield engine::WaitSeconds{clip->length};
}

void SequenceRescanInput::describe(engine::TypeBuilder<SequenceRescanInput>& b) {
  b.field("guiInfo", &SequenceRescanInput::guiInfo);
}

engine::Routine SequenceRescanInput::act(SwapScene* /*scene*/) {
  if (GUIInfo* info = configured(*this, guiInfo, "guiInfo")) info->change();
  co_return;
}

void SequenceResetTrasformations::describe(engine::TypeBuilder<SequenceResetTrasformations>& b) {
  b.field("resetted", &SequenceResetTrasformations::resetted)
      .field("duration", &SequenceResetTrasformations::duration)
      .field("resetPosition", &SequenceResetTrasformations::resetPosition)
      .field("resetScale", &SequenceResetTrasformations::resetScale)
      .field("resetRotation", &SequenceResetTrasformations::resetRotation)
      .field("resetCamera", &SequenceResetTrasformations::resetCamera)
      .field("targetFov", &SequenceResetTrasformations::targetFov)
      .field("disableBehaviours", &SequenceResetTrasformations::disableBehaviours);
}

// Blends an object's local transform to position 0, scale 1 and no rotation, and a camera's field
// of view to `targetFov`. Object and camera are independent and either may be absent, which is why
// neither is reported as missing.
engine::Routine SequenceResetTrasformations::act(SwapScene* /*scene*/) {
  // Switched off before the start values are read, so these behaviours do not move the object
  // during the blend. The step does not switch them on again.
  switchBehaviours(disableBehaviours, false);
  engine::Object* o = resetted.get();
  // The start values are read once and each frame blends from them, which keeps the movement even.
  // With `duration` 2, after 0.5 seconds t is 0.25: a position of 4 has come to 3 and a scale of 3
  // to 2.5.
  const engine::Vec3 startPosition = o ? o->transform().localPosition() : engine::Vec3(0);
  const engine::Vec3 startScale = o ? o->transform().localScale() : engine::Vec3(1);
  const engine::Quat startRotation = o ? o->transform().localRotation() : engine::maths::identity();
  const float startFov = resetCamera ? resetCamera->fieldOfView : targetFov;
  const double startTime = world().time();
  for (;;) {
    // No time to blend over: the targets at once.
    const float t = duration > 0 ? static_cast<float>((world().time() - startTime) / duration) : 1.0f;
    // Fetched again each frame, since the object may be destroyed during the blend; the camera
    // part then carries on alone.
    if ((o = resetted.get())) {
      engine::Transform& tr = o->transform();
      if (resetPosition) tr.setLocalPosition(engine::maths::lerp(startPosition, engine::Vec3(0), t));
      if (resetScale) tr.setLocalScale(engine::maths::lerp(startScale, engine::Vec3(1), t));
      if (resetRotation) tr.setLocalRotation(engine::maths::slerp(startRotation, engine::maths::identity(), t));
    }
    if (engine::Camera* camera = resetCamera.get()) camera->fieldOfView = engine::maths::lerp(startFov, targetFov, t);
    co_yield nullptr;
    // Tested after the yield, so the final values stay for a frame before the script goes on. A
    // duration of 0 gives t = 1 and a single pass.
    if (t >= 1) break;
  }
}

void SequenceRetractDragAnimation::describe(engine::TypeBuilder<SequenceRetractDragAnimation>& b) {
  b.field("dragAnimation", &SequenceRetractDragAnimation::dragAnimation);
}

engine::Routine SequenceRetractDragAnimation::act(SwapScene* /*scene*/) {
  if (DragAnimation* d = configured(*this, dragAnimation, "dragAnimation")) d->retract(false, -1);
  co_return;
}

void SequenceRetractObjectViewer::describe(engine::TypeBuilder<SequenceRetractObjectViewer>& b) {
  b.field("objectViewer", &SequenceRetractObjectViewer::objectViewer);
}

engine::Routine SequenceRetractObjectViewer::act(SwapScene* /*scene*/) {
  if (ObjectViewer* v = configured(*this, objectViewer, "objectViewer")) v->retract();
  co_return;
}

void SequenceSetupHug::describe(engine::TypeBuilder<SequenceSetupHug>& b) {
  b.field("hugBaby", &SequenceSetupHug::hugBaby)
      .field("minimumStopCrying", &SequenceSetupHug::minimumStopCrying)
      .field("maximumStopCrying", &SequenceSetupHug::maximumStopCrying);
}

// Puts the hug to sleep whatever the configuration; only the two stop-crying limits come from the
// step.
engine::Routine SequenceSetupHug::act(SwapScene* /*scene*/) {
  if (HugBaby* hug = configured(*this, hugBaby, "hugBaby")) {
    hug->sleep = true;
    hug->minimumStopCrying = minimumStopCrying;
    hug->maximumStopCrying = maximumStopCrying;
  }
  co_return;
}

void SequenceSetupQuilt::describe(engine::TypeBuilder<SequenceSetupQuilt>& b) {
  b.field("quilt", &SequenceSetupQuilt::quilt)
      .field("gameDataString", &SequenceSetupQuilt::gameDataString)
      .field("roomDataString", &SequenceSetupQuilt::roomDataString)
      .field("endTutorial", &SequenceSetupQuilt::endTutorial);
}

// Acts only with `endTutorial`. A game record with the tutorial flag opens the quilt regardless of
// the room; otherwise the room record's saved state decides, also when there is no game record.
// The error line is left for the case where neither gives an answer.
engine::Routine SequenceSetupQuilt::act(SwapScene* scene) {
  if (!endTutorial) co_return;
  DragAnimation* q = configured(*this, quilt, "quilt");
  if (!q) co_return;
  GameData* game = record<GameData>(scene, gameDataString);
  RoomData* room = record<RoomData>(scene, roomDataString);
  if (game && game->withTutorial) q->expand(true, false, -1);
  else if (room) q->expand(room->quiltExpanded, false, -1);
  else engine::logError(*this, "no record \"" + roomDataString + "\"; the quilt stays as it is");
}

void SequenceStartAutoRetractBars::describe(engine::TypeBuilder<SequenceStartAutoRetractBars>& b) {
  b.field("gameDataString", &SequenceStartAutoRetractBars::gameDataString)
      .field("bars", &SequenceStartAutoRetractBars::bars)
      .field("alwaysStartExpanded", &SequenceStartAutoRetractBars::alwaysStartExpanded);
}

engine::Routine SequenceStartAutoRetractBars::act(SwapScene* scene) {
  const GameData* game = record<GameData>(scene, gameDataString);
  // A missing record counts as a new game. One flag is enough to rule it out: with an account but
  // no tutorial the result is false, and the bars keep their state unless `alwaysStartExpanded` is
  // set.
  const bool newGame = !game || (!game->withAccount && !game->withTutorial);
  for (const auto& r : bars) {
    BarDragInfo* bar = r.get();
    if (!bar) continue;
    // Opened before the auto-retract starts, so that the retraction begins from an open bar. The
    // retract itself is started on every bar that is set, new game or not.
    if (alwaysStartExpanded || newGame) bar->instantExpansion(true);
    bar->startAutoRetract();
  }
  co_return;
}

void SequenceStartChildBase::describe(engine::TypeBuilder<SequenceStartChildBase>& b) {
  b.field("child", &SequenceStartChildBase::child);
}

// The character may sit on the object itself or anywhere below it. It is the component that gets
// enabled; the object's own active state is not changed.
engine::Routine SequenceStartChildBase::act(SwapScene* /*scene*/) {
  if (engine::Object* o = configured(*this, child, "child")) {
    if (CharacterBase* character = o->getComponentInChildren<CharacterBase>(true)) character->setEnabled(true);
    else engine::logError(*this, "child: no character on \"" + o->name() + "\" or below it");
  }
  co_return;
}

void SequenceStartingClose::describe(engine::TypeBuilder<SequenceStartingClose>& b) {
  b.field("lavatoio", &SequenceStartingClose::lavatoio).field("closeTime", &SequenceStartingClose::closeTime);
}

// Only sets the closing off: the script moves on without waiting for `closeTime` to pass.
engine::Routine SequenceStartingClose::act(SwapScene* /*scene*/) {
  if (LavatoioAnimation* basin = configured(*this, lavatoio, "lavatoio")) basin->StartingClose(closeTime);
  co_return;
}

void SequenceUpdateGUI::describe(engine::TypeBuilder<SequenceUpdateGUI>& b) { b.field("gui", &SequenceUpdateGUI::gui); }

// Asks for the update and ends, without waiting for it to be carried out.
engine::Routine SequenceUpdateGUI::act(SwapScene* /*scene*/) {
  if (SetupGUI* g = configured(*this, gui, "gui")) g->requestUpdate();
  co_return;
}

}  // namespace game
