// Relays of the bundled scenes played from the console: the room's relay on the save asks at each load of the\n// room;
// the walk's gate speaks when the pram goes through it.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledRelays : public testing_support::BundledGame {};

TEST_F(BundledRelays, theRoomAsksTheSaveAtEachLoad) {
  const std::string t = play("set babyStatus parentPoints 600\nload stanzetta\nwait 2\n");
  const std::string first = upTo(t, "set babyStatus"), second = after(t, "load stanzetta", 2);
  // A new baby has earned nothing yet; once the save holds points, the next load of the room says so.
  EXPECT_EQ(count(first, "relays: the parents have earned points: no"), 1);
  EXPECT_THAT(first, Not(HasSubstr("earned points: yes")));
  EXPECT_EQ(count(second, "relays: the parents have earned points: yes"), 1);
  EXPECT_THAT(second, Not(HasSubstr("earned points: no")));
  // No present has been dragged and no card tapped: their relays stay silent.
  EXPECT_THAT(t, Not(HasSubstr("a present reached the baby")));
  EXPECT_THAT(t, Not(HasSubstr("outlined")));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

TEST_F(BundledRelays, theWalksGateSpeaksOnceWhenThePramHasPassedTheBench) {
  constexpr const char* kWhere = "get passeggiata/Pram Transform position\n";
  const std::string t =
      play(std::string("load passeggiata\nwait 2.5\ntilt -0.25 0 -0.97\nwait 1.3\ntilt 0 0 -1\nwait 6\n") + kWhere +
           "wait 8\n" + kWhere);
  const std::string line = "walk: the pram passed the bench";
  EXPECT_THAT(upTo(t, "get passeggiata/Pram"), Not(HasSubstr(line)));  // still before the bench
  EXPECT_EQ(count(t, line), 1);  // once, though the pram's collider stays in the gate for several frames
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

}  // namespace
