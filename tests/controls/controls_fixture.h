#pragma once
// Shared set-up of the controls tests: the world fixture plus the resources the game ships.
#include <string>

#include "probe.h"
#include "support/world_fixture.h"

namespace controlstest {

class ControlsTest : public testing_support::WorldFixture {
 protected:
  ControlsTest() { heard().clear(); }
  void registerTestTypes(engine::Registry& r) override { r.add<Probe>("Probe"); }
};

}  // namespace controlstest
