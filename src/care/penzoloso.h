#pragma once
// The cot mobile. Penzoloso sways the mobile as two damped springs: a two-axis tilt of its hanging part about a
// reference bone and a spin about the vertical axis. Random pushes set it moving now and then; a drag on it
// (PenzolosoInput) pushes it with the finger's motion, through a touch disc around the mobile on screen
// (DropAreaPenzolosoInput). In the tutorial the first drag also ends a wait step some seconds after the finger
// lifts.
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/following_gesture.h"
#include "objects/drop_area.h"

namespace engine {
class Camera;
}

namespace game {

class SeedGenerator;
class SequenceWait;

class Penzoloso : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Penzoloso>& b);

  // ---- Configured ----
  std::string baseJoint;                      // the reference bone, searched below the mobile
  bool autoMove = true;                       // random pushes
  float minForceTime = 1, maxForceTime = 60;  // seconds since the last push before a new one may, and must, come
  float forceProbability = 0.1f;              // chance of a push at each check in between
  float minForceDuration = 0.2f, maxForceDuration = 1;
  float minForceIntensity = 1, maxForceIntensity = 10;
  float minRadius = 1, maxRadius = 10;  // a push's spin factor
  float linearConstant = 1, radialConstant = 1;
  float linearFriction = 0.1f, radialFriction = 0.1f;
  float linearPower = 1, radialPower = 1;
  float maxVerticalDisplacement = 5, maxHorizontalDisplacement = 5, maxRadialDisplacement = 80;  // degrees
  engine::Ref<SeedGenerator> seedGenerator;

  // ---- Run time ----
  engine::Vec2 pos{0};  // the two tilt angles, degrees
  float rot = 0;        // the spin, degrees
  engine::Vec2 linearSpeed{0};
  float radialSpeed = 0;
  float forceTime = -1;  // seconds into the push under way; -1: none
  float forceTotalTime = 0;
  engine::Vec2 forceStart{0}, forceStop{0};
  float forceR1 = 0, forceR2 = 0;
  double lastForceTime = 0;
  engine::Ref<engine::Object> refBone, child;

  // Starts a push of `time` seconds from force `start` to `stop`, its spin factor going from r1 to r2.
  void addForce(float time, engine::Vec2 start, engine::Vec2 stop, float r1, float r2);
  // Shows two tilt angles and a spin.
  void setupPosition(engine::Vec2 position, float rotation);
  // One step of the springs over `dt` seconds, then the pose.
  void simulate(float dt);
  // Depth first: the child path `name` first, else each child's subtree in order.
  static engine::Object* find(engine::Object& parent, const std::string& name);
  // A generator seeded from the scene's seed source, or from the clock without one.
  engine::Random generator() const;

  void onEnable() override;

 private:
  engine::Routine simulation();
  engine::Routine pushes();
  bool setUp_ = false;
  engine::Vec3 childPosition_{0};
  engine::Quat childRotation_ = engine::maths::identity();
};

class PenzolosoInput : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PenzolosoInput>& b);

  float horizontalStrength = 10, verticalStrength = 40;
  float waitAfterTime = 5;  // seconds from the first drag's end to the end of the tutorial wait
  engine::Ref<SequenceWait> wait;
  engine::Ref<engine::Object> center, reference;  // the mobile's centre and a point on its rim
  engine::Ref<engine::Camera> inputCamera;        // none: the main camera
  float extraArea = 0.01f;                        // of the screen height, added to the touch radius
  bool firstTime = true;

  void drag(const FollowingGesture::DragInfo& info) override;
  void setWait();
  // The touch disc on screen: its centre and radius in pixels; false without a camera or a centre.
  bool disc(engine::Vec2& centre, float& radius);

 private:
  engine::Vec2 previous_{0};
  float previousH_ = 0, previousV_ = 0;
};

class DropAreaPenzolosoInput : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaPenzolosoInput>& b);
  engine::Ref<PenzolosoInput> penzoloso;
  float priorityValue = 0;

  float priority() const override { return priorityValue; }
  DropArea* drop(engine::Vec2 point) override;
  using DropArea::drop;
};

}  // namespace game
