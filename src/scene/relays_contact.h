#pragma once
// Relays that react to physical contact (a trigger collider entered by another collider, or a collision),
// to a room slot placing or removing an object, and the data holders that scene data fills in.
#include <memory>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace game {

class DropArea;
class InputStack;

// The common part of the contact relays: a trigger entered and a collision are one contact, handled alike;
// the other collider's object is passed on.
class ContactRelay : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ContactRelay>&) {}
  void onTriggerEnter(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 protected:
  virtual void contact(engine::Object& other) = 0;
};

// On a contact with the tag: sets a trigger on an animator (empty: the first one below, found at the first
// contact whatever its tag).
class TriggerWhenEntering : public ContactRelay {
 public:
  using Base = ContactRelay;
  static void describe(engine::TypeBuilder<TriggerWhenEntering>& b);
  engine::Ref<engine::Animator> animator;
  std::string tagName;
  std::string triggerId;
  bool played = false;  // the animator lookup has been done

 protected:
  void contact(engine::Object& other) override;
};

// On a contact with the tag: sets a float parameter on an animator (empty: the first one below, found at the
// first contact whatever its tag). Without an animator nothing happens.
class SetFloatParameterWhenEntering : public ContactRelay {
 public:
  using Base = ContactRelay;
  static void describe(engine::TypeBuilder<SetFloatParameterWhenEntering>& b);
  engine::Ref<engine::Animator> animator;
  std::string tagName;
  std::string parameterName;
  float parameterValue = 0;
  bool isPlayed = false;  // the animator lookup has been done

 protected:
  void contact(engine::Object& other) override;
};

// The animators below `parent` (empty: its own object), collected at the first contact whatever its tag.
class RecursiveAnimatorRelay : public ContactRelay {
 public:
  using Base = ContactRelay;
  static void describe(engine::TypeBuilder<RecursiveAnimatorRelay>& b);
  engine::Ref<engine::Object> parent;
  std::string tagName;
  std::vector<engine::Ref<engine::Animator>> animators;

 protected:
  void contact(engine::Object& other) override;
  virtual void act(engine::Animator& animator) = 0;

 private:
  bool collected_ = false;
};

// On a contact with the tag: sets a trigger on every animator below `parent`.
class RecursiveTriggerWhenEntering : public RecursiveAnimatorRelay {
 public:
  using Base = RecursiveAnimatorRelay;
  static void describe(engine::TypeBuilder<RecursiveTriggerWhenEntering>& b);
  std::string triggerId;

 protected:
  void act(engine::Animator& animator) override { animator.setTrigger(triggerId); }
};

// On a contact with the tag: sets a float parameter on every animator below `parent`.
class RecursiveSetFloatParameterWhenEntering : public RecursiveAnimatorRelay {
 public:
  using Base = RecursiveAnimatorRelay;
  static void describe(engine::TypeBuilder<RecursiveSetFloatParameterWhenEntering>& b);
  std::string parameterName;
  float parameterValue = 0;

 protected:
  void act(engine::Animator& animator) override { animator.setFloat(parameterName, parameterValue); }
};

// On a contact with the tag: activates an object, at once when time <= 0, else by a delayed call to Setup
// after `time` seconds; each contact schedules its own call.
class ActivateWhenEntering : public ContactRelay {
 public:
  using Base = ContactRelay;
  static void describe(engine::TypeBuilder<ActivateWhenEntering>& b);
  std::string tagName;
  engine::Ref<engine::Object> objectToActivate;
  float time = 0;

  void Setup();

 protected:
  void contact(engine::Object& other) override;
};

// On a contact with the tag, or any contact when tagName is empty: raises `action`.
class ActionWhenEntering : public ContactRelay {
 public:
  using Base = ContactRelay;
  static void describe(engine::TypeBuilder<ActionWhenEntering>& b);
  std::string tagName;
  EditorEvent<> action;

 protected:
  void contact(engine::Object& other) override;
};

// When a trigger is entered (Enter) or left (Exit) by a collider with the tag (any when tagName is empty):
// raises `callback`. Collisions are ignored.
class WhenTriggerChange : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class When { Enter = 0, Exit = 1 };
  static void describe(engine::TypeBuilder<WhenTriggerChange>& b);
  When when = When::Enter;
  std::string tagName;
  EditorEvent<> callback;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  void change(When happened, engine::Collider& other);
};

// Writes the name of the object it collided with to the log.
class Cancellami : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Cancellami>&) {}
  void onCollisionEnter(const engine::Collision& collision) override;
};

// When a room slot places or removes its object: rescans the scene's input stack, then the listed drop
// areas.
class RescanAll : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RescanAll>& b);
  engine::Ref<InputStack> input;  // the scene's input stack, found on first use
  std::vector<engine::Ref<DropArea>> areas;

  void instantiated() { rescanAll(); }
  void deleted() { rescanAll(); }

 private:
  void rescanAll();
};

// ---- Data holders and markers ----

// A list of object templates, read by scene data only.
class TemplateList : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TemplateList>& b) { b.field("list", &TemplateList::list); }
  std::vector<std::shared_ptr<engine::TemplateResource>> list;
};

// Markers without data that scenes carry.
class CentralBox : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CentralBox>&) {}
};
class Ball : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Ball>&) {}
};
class ChangeAnimationAfterSeconds : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeAnimationAfterSeconds>&) {}
};
class NewBehaviourScript : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<NewBehaviourScript>&) {}
};

// A holder of a list of texts and a list of points, both empty unless scene data fills them.
class DemoBehaviour : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DemoBehaviour>& b) {
    b.field("wishlist", &DemoBehaviour::wishlist).field("points", &DemoBehaviour::points);
  }
  std::vector<std::string> wishlist;
  std::vector<engine::Vec2> points;
};

}  // namespace game
