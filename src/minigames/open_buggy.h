#pragma once
// The pram's hood that the player unfolds by dragging its parts. So far the hood's machine only records the
// touches the parts hand it; its states and the unfolding clips come with the pram scenes.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/automata_banks.h"

namespace game {

// The argument of "touch3D", as the 3D touch bank sends it: where a touch began, in screen pixels, and its tap
// count.
using Touch3DType = AutomataBankTouch3D::Touch3DType;

class OpenBuggyAutomata {
 public:
  struct Call {
    enum Kind { Touched, Drag, StopDrag } kind;
    engine::Vec2 value{0};  // the touch position or the drag delta
    int times = 0;
    const engine::Transform* part = nullptr;
    bool again = false;
  };
  // Calls received, in order.
  std::vector<Call> calls;

  void touched(const Touch3DType& touch, const engine::Transform* part) {
    calls.push_back({Call::Touched, touch.position, touch.times, part, false});
  }
  void drag(engine::Vec2 delta, bool again) { calls.push_back({Call::Drag, delta, 0, nullptr, again}); }
  void stopDrag() { calls.push_back({Call::StopDrag}); }
};

class OpenBuggy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OpenBuggy>& b);
  std::shared_ptr<OpenBuggyAutomata> automata = std::make_shared<OpenBuggyAutomata>();
};

// On each touchable part of the hood: hands the 3D touch bank's messages to the hood's machine.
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
