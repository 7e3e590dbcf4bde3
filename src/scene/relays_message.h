#pragma once
// Relays that pass messages by name on or turn one into an effect, relays that raise scene events at a given
// moment or after a test, and components that show, hide or destroy objects.
#include <optional>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Button;
class Camera;
class Selectable;
}  // namespace engine

namespace game {

class ShowObjects;

// ---- Message relays ----

// Broadcast(parameter) broadcasts functionName with the parameter to its object and all its descendants;
// a receiver is required.
class BroadcastMessage : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BroadcastMessage>& b);
  std::string functionName;
  void Broadcast(std::string parameter);
};

// Sends a message, without argument, to `target` alone or to it and its descendants; a receiver is required.
class RouteMessagesToObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RouteMessagesToObject>& b);
  engine::Ref<engine::Object> target;
  void SendMessageToObject(std::string message);
  void BroadcastMessageToObject(std::string message);

 private:
  engine::Object* targetOrError(const std::string& message) const;
};

// Passes "ActionSelected" on to `receiver` (no receiver required). A relay chain that leads back to itself
// is stopped with an error line instead of looping forever.
class ActionSelectedProxy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ActionSelectedProxy>& b);
  engine::Ref<engine::Object> receiver;
  void ActionSelected();

 private:
  bool relaying_ = false;
};

// After the camera on its object has rendered a frame: sends `call` to the target's object with this
// component as the argument (no receiver required); nothing without a target.
class SignalPostRendering : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SignalPostRendering>& b);
  std::string call = "cameraPostRender";
  engine::Ref<engine::Component> target;

  void onEnable() override;
  void onDisable() override;
  void rendered();

 private:
  engine::Ref<engine::Camera> camera_;
  int subscription_ = 0;
};

// Activates an object when an item is dragged onto its object ("draggedObject").
class EnableOnDraggedObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EnableOnDraggedObject>& b);
  engine::Ref<engine::Object> objectToEnable;
  void draggedObject();
};

// On an icon's action ("DragAction"): objects.showOnly(objectToShow).
class ShowOnly : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShowOnly>& b);
  engine::Ref<ShowObjects> objects;
  engine::Ref<engine::Object> objectToShow;
  void DragAction();
};

// ---- Scene-event relays ----

// At creation: writes "ok" to the log and raises onAwake.
class OnAwake : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OnAwake>& b);
  EditorEvent<> onAwake;
  void awake() override;
};

// Raises onEnable when enabled and onDisable when disabled.
class OnEnableDisable : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OnEnableDisable>& b);
  EditorEvent<> onEnable_;
  EditorEvent<> onDisable_;
  void onEnable() override { onEnable_.raise(); }
  void onDisable() override { onDisable_.raise(); }
};

// EventTrigger() raises onTrigger.
class TriggableEvent : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TriggableEvent>& b);
  EditorEvent<> onTrigger;
  void EventTrigger() { onTrigger.raise(); }
};

// ExecuteEventNumber(n) raises events[n]; an index outside the list is an error line naming the object.
class ExecuteNumberedEvents : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ExecuteNumberedEvents>& b);
  std::vector<EditorEvent<>> events;
  void ExecuteEventNumber(int n);
};

// Test(str) keeps str and raises onEmpty when it is empty, else onNonEmpty; Test() tests the kept text again.
// Scene data reaches Test(str) as "Test" (a call without argument tests an empty text) and Test() as
// "TestAgain".
class TestString : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TestString>& b);
  EditorEvent<> onEmpty;
  EditorEvent<> onNonEmpty;
  std::string currentString;
  void Test(std::string str);
  void Test();
};

// Raises pointerClicked on a pointer click on its interface element.
class WhenPointerClicked : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WhenPointerClicked>& b);
  EditorEvent<> pointerClicked;
  void onPointerClick(engine::PointerEventData&) override { pointerClicked.raise(); }
};

// On a pointer click on its interface element: writes "OK" to the log and gives `selectable` the focus.
class SelectSelectable : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SelectSelectable>& b);
  engine::Ref<engine::Selectable> selectable;
  void onPointerClick(engine::PointerEventData&) override;
};

// Every frame: when the button on its object is interactable and `key` went down this frame, raises the
// button's click event.
class TriggerButtonWithKey : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TriggerButtonWithKey>& b);
  int key = 27;                        // the back key
  engine::Ref<engine::Button> button;  // found at start
  void start() override;
  void update() override;
};

// When enabled: compares the configured value with a numeric property of a save record and raises `response`
// with the outcome.
class ActionWhenDataOnThreshold : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  enum class ThresholdType {
    ValueLessThanData = 0,
    ValueLessOrEqualThanData = 1,
    ValueEqualThanData = 2,
    ValueGreaterOrEqualThanData = 3,
    ValueGreaterThanData = 4,
    ValueDifferentFromData = 5,
  };
  class BoolData : public EditorEvent<bool> {};
  static void describe(engine::TypeBuilder<ActionWhenDataOnThreshold>& b);
  std::string dataField;  // the name of the record's section in the save store
  std::string dataName;   // the record's property
  float value = 0;
  ThresholdType thresholdType = ThresholdType::ValueLessThanData;
  BoolData response;

  void onEnable() override;
  // The comparison of value v with data d.
  static bool compare(ThresholdType type, float v, float d);
};

// ---- Object relays ----

// At start: puts the direct children in a random order (equal keys keep their order), activates the first
// numberOfObjects and destroys the others. Its generator takes its seed at the first draw.
class ShowRandom : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShowRandom>& b);
  int numberOfObjects = 20;
  void start() override;

 private:
  std::optional<engine::Random> r_;
};

// Destroys its object Lifetime seconds after its start.
class AutoDestroy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AutoDestroy>& b);
  static inline float Lifetime = 1;
  static void resetStatics() { Lifetime = 1; }
  void start() override;
  void DelayedDestroy();
};

// DestroyObject() destroys its object.
class DestroyHelper : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DestroyHelper>& b);
  void DestroyObject();
};

// At start: deactivates its object when `platform` is the one the game runs on (Android).
class DisableOnPlatform : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class Platform { Android = 0, IOS = 1, HMS = 2 };
  static void describe(engine::TypeBuilder<DisableOnPlatform>& b);
  Platform platform = Platform::Android;
  void start() override;
};

}  // namespace game
