#pragma once
// The baby's walk on its feet: the graph plays walking clips while the record's `walking` flag is set, and
// this component carries the body forward clip by clip (the distance the main joint covered in a clip moves
// the base joint when the next clip starts, so the baby advances without jumping back), until the main
// joint reaches the target.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class Character;
class CharacterBase;

class SimpleWalkCycle : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SimpleWalkCycle>& b);

  // Configured.
  engine::Ref<engine::Object> child;            // the baby: its Character and CharacterBase are found below it
  engine::Ref<engine::Object> mainJoint;        // the joint the walking clips move (the hips)
  engine::Ref<engine::Object> baseJoint;        // the joint that carries the whole baby
  float tollerance = 0.0001f;                   // arrival distance for a target without its own radius
  engine::Ref<engine::Object> dynamicCollider;  // active while a walk is under way
  engine::Vec3 rotationCorrection{0};           // degrees, after turning towards a target
  bool rotateFast = false;                      // turn at once instead of gradually (read by the walks' callers)

  // Run time.
  bool moveJoint = false;   // a walk is moving the body
  bool inMovement = false;  // the arrival wait is running
  float baseBlendTime = -1;
  engine::Vec3 lastPosition{0}, previousPosition{0}, endingGoToPosition{0};
  engine::Quat lastRotation = engine::maths::identity(), previousRotation = engine::maths::identity();

  // Walks until the main joint is within tollerance of t, or within r of d when d is given; with
  // changeInitialState the walking flag is set at the start, with changeFinalState it is cleared at the end
  // and the main joint put on t.
  engine::Routine goTo(engine::Object* t, engine::Object* d, float r, bool changeInitialState, bool changeFinalState);
  // Ends a walk: walking cleared, the main joint on the last walk's end.
  void stopGoTo();
  // Ends any walk and turns the base joint towards t at once.
  void instantRotation(engine::Object* t);
  // Stores both joints' local poses and centres the main joint.
  void initializePosition();
  // Restores the stored poses and the character's blend time.
  void resetBabyPosition();

  void start() override;
  void onDestroy() override;

 private:
  void stop();
  void setWalking(bool walking);
  void clipEnded();
  void clipStarted(const std::string& name);
  engine::Ref<Character> character_;
  engine::Ref<CharacterBase> behaviour_;
  engine::Vec3 basePosition_{0}, mainPosition_{0};
  engine::Quat baseRotation_ = engine::maths::identity(), mainRotation_ = engine::maths::identity();
};

}  // namespace game
