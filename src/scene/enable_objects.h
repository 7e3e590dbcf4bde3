#pragma once
// Components that react to a moving trigger of the mini-games ("dynamicCollision" when it enters the object's
// collider, "dynamicCollisionExit" when it leaves), and the marker of a walking figure already turned.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

// Shows or hides objects while the trigger is inside; with onlyNight only at night in the room.
class EnableObjects : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EnableObjects>& b);
  std::vector<engine::Ref<engine::Object>> objects;
  bool enable = false;     // the active state while the trigger is inside
  bool onlyNight = false;  // acts only while the room is at night

  void dynamicCollision(engine::Component* collider) { apply(enable); }
  void dynamicCollisionExit(engine::Component* collider) { apply(!enable); }

 private:
  void apply(bool active);
};

// Once only, on the first trigger: rewinds and plays every listed clip animation and starts the audio source
// of its own object when there is one. An empty list does nothing and stays ready.
class StartAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<StartAnimation>& b);
  std::vector<engine::Ref<engine::Animation>> animations;
  bool played = false;

  void dynamicCollision(engine::Component* collider);
};

// Marks a walking figure of the pram walk that has already been turned.
class ScalaHuman : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ScalaHuman>& b) { b.field("hit", &ScalaHuman::hit); }
  bool hit = false;
};

}  // namespace game
