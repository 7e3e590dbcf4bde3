/*
 * Passes calls, clicks, key presses, rendered frames and saved values on as messages or editor
 * events, and shows, hides or destroys objects. The describe() functions register fields and
 * methods under fixed names, which is how data fills them and how delayed calls find them.
 * References are resolved at the moment of use, and a missing one ends the action, mostly with a
 * logged error. SignalPostRendering depends on onEnable and onDisable coming in pairs, because its
 * camera subscription lives between them.
 */
#include "scene/relays_message.h"

#include <algorithm>

#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "scene/show_objects.h"
#include "state/base_data.h"

namespace game {

// ---- Message relays ----

void BroadcastMessage::describe(engine::TypeBuilder<BroadcastMessage>& b) {
  b.field("functionName", &BroadcastMessage::functionName).method("Broadcast", &BroadcastMessage::Broadcast);
}

void BroadcastMessage::Broadcast(std::string parameter) { broadcastMessage(functionName, parameter, true); }

void RouteMessagesToObject::describe(engine::TypeBuilder<RouteMessagesToObject>& b) {
  b.field("target", &RouteMessagesToObject::target)
      .method("SendMessageToObject", &RouteMessagesToObject::SendMessageToObject)
      .method("BroadcastMessageToObject", &RouteMessagesToObject::BroadcastMessageToObject);
}

// Both sending methods go through here, so a missing target is reported alike; null tells the
// caller to send nothing. The message name serves only the log text.
engine::Object* RouteMessagesToObject::targetOrError(const std::string& message) const {
  engine::Object* t = target.get();
  if (!t)
    engine::Log::error("RouteMessagesToObject on " + object().path() + ": no target for the message \"" + message +
                       "\"");
  return t;
}

void RouteMessagesToObject::SendMessageToObject(std::string message) {
  if (engine::Object* t = targetOrError(message)) world().send(t, message, {}, true);
}

void RouteMessagesToObject::BroadcastMessageToObject(std::string message) {
  if (engine::Object* t = targetOrError(message)) world().broadcast(t, message, {}, true);
}

void ActionSelectedProxy::describe(engine::TypeBuilder<ActionSelectedProxy>& b) {
  b.field("receiver", &ActionSelectedProxy::receiver).method("ActionSelected", &ActionSelectedProxy::ActionSelected);
}

// The receiver may lead back to this object, directly or through another proxy. If the receiver is
// this very object, the call arriving during send() finds relaying_ set, logs and returns, and the
// outer call then finishes. Without the flag such a loop would recurse until the stack ran out.
void ActionSelectedProxy::ActionSelected() {
  engine::Object* r = receiver.get();
  if (!r) {
    engine::Log::error("ActionSelectedProxy on " + object().path() + ": no receiver to pass \"ActionSelected\" to");
    return;
  }
  if (relaying_) {
    engine::Log::error("ActionSelectedProxy on " + object().path() +
                       ": \"ActionSelected\" came back to it through its receiver " + r->path() +
                       "; not passed on again");
    return;
  }
  relaying_ = true;
  world().send(r, "ActionSelected", {}, false);
  // Cleared as soon as send() returns, so the flag blocks only nested calls and the next separate
  // selection is passed on again.
  relaying_ = false;
}

void SignalPostRendering::describe(engine::TypeBuilder<SignalPostRendering>& b) {
  b.field("call", &SignalPostRendering::call).field("target", &SignalPostRendering::target);
}

void SignalPostRendering::onEnable() {
  camera_ = engine::Ref<engine::Camera>(getComponent<engine::Camera>());
  // The callback captures this, so the subscription must not outlive the component; onDisable
  // removes it. The camera is kept in camera_ so that removal goes to the same camera that was
  // subscribed to.
  if (engine::Camera* c = camera_.get()) subscription_ = c->onPostRender.add([this](engine::Camera&) { rendered(); });
  else engine::Log::error("SignalPostRendering on " + object().path() + ": no camera on its object");
}

void SignalPostRendering::onDisable() {
  // The camera may be missing by now or may never have been found, and a subscription of 0 means
  // there is none. Resetting it to 0 makes a repeated call remove nothing.
  if (engine::Camera* c = camera_.get(); c && subscription_) c->onPostRender.remove(subscription_);
  subscription_ = 0;
}

// The message goes to the object that carries the target component, with this relay as its
// parameter. A missing target is passed over without a log entry.
void SignalPostRendering::rendered() {
  if (engine::Component* t = target.get())
    world().send(&t->object(), call, static_cast<engine::Component*>(this), false);
}

void EnableOnDraggedObject::describe(engine::TypeBuilder<EnableOnDraggedObject>& b) {
  b.field("objectToEnable", &EnableOnDraggedObject::objectToEnable)
      .method("draggedObject", &EnableOnDraggedObject::draggedObject);
}

void EnableOnDraggedObject::draggedObject() {
  if (engine::Object* o = objectToEnable.get()) o->setActive(true);
  else engine::Log::error("EnableOnDraggedObject on " + object().path() + ": no object to enable");
}

void ShowOnly::describe(engine::TypeBuilder<ShowOnly>& b) {
  b.field("objects", &ShowOnly::objects)
      .field("objectToShow", &ShowOnly::objectToShow)
      .method("DragAction", &ShowOnly::DragAction);
}

void ShowOnly::DragAction() {
  if (ShowObjects* s = objects.get()) s->showOnly(objectToShow.get());
  else engine::Log::error("ShowOnly on " + object().path() + ": no ShowObjects to show the object with");
}

// ---- Scene-event relays ----

void OnAwake::describe(engine::TypeBuilder<OnAwake>& b) { b.field("onAwake", &OnAwake::onAwake); }

void OnAwake::awake() {
  engine::Log::info("ok");
  onAwake.raise();
}

void OnEnableDisable::describe(engine::TypeBuilder<OnEnableDisable>& b) {
  // Data uses the names without the underscore; the members need it because a data member cannot
  // share its name with a member function such as onEnable().
  b.field("onEnable", &OnEnableDisable::onEnable_).field("onDisable", &OnEnableDisable::onDisable_);
}

void TriggableEvent::describe(engine::TypeBuilder<TriggableEvent>& b) {
  b.field("onTrigger", &TriggableEvent::onTrigger).method("EventTrigger", &TriggableEvent::EventTrigger);
}

void ExecuteNumberedEvents::describe(engine::TypeBuilder<ExecuteNumberedEvents>& b) {
  b.field("events", &ExecuteNumberedEvents::events)
      .method("ExecuteEventNumber", &ExecuteNumberedEvents::ExecuteEventNumber);
}

// Numbers count from zero: with three events, 0, 1 and 2 raise one, while 3 and -1 are logged and
// raise nothing.
void ExecuteNumberedEvents::ExecuteEventNumber(int n) {
  if (n < 0 || n >= static_cast<int>(events.size())) {
    engine::Log::error("ExecuteNumberedEvents on " + object().path() + ": no event number " + std::to_string(n) +
                       " (it has " + std::to_string(events.size()) + ")");
    return;
  }
  events[n].raise();
}

void TestString::describe(engine::TypeBuilder<TestString>& b) {
  b.field("onEmpty", &TestString::onEmpty)
      .field("onNonEmpty", &TestString::onNonEmpty)
      .field("currentString", &TestString::currentString)
      .method("Test", static_cast<void (TestString::*)(std::string)>(&TestString::Test))
      .method("TestAgain", static_cast<void (TestString::*)()>(&TestString::Test));
}

// The text is stored before testing, so a later TestAgain repeats the test on it. Before the first
// call, TestAgain uses whatever currentString was set to.
void TestString::Test(std::string str) {
  currentString = std::move(str);
  Test();
}

void TestString::Test() {
  // Only a text of length zero counts as empty; a single space raises onNonEmpty.
  if (currentString.empty()) onEmpty.raise();
  else onNonEmpty.raise();
}

void WhenPointerClicked::describe(engine::TypeBuilder<WhenPointerClicked>& b) {
  b.field("pointerClicked", &WhenPointerClicked::pointerClicked);
}

void SelectSelectable::describe(engine::TypeBuilder<SelectSelectable>& b) {
  b.field("selectable", &SelectSelectable::selectable);
}

void SelectSelectable::onPointerClick(engine::PointerEventData&) {
  engine::Log::info("OK");
  if (engine::Selectable* s = selectable.get()) s->select();
  else engine::Log::error("SelectSelectable on " + object().path() + ": no interface element to select");
}

void TriggerButtonWithKey::describe(engine::TypeBuilder<TriggerButtonWithKey>& b) {
  b.field("key", &TriggerButtonWithKey::key).field("button", &TriggerButtonWithKey::button);
}

void TriggerButtonWithKey::start() {
  // The lookup is unconditional, so a button set through the described field is replaced by the
  // one on this object, or by nothing if there is none.
  button = engine::Ref<engine::Button>(getComponent<engine::Button>());
  if (!button) engine::Log::error("TriggerButtonWithKey on " + object().path() + ": no button on its object");
}

void TriggerButtonWithKey::update() {
  engine::Button* b = button.get();
  // The key raises onClick directly, so the button's interactable state has to be checked here;
  // otherwise a disabled button would still respond to the key.
  if (!b || !b->isInteractable()) return;
  if (world().service<engine::Input>().getKeyDown(static_cast<engine::KeyCode>(key))) b->onClick.raise();
}

void ActionWhenDataOnThreshold::describe(engine::TypeBuilder<ActionWhenDataOnThreshold>& b) {
  b.field("dataField", &ActionWhenDataOnThreshold::dataField)
      .field("dataName", &ActionWhenDataOnThreshold::dataName)
      .field("value", &ActionWhenDataOnThreshold::value)
      .field("thresholdType", &ActionWhenDataOnThreshold::thresholdType)
      .field("response", &ActionWhenDataOnThreshold::response);
}

// The configured value stands on the left and the saved number on the right. With v = 3 and d = 5,
// ValueLessThanData gives true and ValueGreaterThanData false. Equality is exact float equality,
// without tolerance.
bool ActionWhenDataOnThreshold::compare(ThresholdType type, float v, float d) {
  switch (type) {
    case ThresholdType::ValueLessThanData: return v < d;
    case ThresholdType::ValueLessOrEqualThanData: return v <= d;
    case ThresholdType::ValueEqualThanData: return v == d;
    case ThresholdType::ValueGreaterOrEqualThanData: return v >= d;
    case ThresholdType::ValueGreaterThanData: return v > d;
    case ThresholdType::ValueDifferentFromData: return v != d;
  }
  // Reached only when the type holds a number outside the enumeration; the comparison then counts
  // as not met.
  return false;
}

// The comparison is made once per enabling; a later change of the saved value is not noticed until
// the component is enabled again. If the record or the number cannot be read, response is not
// raised at all, so its listeners hear neither true nor false.
void ActionWhenDataOnThreshold::onEnable() {
  const std::string where = "ActionWhenDataOnThreshold on " + object().path();
  BaseData* record = data().GetDataFromName(dataField);
  if (!record) {
    engine::Log::error(where + ": the save store has no record \"" + dataField + "\"");
    return;
  }
  float d = 0;
  // A failed read arrives as an exception; catching it here turns it into a log entry instead of
  // letting it leave onEnable.
  try {
    d = record->GetValue<float>(dataName);
  } catch (const std::exception& e) {
    engine::Log::error(where + ": the record \"" + dataField + "\" gives no number \"" + dataName + "\": " + e.what());
    return;
  }
  // Raised for both outcomes, with the result as argument: value 10 against saved 10 under
  // ValueLessOrEqualThanData passes true, against saved 9 it passes false.
  response.raise(compare(thresholdType, value, d));
}

// ---- Object relays ----

void ShowRandom::describe(engine::TypeBuilder<ShowRandom>& b) {
  b.field("numberOfObjects", &ShowRandom::numberOfObjects);
}

// Draws a random subset by giving each child a random key and sorting by it. With children A, B,
// C, keys 7, 2, 5 and numberOfObjects 1, the order is B, C, A: B is activated, C and A are
// destroyed.
void ShowRandom::start() {
  if (!r_) r_ = engine::Random::fromClock();
  struct Keyed {
    int key;
    engine::Object* child;
  };
  std::vector<Keyed> order;
  // The children are copied into a separate list first, so destroying some of them later does not
  // disturb a walk over children().
  for (engine::Object* c : object().children()) order.push_back({r_->next(), c});
  // Children with equal keys keep their original order, so the drawn keys alone decide the result.
  std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (size_t i = 0; i < order.size(); ++i) {
    // The cast keeps the comparison signed: a zero or negative numberOfObjects destroys every
    // child, whereas an unsigned comparison would turn -1 into a huge number and keep them all. A
    // number above the child count keeps all of them.
    if (static_cast<int>(i) < numberOfObjects) order[i].child->setActive(true);
    else world().destroy(order[i].child);
  }
}

void AutoDestroy::describe(engine::TypeBuilder<AutoDestroy>& b) {
  // The name must match the one start() passes to invoke().
  b.method("DelayedDestroy", &AutoDestroy::DelayedDestroy);
}

void AutoDestroy::start() { invoke("DelayedDestroy", Lifetime); }

void AutoDestroy::DelayedDestroy() { world().destroy(&object()); }

void DestroyHelper::describe(engine::TypeBuilder<DestroyHelper>& b) {
  b.method("DestroyObject", &DestroyHelper::DestroyObject);
}

void DestroyHelper::DestroyObject() { world().destroy(&object()); }

void DisableOnPlatform::describe(engine::TypeBuilder<DisableOnPlatform>& b) {
  b.field("platform", &DisableOnPlatform::platform);
}

void DisableOnPlatform::start() {
  // Other platform values leave the object's active state untouched.
  if (platform == Platform::Android) object().setActive(false);
}

}  // namespace game
