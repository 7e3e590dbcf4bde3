#include "engine/registry.h"
#include "game.h"
#include "input/acceleration_input.h"
#include "input/drag_gesture.h"
#include "input/input_manager.h"
#include "input/input_object.h"
#include "input/input_options.h"
#include "input/input_specialization.h"
#include "input/input_stack.h"
#include "input/long_press_gesture.h"
#include "input/swipe_gesture.h"
#include "input/touch_gesture.h"
#include "input/two_fingers_gestures.h"

namespace game {
void registerInputTypes(engine::Registry& registry) {
  registry.add<InputStack, engine::Behaviour>("InputStack");
  registry.add<InputObject, engine::Behaviour>("InputObject");
  registry.add<InputOptions, engine::Behaviour>("InputOptions");
  registry.add<InputSpecialization, engine::Behaviour>("InputSpecialization");
  registry.add<DragGesture, InputSpecialization>("DragGesture");
  registry.add<DirectionalDragGesture, DragGesture>("DirectionalDragGesture");
  registry.add<LongPressGesture, InputSpecialization>("LongPressGesture");
  registry.add<InputManager, engine::Behaviour>("InputManager");
  registry.add<SwipeGesture, InputSpecialization>("SwipeGesture");
  registry.add<TouchGesture, InputSpecialization>("TouchGesture");
  registry.add<TwoFingersGestures, InputSpecialization>("TwoFingersGestures");
  registry.add<AccelerationInput, InputSpecialization>("AccelerationInput");
  registry.add<UICompatibility, engine::Behaviour>("UICompatibility");
  registry.add<DraggableArea, engine::Behaviour>("DraggableArea");
}
}  // namespace game
