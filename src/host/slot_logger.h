#pragma once
// SlotLogger sits on a room slot and writes what stands in it as it changes: "LABEL: Teddy shown" while an
// item hovers, "LABEL: Teddy placed", "LABEL: Teddy taken out".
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
