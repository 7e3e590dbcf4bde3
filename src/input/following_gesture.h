#pragma once
// The machine shared by the handlers that follow one finger (the drags on the swipe reports, the long press
// on the touch reports): a start, moves and an end, each passed to the components on the handler's object
// that implement IDragGesture. A handler may hold events back (skip) and refuse to start (test); when the
// stack closes a sequence whose end never reached the handler, the targets still get a final report.
#include "engine/maths.h"
#include "engine/ref.h"
#include "input/input_specialization.h"

namespace game {

class DropArea;

class FollowingGesture : public InputSpecialization {
 public:
  using Base = InputSpecialization;
  static void describe(engine::TypeBuilder<FollowingGesture>& b);
  // What the targets get at each report.
  struct DragInfo {
    bool start = false;          // the first report of this drag
    bool stop = false;           // the last one
    engine::Vec2 startPos{0};    // where the finger went down, screen pixels
    engine::Vec2 endPos{0};      // where it is now
    float deltaTime = 0;         // seconds since the gesture began
    engine::Ref<DropArea> area;  // the handler's area, or null
    bool ping = false;           // a notice without content: everything else is empty
    engine::Vec2 delta() const { return endPos - startPos; }
  };
  class IDragGesture {
   public:
    virtual ~IDragGesture() = default;
    virtual void drag(const DragInfo& info) = 0;
  };

  engine::Ref<DropArea> area;  // configured: where the gesture must begin (null: anywhere)
  // Run time.
  Gesture oldGesture;  // the last gesture record reported; kept from one sequence to the next
  GestureTargets<IDragGesture> gestures;
  bool started = false;
  bool ended = false;

  virtual bool skip(const Gesture& gesture) { return false; }
  virtual bool test(const Gesture& gesture) { return true; }
  // Closes a gesture that is still open, then forgets it; run whenever the stack ends a routing step.
  virtual void OnReset();

  void OnInitialize() override;
  void OnDeinitialize() override;
  void awake() override;

 protected:
  // The handler's own start and end operations for its kind of report.
  virtual State startOperation(const Gesture& gesture) = 0;
  virtual State endOperation(const Gesture& gesture) = 0;
  // Reports one gesture record; false when the handler will not follow it.
  virtual bool send(const Gesture& gesture, bool start, bool stop) { return report(gesture, start, stop); }
  bool report(const Gesture& gesture, bool start, bool stop);
  void passOn(const DragInfo& info);
  State begin(const Gesture& gesture);
  // Whether a move or end may be followed: held back, running, or starting now (in mid-sequence).
  bool resume(const Gesture& gesture);
  State move(const Gesture& gesture);
  State finish(const Gesture& gesture);
  void cancel();

 private:
  void resetRaised();
};

}  // namespace game
