#pragma once
// The rails pram walk: the pram rolls by itself along a road described by a clip that moves points across the
// road's width (joints); tilting the phone steers it across the road. Obstacle boxes ahead stop it, make the
// baby cry, cost points and coins and push it back; boxes beside it only hold its lateral place. At the end of
// the road the walk's counters become the walk's result (BuggyMover::end), which the room's pram-walk
// objective books, and the room is loaded.
//
// The pram's place is currentPosition: x across the road from 0 (the first joint) to 1 (the last), y along it
// in the units of `length`. The road clip is played at speed 0 and sampled by hand at y / length.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/easer.h"

namespace engine {
class Animation;
class AnimationState;
class AudioSource;
class BoxCollider;
class Light;
class SphereCollider;
}  // namespace engine

namespace game {

class CharacterBase;
class TextMonitor;

// A box carrying it is left out of the obstacle and moving boxes.
class SkipCollider : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SkipCollider>&) {}
};

class BuggyMover : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BuggyMover>& b);

  // A walk's result: points, coins and gifts won. Set when a walk ends; the room's pram-walk objective books
  // it at its next load and clears it. A rails walk clears it when it is created.
  struct EndResult {
    int points = 0;
    int coins = 0;
    int gifts = 0;
  };
  static std::optional<EndResult> end;

  // The pram's placement on the road.
  struct TransformState {
    engine::Vec3 position{0};
    engine::Quat rotation = engine::maths::identity();
  };
  // The line across the road at the pram's place, from the first joint to the last.
  struct Rails {
    engine::Ray ray;
    float distance = 0;
  };

  // ---- Configured ----
  engine::Ref<engine::Animation> rails;
  std::vector<engine::Ref<engine::Object>> joints;  // at least two
  engine::Ref<engine::SphereCollider> baseRadius;
  std::vector<engine::Ref<engine::Object>> baseColliders, baseNeutralColliders, baseMoveableColliders;
  engine::Ref<engine::Object> buggy;
  engine::Ref<engine::Object> regularWheel, inverseWheel;
  std::vector<engine::Ref<engine::Object>> rotoTranslations;
  engine::Ref<engine::Object> rotoTranslationRay;
  float length = 100;
  float constantHeight = 0;
  float lowPassAcceleratorsFactor = 0.1f;   // per frame
  float lowPassRotationFactor = 10;         // per second
  float lowPassDeltaRotationFactor = 0.5f;  // per frame
  float normalVerticalDirection = 1;
  float speed = 1;  // y units per second
  float angle = 0, deltaAngle = 0;
  float wheelRotationFactor = 3;
  float maximumWheelRotation = 90;
  int numberOfSections = 100;
  float lateralCorrection = 0.3f;
  float maximumStepInCollision = 0.05f;
  float hitBackWait = 5;
  float hitValue = 0.1f;
  float hitBackTime = 5;
  float hitWait = 5;
  EaserEase easerTypeForHits = EaserEase::InSine;
  std::vector<engine::Ref<engine::Light>> dayLights, nightLights;
  std::vector<float> maxDayIntensities, minDayIntensities;
  float stopPauseTime = 2;  // seconds from a resume to moving again
  float initialWaitTime = 3;
  float lateralHitTollerance = 0.01f;
  float minimumSpeedForLateralHit = 0.1f;
  float endAt = 1.05f;
  int lateralHitPoints = 100, lateralHitCoins = 2;
  int frontalHitPoints = 1000, frontalHitCoins = 1;
  engine::Ref<TextMonitor> coins, points;
  float speedChangeSpeed = 2;
  std::string sceneName;
  engine::Ref<engine::AudioSource> backgroundAudio, hitAudio, lateralHitAudio;
  float backgroundAudioTime = 2;
  engine::Ref<engine::Object> baby;
  float cryingTime = 3;
  engine::Ref<engine::Animation> buggyAnimation;
  bool night = false;
  float lightFactor = 0;
  std::string objectsDataString = "objects", gameDataString = "game";
  bool collideLaterally = false;
  engine::Ref<engine::Object> broadcastGroup;

  // ---- Run time ----
  engine::Ref<CharacterBase> characterBase;
  float currentSpeed = 0;
  bool paused = false;
  std::vector<engine::Ref<engine::BoxCollider>> colliders, neutralColliders, moveableColliders;
  std::vector<std::vector<int>> collidersInSection, neutralCollidersInSection;
  std::vector<float> stopsOfSections;
  int currentSection = 0;
  float oldAcceleration = 0;
  std::vector<engine::Vec3> rotoTranslationPositions;
  float ray = 0;  // rolling diameter
  engine::AnimationState* state = nullptr;
  std::vector<int> lateralColliders;  // obstacle boxes in side contact, switched off
  TransformState currentNormalizedTransform;
  float radius = 0;
  engine::Quat regularWheelRotation = engine::maths::identity(), inverseWheelRotation = engine::maths::identity();
  bool currentRightHit = false, currentLeftHit = false;
  Rails currentRails;
  engine::Vec2 currentDirection{0, 1}, currentPosition{0.5f, 0};
  double currentTime = 0;
  engine::Vec3 deltaCollisionNormal{0};

  // Writing cancels a pending resume first. true stops the pram at once; false resumes it stopPauseTime
  // seconds later (the delayed call "stopPause").
  bool pause() const { return paused; }
  void setPause(bool value);
  // The offset of the collision sphere's centre from the placement.
  engine::Vec3 deltaCollision() const;
  // Ends the walk where it stands, without touching the result: pause, every routine stopped, sceneName loaded.
  void swapScene();
  // Targets of delayed calls.
  void stopPause() { paused = false; }
  void changeCryingFalse();
  void playBackground();

  // The placement at a road place (position with its height, rotation); with `recalculate` also the line
  // across the road and currentNormalizedTransform.
  TransformState getTransformation(engine::Vec2 position, bool recalculate);
  // The section of a normalised road time.
  int sectionOf(float t) const;

  void awake() override;
  void start() override;

 private:
  engine::Routine walk();
  engine::Routine hitSequence();
  engine::Routine changeSpeed(bool increase, bool move);
  // One frame of driving; true when a frontal hit was found.
  bool drive();
  engine::Vec2 advancePosition(double t);
  // The obstacle pass of the current section; true on a frontal hit.
  bool collided();
  void moveBuggy(bool inverse);
  void gatherColliders();
  void sampleRoad(float t);
  float roadTime(float y) const;
  bool touches(const engine::BoxCollider& box) const;
  bool sideLineCrosses(const engine::BoxCollider& box) const;
  void setLights();
  // Takes cost off a counter's collected amount, never below 0.
  static void take(TextMonitor* counter, int cost);
};

}  // namespace game
