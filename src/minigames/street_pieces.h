#pragma once
// The small components that dress the physics walk's street: brake zones, sound zones, a zone that makes the
// baby in the pram react, passers-by who turn or take a stair, a zebra crossing that stops cars while people
// are on it, open sewer covers with workers, walking extras, and the marker of what costs the pram a coin.
// Tags they read: "Pram", "Uomo" and "Donna" (passers-by), "Scale" (stairs), "Auto" (cars).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioSource;
}  // namespace engine

namespace game {

class MovePram;

// Entering its trigger costs the pram a coin.
class LoseCoinsOnTrigger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LoseCoinsOnTrigger>&) {}
};

// A collider tagged tagName inside the zone brakes the pram it belongs to by `brake` more.
class BrakePramWhenEntering : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BrakePramWhenEntering>& b);
  std::string tagName = "Pram";
  float brake = 2;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

// Plays its sound when an object tagged tagName arrives; a collision counts only as a hit of the pram when
// hitOnlyWhenLoseCoin is set.
class PlaySoundWhenEntering : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PlaySoundWhenEntering>& b);
  std::string tagName;
  engine::Ref<engine::AudioSource> audioSource;  // its own when not set
  bool hitOnlyWhenLoseCoin = true;
  bool played = false;  // run time: it has looked for its sound
  void onTriggerEnter(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void arrived(engine::Object& other, bool collision);
};

// The pram arriving fires triggerId on the animator of the baby in it.
class TriggerBabyInPramWhenEntering : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TriggerBabyInPramWhenEntering>& b);
  std::string triggerId;
  engine::Ref<engine::Animator> animator;  // found from the first pram that arrives
  bool played = false;
  void onTriggerEnter(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void arrived(engine::Object& other);
};

// A passer-by entering turns to one of `direzione` at random, once in its life.
class TurnPeople : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TurnPeople>& b);
  std::vector<std::string> direzione{"Left", "Right"};
  void onTriggerEnter(engine::Collider& other) override;

 private:
  std::optional<engine::Random> random_;  // seeded at its first draw
};

// On a passer-by: a stair entered fires "Scale" on its animator, left fires "Walk".
class PeopleTriggerScale : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PeopleTriggerScale>& b);
  engine::Ref<engine::Animator> animMan;  // its own when not set
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

// A zebra crossing: cars (tag "Auto") wait while people are on it and drive on once it is empty.
class PeopleTriggerStriscie : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PeopleTriggerStriscie>& b);
  bool peopleSuStriscie = false;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

// Sends passers-by up the stairs: every rndTime seconds (the first at once) a random template is made at a
// random place, climbs with a PeopleTriggerScale on a kinematic body and goes after 40 s.
class RNDPeopleScale : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RNDPeopleScale>& b);
  static constexpr double kPersonLife = 40;
  std::vector<std::shared_ptr<engine::TemplateResource>> templatePeople;
  std::vector<engine::Ref<engine::Object>> placeFolderPeopleScale;
  std::shared_ptr<engine::AnimatorController> peopleUomo, peopleDonna;
  int rndTime = 0;  // seconds; above 0
  void start() override;
  void RndItems();

 private:
  std::optional<engine::Random> random_;
};

// At creation: numberOfWorkers covers chosen at random are taken off and their workers shown.
class SewerCoverGenerator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SewerCoverGenerator>& b);
  std::vector<engine::Ref<engine::Object>> covers, workers;
  int numberOfWorkers = 0;
  void awake() override;
};

// A walking extra: heads for its goal.
class MoveTo : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MoveTo>& b);
  engine::Ref<engine::Object> goal;
  void start() override;
};

}  // namespace game
