/*
 * Turns trigger entries and collisions into animator changes, object activation and editor events.
 * ContactRelay reduces both kinds of contact to one contact() call, and its subclasses decide
 * there whether the other object's tag concerns them. The animator relays resolve their animators
 * before that tag test, and only once, so a contact with a foreign tag can settle which animators
 * later contacts drive. WhenTriggerChange and Cancellami take the engine callbacks directly,
 * without contact(). RescanAll is driven by slot messages instead and refreshes input and drop
 * areas.
 */
#include "scene/relays_contact.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "objects/drop_area.h"
#include "scene/swap_scene.h"

namespace game {

namespace {
// The first state-machine animator on the object or its descendants.
engine::Animator* firstAnimatorBelow(const engine::Object& o) { return o.getComponentInChildren<engine::Animator>(); }
}  // namespace

void ContactRelay::onTriggerEnter(engine::Collider& other) { contact(other.object()); }

// The collider's object is preferred and the collision's own object is the fallback. With neither,
// contact() is not called, so subclasses can rely on a real object.
void ContactRelay::onCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) contact(collision.collider->object());
  else if (collision.object) contact(*collision.object);
}

void TriggerWhenEntering::describe(engine::TypeBuilder<TriggerWhenEntering>& b) {
  b.field("animator", &TriggerWhenEntering::animator)
      .field("tagName", &TriggerWhenEntering::tagName)
      .field("triggerId", &TriggerWhenEntering::triggerId)
      .field("played", &TriggerWhenEntering::played);
}

// The lookup is not repeated after a failure, so the error is logged once and an animator added
// below later is not picked up. Since played is also a described field, data that sets it to true
// skips the lookup altogether.
void TriggerWhenEntering::contact(engine::Object& other) {
  if (!played) {
    played = true;
    if (!animator) animator = engine::Ref<engine::Animator>(firstAnimatorBelow(object()));
    if (!animator) engine::Log::error("TriggerWhenEntering on " + object().path() + ": no animator on it or below");
  }
  // The match is exact: an empty tagName accepts only an object whose tag is empty, whereas
  // ActionWhenEntering takes it to mean any contact.
  if (other.tag() != tagName) return;
  if (engine::Animator* a = animator.get()) a->setTrigger(triggerId);
}

void SetFloatParameterWhenEntering::describe(engine::TypeBuilder<SetFloatParameterWhenEntering>& b) {
  b.field("animator", &SetFloatParameterWhenEntering::animator)
      .field("tagName", &SetFloatParameterWhenEntering::tagName)
      .field("parameterName", &SetFloatParameterWhenEntering::parameterName)
      .field("parameterValue", &SetFloatParameterWhenEntering::parameterValue)
      .field("isPlayed", &SetFloatParameterWhenEntering::isPlayed);
}

void SetFloatParameterWhenEntering::contact(engine::Object& other) {
  if (!isPlayed) {
    isPlayed = true;
    // Unlike in TriggerWhenEntering, a failed search is not logged; the null test before setFloat
    // then drops the contact.
    if (!animator) animator = engine::Ref<engine::Animator>(firstAnimatorBelow(object()));
  }
  if (other.tag() != tagName) return;
  if (engine::Animator* a = animator.get()) a->setFloat(parameterName, parameterValue);
}

void RecursiveAnimatorRelay::describe(engine::TypeBuilder<RecursiveAnimatorRelay>& b) {
  b.field("parent", &RecursiveAnimatorRelay::parent)
      .field("tagName", &RecursiveAnimatorRelay::tagName)
      .field("animators", &RecursiveAnimatorRelay::animators);
}

// Subclasses supply only act(); collecting, tag test and iteration stay here. Animators that
// appear below the root after the first contact are not included.
void RecursiveAnimatorRelay::contact(engine::Object& other) {
  if (!collected_) {
    collected_ = true;
    engine::Object* root = parent ? parent.get() : &object();
    // The list is also a described field, so entries from scene data are dropped here; otherwise
    // an animator both listed and found would be acted on twice.
    animators.clear();
    for (engine::Animator* a : root->getComponentsInChildren<engine::Animator>())
      animators.emplace_back(engine::Ref<engine::Animator>(a));
  }
  if (other.tag() != tagName) return;
  for (const auto& r : animators)
    if (engine::Animator* a = r.get()) act(*a);
}

void RecursiveTriggerWhenEntering::describe(engine::TypeBuilder<RecursiveTriggerWhenEntering>& b) {
  b.field("triggerId", &RecursiveTriggerWhenEntering::triggerId);
}

void RecursiveSetFloatParameterWhenEntering::describe(engine::TypeBuilder<RecursiveSetFloatParameterWhenEntering>& b) {
  b.field("parameterName", &RecursiveSetFloatParameterWhenEntering::parameterName)
      .field("parameterValue", &RecursiveSetFloatParameterWhenEntering::parameterValue);
}

void ActivateWhenEntering::describe(engine::TypeBuilder<ActivateWhenEntering>& b) {
  // Setup is registered under the same name that contact() passes to invoke(), so the two strings
  // must change together.
  b.field("tagName", &ActivateWhenEntering::tagName)
      .field("objectToActivate", &ActivateWhenEntering::objectToActivate)
      .field("time", &ActivateWhenEntering::time)
      .method("Setup", &ActivateWhenEntering::Setup);
}

// The target is resolved when this runs, not at the contact, so after a delay the reference as it
// stands then counts.
void ActivateWhenEntering::Setup() {
  if (engine::Object* o = objectToActivate.get()) o->setActive(true);
  else engine::Log::error("ActivateWhenEntering on " + object().path() + ": no object to activate");
}

void ActivateWhenEntering::contact(engine::Object& other) {
  if (other.tag() != tagName) return;
  // One independent call per contact: an earlier pending one is not cancelled.
  if (time <= 0) Setup();
  else invoke("Setup", time);
}

void ActionWhenEntering::describe(engine::TypeBuilder<ActionWhenEntering>& b) {
  b.field("tagName", &ActionWhenEntering::tagName).field("action", &ActionWhenEntering::action);
}

void ActionWhenEntering::contact(engine::Object& other) {
  if (tagName.empty() || other.tag() == tagName) action.raise();
}

void WhenTriggerChange::describe(engine::TypeBuilder<WhenTriggerChange>& b) {
  b.field("when", &WhenTriggerChange::when)
      .field("tagName", &WhenTriggerChange::tagName)
      .field("callback", &WhenTriggerChange::callback);
}

void WhenTriggerChange::onTriggerEnter(engine::Collider& other) { change(When::Enter, other); }
void WhenTriggerChange::onTriggerExit(engine::Collider& other) { change(When::Exit, other); }

void WhenTriggerChange::change(When happened, engine::Collider& other) {
  // With when set to Exit, an entering collider stops here before its tag is looked at.
  if (happened != when) return;
  if (tagName.empty() || other.object().tag() == tagName) callback.raise();
}

void Cancellami::onCollisionEnter(const engine::Collision& collision) {
  const engine::Object* other = collision.collider ? &collision.collider->object() : collision.object;
  // A collision with neither collider nor object logs an empty text instead of dereferencing null.
  engine::Log::info(other ? other->name() : std::string());
}

void RescanAll::describe(engine::TypeBuilder<RescanAll>& b) {
  b.field("input", &RescanAll::input)
      .field("areas", &RescanAll::areas)
      .method("instantiated", &RescanAll::instantiated)
      .method("deleted", &RescanAll::deleted);
}

void RescanAll::rescanAll() {
  if (!input) {
    // The world-wide search runs only when there is no SwapScene; otherwise its stack is taken as
    // it is. A stack once found is kept in input, while a failed search is repeated at the next
    // call.
    SwapScene* root = SwapScene::GetScene();
    input = engine::Ref<InputStack>(root ? root->inputStack() : world().findObjectOfType<InputStack>());
  }
  if (InputStack* s = input.get()) s->rescan(false);
  else engine::Log::error("RescanAll on " + object().path() + ": no input stack in the scene");
  // The areas are rescanned even when no input stack was found, and empty references are skipped.
  for (const auto& r : areas)
    if (DropArea* a = r.get()) a->rescan();
}

}  // namespace game
