#pragma once
// The wash basin's lid, opened and closed by dragging its grip along its path. The path is made of segments,
// one clip each: segment k runs from the first point of `positions[k]` to the first point of `positions[k+1]`
// (the last one to its own second point), in the basin's local space. While the finger moves the lid shows the
// point of the path nearest to the finger; released, it finishes opening or closing by itself and reports
// "objectExpansion"(bool) to its own object. Past `startHidden` segments the `hiddenObjects` are not drawn.
// An armed automatic close (`StartingClose`) closes the lid after a delay.
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/following_gesture.h"

namespace engine {
class Animation;
class Camera;
}  // namespace engine

namespace game {

class BonePositionInformations;

class LavatoioAnimation : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LavatoioAnimation>& b);

  // ---- Configured ----
  std::vector<engine::Ref<BonePositionInformations>> positions;    // one per segment of the lid's path
  std::vector<std::shared_ptr<engine::AnimationClip>> animations;  // one clip per segment
  engine::Ref<engine::Object> joint;                               // the lid's grip
  float tolleranceOpen = 0.3f;
  float tolleranceClose = 0.3f;
  float speed = 1;                                     // whole paths per second when moving by itself
  engine::Ref<engine::Camera> inputCamera;             // none: the main camera
  std::vector<engine::Ref<engine::Behaviour>> enable;  // follow this component's enabled state
  std::vector<engine::Ref<engine::Object>> hiddenObjects;
  float startHidden = 2.7f;       // in segments
  float automaticCloseTime = -1;  // seconds; -1: no automatic close

  // ---- Run time ----
  engine::Vec3 startingPosition{0};  // the grip's world point when the drag began
  float startingT = 0;               // path fraction 0..1 when the drag began
  bool hidden = false;               // the hidden objects are off
  bool expanded = false;             // the lid's last reported state: open

  // Poses the lid on `segment` at clip fraction `t` (both limited to the path).
  void setupPosition(int segment, float t);
  // Arms a close after `closeTime` seconds, replacing a pending one.
  void StartingClose(float closeTime);
  // Closes the lid from fully open, moving by itself, and reports it.
  void Close();

  void drag(const FollowingGesture::DragInfo& info) override;

  void onEnable() override;
  void onDisable() override;

  int segmentCount() const { return static_cast<int>(positions.size()); }
  // The segment and its fraction nearest to a screen point along the path.
  std::pair<int, float> getPosition(engine::Vec2 point);

 private:
  engine::Routine doAnimation(bool expand, float p, bool report);
  void finished(bool expand, bool report);
  engine::Camera* camera() const;
  engine::Vec2 screenPoint(engine::Vec3 world) const;
  // The path's points in world space: the start of every segment, then the last one's end.
  std::vector<engine::Vec3> pathPoints() const;
  void switchHidden(bool hide);
  engine::Animation* animation() const;
  bool dragging_ = false;
};

}  // namespace game
