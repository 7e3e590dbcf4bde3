#pragma once
// Drag-to-open: the player opens or closes a scene object by dragging a part of it (the joint) along its
// natural path. The movement is one clip; the joint's positions sampled along that clip give the path on
// screen. While the finger moves the clip shows the point of the path nearest to the finger; on release the
// object finishes opening or closing by itself, and the receiver is told of every state applied.
// A path fraction r = (segment + t) / P and the clip fraction (segment + t) / (P - 1) differ on purpose (P is
// the number of points): the release and the finishing run use the first, the pose the second.
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/drag_gesture.h"

namespace engine {
class Animation;
class Camera;
}  // namespace engine

namespace game {

class BonePositionInformations;
class BookWaiter;
class InputObject;
class SequenceWait;
class Updater;

class DragAnimation : public engine::Behaviour, public DragGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DragAnimation>& b);

  // Path and clip.
  engine::Ref<BonePositionInformations> positions;  // the joint's points along the clip, in baseObject's space
  engine::Ref<engine::Object> baseObject;           // none: this object
  engine::Ref<engine::Object> joint;                // the bone the finger drags
  std::shared_ptr<engine::AnimationClip> animationClip;
  engine::Ref<engine::Animation> defaultAnimation;              // none: the one on this object
  std::vector<engine::Ref<engine::Animation>> extraAnimations;  // set to the same point, index by index
  std::vector<std::shared_ptr<engine::AnimationClip>> extraAnimationClips;
  engine::Ref<engine::Camera> inputCamera;  // none: the main camera

  // Tuning.
  float tolleranceOpen = 0.3f;
  float tolleranceClose = 0.3f;
  float minimumOpen = 0, maximumOpen = 1;  // the clip fractions the pose stays within
  float expansionCorrection = 1;           // scales the clip fraction into the clip's normalised time
  float speed = 1;                         // path lengths per second when finishing by itself
  bool autoComplete = true;                // off: a release applies its state where the object was let go
  bool updateStartingPosition = true;      // a drag starts from the joint's present place

  // First activation.
  bool retractOnStart = false;
  bool expandOnStart = false;
  bool nextDisable = false;  // disable once, when first active

  // Switches.
  std::vector<engine::Ref<engine::Behaviour>> enableInOpening, disableInOpening;
  std::vector<engine::Ref<engine::Behaviour>> enableInClosing, disableInClosing;
  std::vector<engine::Ref<engine::Behaviour>> enableAtStart, disableAtStart;  // follow "expansionObject"
  engine::Ref<Updater> updaterAtOpening, updaterAtClosing;
  engine::Ref<InputObject> inputObject;  // carries the drag gesture

  // Notification.
  engine::Ref<engine::Object> receiver;  // told "changeExpansion"(bool) when a state is applied
  engine::Ref<SequenceWait> waitOpen, waitClose;
  engine::Ref<BookWaiter> openWaiter, closeWaiter;
  std::vector<engine::Ref<BookWaiter>> waiters;  // told stopWait at a drag's start

  // Run time.
  bool expanded = false;             // open
  engine::Vec3 startingPosition{0};  // world point of the joint where the current drag began
  float startingT = 0;               // path fraction where the current drag began
  float realPosition = 0;            // clip fraction last set
  bool messaging = false;            // a notification is being sent
  float position() const { return realPosition; }
  void setPosition(float value) { realPosition = value; }

  // Shows the path point `t` (0..1) of `segment`, on the main animation and the extra ones.
  void setupPosition(int segment, float t);
  // The path point nearest to a screen point: the first segment onto which it projects short of the segment's
  // end, else the end of the path (segment P - 1, t 1).
  std::pair<int, float> getPosition(engine::Vec2 point);

  // Finishes opening (true) or closing from the joint's present place, always notifying; `time` above 0 is
  // the duration of the whole path, otherwise `speed` applies. With `fast`, the state is applied at once.
  void expand(bool expansion, bool fast, float time = 0);
  void retract(bool fast, float time = 0) { expand(false, fast, time); }
  // Applies the open or closed state at once (with `setupPositions`, also the end or start pose) and notifies
  // the receiver (not again from inside its answer).
  void expandFast(bool expand, bool setupPositions);
  // From an object viewer showing this object: the start switches and the input follow the value.
  void expansionObject(bool value);

  void drag(const DragGesture::DragInfo& info) override;

  // First activation: the start pose, the joint's place, the baby's quilt record, the one-time disabling.
  void awake() override;
  void onEnable() override;
  // Also ends a drag under way as a release at its last point, so the object never stays between states.
  void onDisable() override;

 private:
  int pointCount() const;
  bool usable() const;  // a path of two points or more
  engine::Object& base();
  engine::Camera* camera();
  engine::Vec2 toScreen(engine::Vec3 world);
  engine::Vec3 jointPosition();
  void setupPosition(int segment, float t, engine::Animation* animation,
                     const std::shared_ptr<engine::AnimationClip>& clip, bool main);
  // Splits a path place into a segment and a fraction, both clamped to the path.
  std::pair<int, float> split(float place) const;
  void setEnd(bool open);
  void release();
  void finish(bool opens, float r, bool apply, bool immediate, float duration);
  engine::Routine finishing(bool opens, float r, bool apply, bool immediate, float rate);
  void reportSetup();

  bool cameraReported_ = false;
  bool dragging_ = false;  // a drag's start was taken and its end not yet
  int dragSegment_ = 0;    // the point last followed
  float dragT_ = 0;
};

}  // namespace game
