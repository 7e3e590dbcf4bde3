#pragma once
// CharacterNurseryMovements: a newborn in the hospital nursery, where the baby's behaviour does not run,
// keeps replacing its character's clip by itself: a calm newborn with a random clip from
// `quietAnimations` after a random calm duration, a restless one with clips from `activeAnimations` one
// after the other. Each routine draws from its own generator seeded by the scene's shared SeedGenerator
// (so newborns started in the same frame do not move in step) and ends as soon as the baby's behaviour is
// enabled.
//
// BabyTouched: a tap on the baby's touch area in the room marks the behaviour record (`touched` = 2), so
// that the next two clip choices show the touch reaction.
#include <string>
#include <vector>

#include "baby/character_modifier.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"

namespace game {

class CharacterBase;
class SeedGenerator;

class CharacterNurseryMovements : public ChildrenBase {
 public:
  using Base = ChildrenBase;
  static void describe(engine::TypeBuilder<CharacterNurseryMovements>& b);

  // ---- Configured ----
  bool isQuiet = true;
  std::vector<std::string> quietAnimations;
  std::vector<std::string> activeAnimations;
  float minimumTime = 2, maximumTime = 100;  // bounds of a calm clip's duration, seconds
  float meanTime = 20, standardDeviation = 10;
  float linearForce = 0.3f;  // weight of the uniform part of the calm duration
  float startLinear = 2, stopLinear = 20;
  engine::Ref<SeedGenerator> seedGenerator;
  bool stopped = false;  // stopped for good

  // Starts the calm or restless routine for the character (with a seed generator, unless stopped).
  void initialize(Character* character) override;
  // Stops the movements for good.
  void stop();

  // The calm duration for three uniform numbers in [0, 1), drawn in this order.
  float quietDuration(double u1, double u2, double u3) const;

 private:
  engine::Routine doAnimationQuiet(engine::Ref<Character> character);
  engine::Routine doAnimationActive(engine::Ref<Character> character);
  // The baby's behaviour is running: the movements give way.
  bool behaviourEnabled(bool below) const;
};

class BabyTouched : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BabyTouched>& b);

  engine::Ref<CharacterBase> characterBase;  // found among the parents at start

  void start() override;
  // Marks the record unless a touch reaction is still running or a forced nap is in force.
  void act() override;
};

}  // namespace game
