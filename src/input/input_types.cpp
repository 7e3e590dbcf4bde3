/*
 * Enters the input component types in the engine's registry, each under a string that matches its
 * class name. The gesture stack, the gesture handlers, the controllers, the automata banks and the
 * test components all go through the one function below, which keeps no state of its own and only
 * needs a registry to fill.
 */
#include "engine/registry.h"
#include "game.h"
#include "input/acceleration_input.h"
#include "input/automata_banks.h"
#include "input/drag_gesture.h"
#include "input/following_gesture.h"
#include "input/input_controller.h"
#include "input/input_dispatcher.h"
#include "input/input_generator.h"
#include "input/input_manager.h"
#include "input/input_object.h"
#include "input/input_options.h"
#include "input/input_specialization.h"
#include "input/input_stack.h"
#include "input/input_test.h"
#include "input/long_press_gesture.h"
#include "input/swipe_gesture.h"
#include "input/test_automata.h"
#include "input/touch_gesture.h"
#include "input/two_fingers_gestures.h"

namespace game {
// The template argument and the string are separate, so renaming a class does not rename its
// entry. Spelling and case count: the test automata start with a small letter. Helpers that code
// constructs directly, such as GuiElement or the message bank testAutomataGUI makes for itself,
// have no entry here.
void registerInputTypes(engine::Registry& registry) {
  registry.add<InputStack>("InputStack");
  registry.add<InputObject>("InputObject");
  registry.add<InputOptions>("InputOptions");
  registry.add<InputSpecialization>("InputSpecialization");
  registry.add<FollowingGesture>("FollowingGesture");
  registry.add<DragGesture>("DragGesture");
  registry.add<DirectionalDragGesture>("DirectionalDragGesture");
  registry.add<LongPressGesture>("LongPressGesture");
  registry.add<InputManager>("InputManager");
  registry.add<SwipeGesture>("SwipeGesture");
  registry.add<TouchGesture>("TouchGesture");
  registry.add<TwoFingersGestures>("TwoFingersGestures");
  registry.add<AccelerationInput>("AccelerationInput");
  registry.add<UICompatibility>("UICompatibility");
  registry.add<DraggableArea>("DraggableArea");
  registry.add<InputController>("InputController");
  registry.add<InputControllerArea>("InputControllerArea");
  registry.add<InputGenerator>("InputGenerator");
  registry.add<InputGeneratorChain>("InputGeneratorChain");
  registry.add<InputDispatcher>("InputDispatcher");
  registry.add<InputProfile>("InputProfile");
  registry.add<InputTest>("InputTest");
  registry.add<AutomataBankBasicEvents>("AutomataBankBasicEvents");
  registry.add<AutomataBankBasicTouches>("AutomataBankBasicTouches");
  registry.add<testAutomata>("testAutomata");
  registry.add<testAutomataInput>("testAutomataInput");
  registry.add<testAutomataGUI>("testAutomataGUI");
}
}  // namespace game
