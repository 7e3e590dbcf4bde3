#pragma once
// SlotLogger sits on a room slot and writes what stands in it as it changes: "LABEL: Teddy shown" while an
// item hovers, "LABEL: Teddy placed", "LABEL: Teddy taken out".
// PramLogger sits on the icon bar's pram model: "LABEL: out" when it is shown, and "LABEL: stage S at P %"
// whenever a drag of its handle has ended somewhere new.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace host {

class SlotLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SlotLogger>& b);
  std::string label = "slot";

  void lateUpdate() override;

 private:
  std::string placed_, shown_;
};

}  // namespace host

namespace game {
class Buggy;
}

namespace host {

class PramLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PramLogger>& b);
  std::string label = "pram";
  engine::Ref<game::Buggy> buggy;

  void lateUpdate() override;

 private:
  bool shown_ = false;
  int state_ = 0;
  float t_ = 0;
};

}  // namespace host
