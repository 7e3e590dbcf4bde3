#pragma once
// The passers-by of the rails walk. PeopleGenerator puts a random choice of person templates on a random choice
// of places along the road. A WalkingPerson stands still until the pram's trigger reaches its start trigger
// (WalkingPersonStart), then walks along its clips; bumped ("collided"), it plays its hit clip and stops. A
// hit elsewhere on the road ("globalHit") makes it react only once it has been hit itself, or when it is set to
// react to every hit.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace engine {
class Animation;
}

namespace game {

class DynamicCollider;
class WalkingPersonStart;

// Placed above a person: overrides its clip time and distance multiplier.
class WalkingPersonParameters : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WalkingPersonParameters>& b);
  float time = 0;
  float distanceMultiplier = 1;
};

class WalkingPerson : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WalkingPerson>& b);

  float time = 0;  // the clip time at which the start trigger's distance is measured
  float distanceMultiplier = 1;
  std::string hitAnimation;  // the clip of `anim` played when bumped
  engine::Ref<WalkingPersonStart> walkingPersonStart;
  engine::Ref<engine::Animation> anim, secondAnim;
  bool repeatEachTime = false;   // reacts to every bump, not only the first
  bool repeatOtherHits = false;  // reacts to every hit on the road, even before being bumped
  bool firstTime = true;         // not bumped yet

  // Links the start trigger and moves it ahead of the person by what its clips cover in `time` seconds
  // (times distanceMultiplier); the clips are left at their start, stopped.
  void initialize();
  void collided();
  void globalHit();
};

class WalkingPersonStart : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WalkingPersonStart>& b);

  engine::Ref<WalkingPerson> walkingPerson;
  engine::Ref<engine::Object> walkingPersonTarget;  // deactivated destroyTime seconds after the person set off
  float destroyTime = 100;

  // Reached by the pram's trigger: a person not yet bumped sets off.
  void dynamicCollision(DynamicCollider* collider);
  void destroyPerson();
};

class PeopleGenerator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PeopleGenerator>& b);

  std::vector<engine::Ref<engine::Object>> peopleReferences;
  std::vector<std::shared_ptr<engine::TemplateResource>> people;
  int numberOfPeople = 0;
  engine::Ref<engine::Animation> baseAnim;

  std::vector<engine::Ref<engine::Object>> placed;

  void start() override;
};

}  // namespace game
