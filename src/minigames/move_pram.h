#pragma once
// The physics pram walk: the player picks a pram and an outdoor place on a choice screen (SelectPram), the
// place's scene makes the chosen pram (GeneratePram), and the pram, a rigid body on wheel colliders, is
// driven through the street by tilting the phone (MovePram): sideways tilt steers, tilting the phone up
// brakes and, held nearly upright, rolls it backwards. It never stops by itself: it keeps a least speed
// forward (or backward while reversing). Bumping into things costs a coin; a pram that has not really moved
// for a while counts as stuck and tells the scene.
#include <memory>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "scene/extended_behaviour.h"

namespace engine {
class AudioSource;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

class Baby;
class ObjectViewer;

// The choice screen: two carousels, the outdoor places and the prams, whose items' keys (`index`) are the
// place's scene name and the pram's id.
class SelectPram : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SelectPram>& b);
  engine::Ref<ObjectViewer> outdoorSelector, pramSelector;
  // The play button: remembers the chosen pram (one more copy in use, its parent points saved) and loads the
  // chosen place's scene. Without a current item in either carousel nothing happens but an error line.
  void Play();
};

// One wheel of a pram: its collider and whether it drives, brakes and steers.
struct Wheel {
  engine::Ref<engine::WheelCollider> collider;
  bool motor = false;
  bool braking = false;
  bool steering = false;
};

class MovePram : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MovePram>& b);

  // ---- Configured ----
  std::string pramId;    // the object's name when empty
  int pramIdNumber = 0;  // the baby's animator integer "Passeggino"
  std::vector<Wheel> wheels;
  float torque = 0, torqueBack = 0;
  float maxSteeringAngle = 0;  // degrees at full sideways tilt
  float steerSensitivity = 1;
  float backMultiplier = 1.2f;  // throttle value with the phone upright
  float tiltThreshold = 0.5f;   // forward tilt (-y of the accelerometer) at which braking begins; below 1
  float maxBrakeTorque = 0;     // per unit of throttle value
  float minimumSpeed = 1, minimumSpeedBack = 1;
  float extraBrake = 0;  // added by brake zones of the street
  engine::Ref<engine::AudioSource> pramSound;
  float pitchMultiplier = 0;  // rolling sound pitch per unit of forward speed
  float minimumHitSpeed = 0.5f;
  float hitImmunityWindow = 0.5f;  // seconds after a hit in which no further hit counts
  EditorEvent<> stucked, notStucked;
  float stuckSpeed = 0.01f;                        // filtered speed below which the pram is not moving
  float stuckTime = 3;                             // seconds without moving before it counts as stuck
  engine::Ref<engine::Object> babyTarget;          // the seat
  std::shared_ptr<engine::TemplateResource> baby;  // a template whose root carries Baby

  // ---- Run time ----
  bool tiltThresholdComputed = false;
  float tiltThresholdAFactor = 0, tiltThresholdBFactor = 0;
  double lastHit = -1;  // world time of the last hit
  float currentStuckTime = 0;
  bool currentlyStucked = false;
  float stuckedFilterFactor = 0.1f;
  engine::Vec3 filteredVelocity{0};
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Vec3 oldPosition{0};
  engine::Ref<Baby> babyInstance;

  const std::string& PramId() const { return pramId.empty() ? object().name() : pramId; }
  // (steering angle, throttle value) from the accelerometer: the throttle is -backMultiplier lying flat, 0 at
  // the threshold, backMultiplier upright or with the screen facing away.
  engine::Vec2 Acceleration();
  // The body's speed as of the last frame.
  float Speed() const { return speed_; }
  // Whether a collision now counts as a hit: always within the frame of a hit, never in the immunity window
  // after it, otherwise from minimumHitSpeed on.
  bool HasHitSpeed() const;
  // The pram loses a coin (never below none).
  void Collide();

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void makeBaby();
  void driveWheels(engine::Vec2 tilt, bool reverse);
  void keepLeastSpeed(bool reverse);
  void detectStuck(bool reverse);
  float speed_ = 0;
  float forwardSpeed_ = 0;
};

// In the walk's scene: makes the chosen pram from its templates.
class GeneratePram : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GeneratePram>& b);
  // The chosen pram's id, kept for the whole run of the game.
  static std::string pram;
  static void resetStatics() { pram.clear(); }
  std::vector<std::shared_ptr<engine::TemplateResource>> prams;  // templates whose roots carry MovePram
  EditorEvent<> stucked, notStucked;                             // handed to the pram
  engine::Ref<MovePram> made;                                    // run time
  // At creation: the first template whose pram id is the chosen one is made under this object, gets the
  // events and is enabled; with no match the scene has no pram (a warning line says so).
  void awake() override;
};

// A fixed-step driver: each frame it runs step() once per whole updateTime passed since it started.
class OutdoorSimulator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OutdoorSimulator>& b);
  float updateTime = 0;  // above 0
  bool restartOnEnable = true;
  double currentTime = 0;
  virtual void step() = 0;
  void onEnable() override;
  void update() override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::Wheel> {
  static bool read(const Json& j, game::Wheel& v, LoadContext& ctx);
  static void copy(const game::Wheel& src, game::Wheel& dst, CloneContext& ctx);
};
}  // namespace engine
