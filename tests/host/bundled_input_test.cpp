// Taps and drags typed at the console reach the gesture handlers of the bundled nursery scene.
#include <gmock/gmock.h>

#include <sstream>

#include "host/session.h"
#include "support/world_fixture.h"

namespace {

using testing::HasSubstr;

class BundledInput : public testing_support::WorldFixture {};

TEST_F(BundledInput, aTypedTapAndDragReachTheNurserysHandlers) {
  std::string error;
  auto o = host::parseOptions({"--data-dir", appData.string(), "--seed", "3", "--interactive"}, error);
  ASSERT_TRUE(o) << error;
  std::istringstream in("wait 1\nload Nursery\nwait 1\ntap 540 960\ntap 100 100\ndrag 200 400 800 400\nquit\n");
  std::ostringstream out;
  EXPECT_EQ(host::run(*o, in, out), 0);
  const std::string t = out.str();
  EXPECT_THAT(t, HasSubstr("-> Nursery"));
  // The tap lands on the cot's area; the one outside it and the drag go to the mobile's drag handler.
  EXPECT_THAT(t, HasSubstr("cot: tapped"));
  EXPECT_EQ(t.find("cot: tapped"), t.rfind("cot: tapped"));
  EXPECT_THAT(t, HasSubstr("mobile: dragged from (200, 400) to (800, 400)"));
}

}  // namespace
