#pragma once
// Unfolding the folded pram in the room with one finger. The unfolding has three stages, the clips "open1",
// "open2" and "open3" of the pram model; the finger drags a handle along a three-segment screen path whose
// points are the handle's places at the stage boundaries (taken from three bone-position records). The
// stand-alone pram (OpenBuggy) is touched on its parts through the 3D touch bank, and its stages are the states
// of a small machine: resting on a segment, or dragging along it. The pram of the sliding icon bar (Buggy) is
// shown when its icon is dragged out and follows a gesture of the icon bar's multitouch arbiter.
#include <array>
#include <memory>
#include <vector>

#include "controls/icon.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/automata.h"
#include "input/automata_bank_multitouch.h"
#include "input/automata_banks.h"

namespace engine {
class Animation;
class AnimationState;
class Camera;
}  // namespace engine

namespace game {

class BonePositionInformations;
class DropArea;
class IconPannel;
class ShowObjects;

// The argument of "touch3D", as the 3D touch bank sends it: where a touch began, in screen pixels, and its tap
// count.
using Touch3DType = AutomataBankTouch3D::Touch3DType;

// The pram's path: p0..p3 in the model's local space, segment k from p_k to p_(k+1) belonging to clip
// "open" + (k + 1). False (with an error line naming the owner) when a record is missing or too short.
bool buggyPathPoints(const engine::Component& owner, const BonePositionInformations* pos1,
                     const BonePositionInformations* pos2, const BonePositionInformations* pos3,
                     std::array<engine::Vec3, 4>& points);
// Shows stage k at normalised time t: clip k held at t, weight 1, the other two clips off, sampled at once.
void showBuggyStage(engine::Animation& animation, const std::array<engine::AnimationState*, 3>& states, int k, float t);

class OpenBuggyAutomata : public Automata {
 public:
  class DragState;
  // Resting on segment `index`: a touch on a part starts dragging along it.
  class OpenState : public AutomataState {
   public:
    OpenState(Automata* m, int k) : AutomataState(m), index(k) {}
    int index;
    DragState* drag = nullptr;
  };
  // Dragging along segment `index`.
  class DragState : public AutomataState {
   public:
    DragState(Automata* m, int k) : AutomataState(m), index(k) {}
    int index;
    OpenState* release = nullptr;
    DragState* prev = nullptr;
    DragState* next = nullptr;
  };

  OpenBuggyAutomata(std::vector<std::any> banks, const std::array<engine::Vec3, 4>& points, engine::Transform& model,
                    engine::Camera& camera, engine::Animation& animation);

  engine::Vec2 screenPosition{0};
  engine::Vec2 positionFromHit{0};
  std::array<engine::AnimationState*, 3> animStates{};

  // A part was touched: while resting on segment k, dragging along it begins from the part's screen point.
  void touched(const Touch3DType& touch, const engine::Transform* part);
  // The finger moved by delta: the pose follows along the segment, crossing at most one stage boundary.
  void drag(engine::Vec2 delta, bool again);
  // The finger lifted: resting where the drag left the pram.
  void stopDrag();

  // The segment being dragged along, or -1 while resting.
  int draggingSegment() const;
  // The segment of the current state.
  int segment() const;

  void OnCreate() override;

 private:
  engine::Vec2 screenOf(int point) const;
  std::array<engine::Vec3, 4> points_;
  engine::Ref<engine::Object> model_;
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Animation> animation_;
  std::array<std::unique_ptr<OpenState>, 3> open_;
  std::array<std::unique_ptr<DragState>, 3> drag_;
};

// The pram shown from the sliding icon bar's pram icon.
class Buggy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Buggy>& b);

  // The gesture that drags the pram's handle along its path.
  class BuggyMultitouchEvent : public MultitouchEvent {
   public:
    explicit BuggyMultitouchEvent(Buggy* owner) : MultitouchEvent(true, 0), buggy(owner) {}
    int state = 0;  // the segment
    float t = 0;    // the fraction along it
    Buggy* buggy;
    int touchNumber = 0;
    bool correctTouchNumber = true;
    engine::Vec2 partialDrag{0};
    engine::Vec2 startingPoint{0};  // the handle's screen point when the gesture took over

    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> finger) override;
  };

  engine::Ref<ShowObjects> objects;   // the icon bar's display objects
  engine::Ref<engine::Object> buggy;  // the pram model, with its clip animation
  engine::Ref<BonePositionInformations> pos1, pos2, pos3;
  engine::Ref<engine::Camera> inputCamera;
  engine::Ref<DropArea> dragCollider;  // where the touch must begin

  std::array<engine::AnimationState*, 3> animStates{};
  bool initialized = false;
  std::unique_ptr<BuggyMultitouchEvent> mtevent;

  // The pram icon was dragged out: only the pram is shown, in the pose the gesture remembers, and the gesture
  // competes for the fingers.
  void DragAction(const Icon::Action& action);
  // Another icon took its place: the gesture stops.
  void ExitDragAction(DraggableIcon* icon);
  void onDestroy() override;

  // The screen point of path point i; the handle's point at (state, t).
  engine::Vec2 screenOf(int i) const;
  engine::Vec2 handle(int state, float t) const;
  void showPose();

 private:
  bool setup(const Icon::Action* action);
  std::array<engine::Vec3, 4> points_{};
  engine::Ref<IconPannel> pannel_;
};

// On the pram model, beside its clip animation with "open1", "open2" and "open3".
class OpenBuggy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OpenBuggy>& b);
  ~OpenBuggy() override;

  engine::Ref<BonePositionInformations> pos1, pos2, pos3;
  engine::Ref<AutomataBankBasicTouches> touches;  // the scene's raw-touch bank
  engine::Ref<engine::Camera> touchCamera;        // none: the camera on this object

  std::unique_ptr<AutomataBankTouch3D> touch3D;
  std::unique_ptr<OpenBuggyAutomata> automata;

  void start() override;
};

// On each touchable part of the pram: hands the 3D touch bank's messages to the pram's machine.
class BuggyTouch : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BuggyTouch>& b);
  engine::Ref<OpenBuggy> buggy;

  void touch3D(Touch3DType& touch);
  void dragTouch3D(engine::Vec2 deltaPosition);
  void releaseTouch3D();

 private:
  OpenBuggyAutomata* automata();
};

}  // namespace game
