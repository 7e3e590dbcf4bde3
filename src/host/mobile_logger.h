#pragma once
// A demonstration component beside the cot mobile's input that writes to the log what a player sees the finger
// do to it: "LABEL: pushed" when a drag over it ends, then, two seconds later, "LABEL: swung up to T degrees,
// turned up to S degrees" (the largest tilt and spin of those two seconds). Random pushes go unreported.
#include <string>

#include "care/penzoloso.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "input/following_gesture.h"

namespace host {

class MobileLogger : public engine::Behaviour, public game::FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MobileLogger>& b);
  std::string label = "mobile";

  void drag(const game::FollowingGesture::DragInfo& info) override;
  void lateUpdate() override;

 private:
  double until_ = -1;  // world time at which the swing is reported; -1: none watched
  float tilt_ = 0, spin_ = 0;
};

}  // namespace host
