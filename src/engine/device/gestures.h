#pragma once
// The touch-gesture library. Each frame (input phase, after the device poll) it turns the raw touches into
// callbacks with a gesture record, raised as multicast events during its own step and only while a
// GestureManager is enabled (the scene's "TouchManager" carries one, with the thresholds):
//   touch start (a finger went down), touch down (every later frame the finger is held, with its position),
//   touch up, simple tap, swipe start / swipe / swipe end (one finger past the swipe distance), cancel,
//   two-finger touch start, pinch (while two fingers move), pinch end.
// On the release of a finger its tap, swipe end or pinch end comes before its touch up; a cancelled finger
// gives cancel, then touch up. The record is a value: handlers keep copies. Positions are screen pixels from
// the bottom left; thresholds are density-independent pixels (scaled by the screen's dpi / 160).
// While "compatible with the canvas interface" is on, a finger that begins over an interface element that
// catches pointers raises nothing until it lifts.
#include <functional>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace engine {

class World;
class Input;
class GestureManager;

enum class SwipeDirection { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight, Other, All };
const char* swipeDirectionName(SwipeDirection d);

struct Gesture {
  int fingerIndex = -1;                         // the finger's id; -1 for two-finger records
  int touchCount = 0;                           // fingers on the screen this frame
  Vec2 startPosition{0};                        // where the gesture began (two fingers: their midpoint then)
  Vec2 position{0};                             // where it is now
  Vec2 deltaPosition{0};                        // movement since the last report
  float actionTime = 0;                         // seconds since the gesture began
  float deltaTime = 0;                          // seconds since the last report
  SwipeDirection swipe = SwipeDirection::None;  // of swipeVector
  Vec2 swipeVector{0};                          // position - startPosition
  float swipeLength = 0;
  float twoFingerDistance = 0;  // pixels between the two fingers
  float twistAngle = 0;         // degrees turned since the two fingers came down, counter-clockwise positive
};

struct GestureSettings {
  float tapTime = 0.5f;                   // longest touch that is still a tap, seconds
  float tapDistance = 15;                 // farthest a tap may move, density-independent pixels
  float swipeStartDistance = 15;          // movement that starts a swipe
  float swipeDirectionTolerance = 22.5f;  // degrees around each of the eight directions; outside: Other
  float minimumSwipeLength = 2;           // below this the direction is None
  bool twoFingers = true;
  bool compatibleWithCanvas = false;
};

class TouchGestures {
 public:
  explicit TouchGestures(World& world);
  Event<const Gesture&> onCancel, onTouchStart, onTouchDown, onTouchUp, onSimpleTap, onSwipeStart, onSwipe, onSwipeEnd,
      onTouchStart2Fingers, onPinch, onPinchEnd;
  // The settings of the enabled manager (the last one enabled), or the defaults.
  GestureSettings settings() const;
  bool running() const { return !managers_.empty(); }
  // Set by the interface toolkit: whether a screen point is over an element that catches pointers.
  std::function<bool(Vec2)> pointerOverInterface;
  void setCompatibleWithCanvas(bool on);
  float pixelsPerUnit() const;  // dpi / 160

  void attach(GestureManager* m);
  void detach(GestureManager* m);
  void step();

 private:
  struct Finger {
    Vec2 start, last;
    double startTime, lastTime;
    bool swiping = false;
    bool paired = false;
    bool blocked = false;
    bool everPaired = false;
  };
  struct Pair {
    bool active = false;
    int a = -1, b = -1;
    Vec2 start{0}, lastMid{0}, lastVector{0};
    double startTime = 0, lastTime = 0;
    float twist = 0;
  };
  // The record of something that began at `start` and was last reported at `last`.
  Gesture track(Vec2 start, Vec2 last, Vec2 pos, double startTime, double lastTime, int count, double now) const;
  Gesture record(int id, const Finger& f, Vec2 pos, int count, double now) const;
  Gesture pairRecord(Vec2 pa, Vec2 pb, int count, double now) const;
  SwipeDirection direction(Vec2 v) const;
  void endPair(bool report, int count, double now, Vec2 pa, Vec2 pb);

  World& world_;
  Input& input_;
  std::vector<GestureManager*> managers_;
  GestureSettings defaults_;
  std::map<int, Finger> fingers_;
  Pair pair_;
  std::map<int, Vec2> lastPositions_;
};

// The library's configuration on a scene object; the library runs while one is enabled.
class GestureManager : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<GestureManager>& b);
  float tapTime = GestureSettings{}.tapTime;
  float tapDistance = GestureSettings{}.tapDistance;
  float swipeStartDistance = GestureSettings{}.swipeStartDistance;
  float swipeDirectionTolerance = GestureSettings{}.swipeDirectionTolerance;
  float minimumSwipeLength = GestureSettings{}.minimumSwipeLength;
  bool twoFingers = GestureSettings{}.twoFingers;
  bool compatibleWithCanvas = GestureSettings{}.compatibleWithCanvas;
  GestureSettings settings() const;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
