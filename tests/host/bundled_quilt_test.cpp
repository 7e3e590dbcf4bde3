// The room's quilt played from the console: dragged up over the baby it closes, dragged down it folds back,
// and the item bar follows each state (the rattle waits for the quilt to be down).
#include <gmock/gmock.h>

#include <sstream>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledQuilt : public testing_support::BundledGame {
 protected:
  static std::string between(const std::string& t, const std::string& command, const std::string& next) {
    size_t from = t.find("> " + command + "\n");
    if (from == std::string::npos) return "";
    return t.substr(from, t.find("> " + next, from + 1) - from);
  }
};

TEST_F(BundledQuilt, aDragUpPullsTheQuiltOverTheBabyAndADragDownFoldsItBack) {
  const std::string t = play(
      "drag 540 650 540 1150\nwait 2\nget stanzetta/Cot/Quilt DragAnimation expanded\n"
      "drag 540 1100 540 600\nwait 2\nget stanzetta/Cot/Quilt DragAnimation expanded\n");
  EXPECT_THAT(t.substr(0, t.find("> drag")), HasSubstr("quilt: folded back\n"));  // as a new room has it
  const std::string up = between(t, "drag 540 650 540 1150", "drag 540 1100");
  EXPECT_THAT(up, HasSubstr("quilt: let go, closing\n"));
  EXPECT_THAT(up, HasSubstr("quilt: pulled up over the baby\n"));
  EXPECT_THAT(up, HasSubstr("item bar: Rattle off\n"));
  EXPECT_THAT(up, HasSubstr("DragAnimation.expanded = false\n"));
  const std::string down = t.substr(t.find("> drag 540 1100 540 600"));
  EXPECT_THAT(down, HasSubstr("quilt: let go, opening\n"));
  EXPECT_THAT(down, HasSubstr("quilt: folded back\n"));
  EXPECT_THAT(down, HasSubstr("item bar: Rattle on\n"));
  EXPECT_THAT(down, HasSubstr("DragAnimation.expanded = true\n"));
}

// A drag that begins outside the quilt's area on screen leaves it alone.
TEST_F(BundledQuilt, aDragBesideTheQuiltLeavesItFoldedBack) {
  const std::string t = play("drag 900 650 900 1150\nwait 2\n");
  EXPECT_THAT(t, Not(HasSubstr("quilt: let go")));
  EXPECT_THAT(t, Not(HasSubstr("quilt: pulled up")));
}

}  // namespace
