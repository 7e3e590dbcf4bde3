// The room's gifts played from the console: points set in the save store bring a gift at each threshold, and a
// tap on the gift button unwraps it; the console's set refuses what it cannot set, naming what there is.
#include <gmock/gmock.h>

#include "bundled_fixture.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class BundledGifts : public testing_support::BundledGame {};

// The gift button sits at the right edge, at (972, 768) on the 1080 x 1920 screen.
TEST_F(BundledGifts, pointsInTheRoomBringAGiftAtEachThresholdAndTheGiftButtonUnwrapsIt) {
  const std::string t = play(
      "set babyStatus parentPoints 400\nwait 1\n"
      "set babyStatus parentPoints 600\nwait 1\ntap 972 768\nwait 3\n"
      "set babyStatus parentPoints 1600\nwait 1\ntap 972 768\nwait 3\n");
  EXPECT_THAT(t, HasSubstr("> set babyStatus parentPoints 600\nbabyStatus.parentPoints = \"600\"\n"));
  EXPECT_THAT(upTo(t, "set babyStatus parentPoints 600"), Not(HasSubstr("room: a gift arrives")))
      << "below the first threshold";
  const std::string first = after(t, "set babyStatus parentPoints 600");
  EXPECT_THAT(first, ContainsRegex("room: a gift arrives: \"(bib|hat|ducks)\" \\(1 waiting\\)\n> tap 972 768"));
  EXPECT_THAT(after(first, "tap 972 768"), ContainsRegex("gift button: \"(bib|hat|ducks)\" unwrapped"));
  const std::string second = after(t, "set babyStatus parentPoints 1600");
  EXPECT_THAT(second, ContainsRegex("room: a gift arrives: \"(bib|hat|ducks)\" \\(1 waiting\\)"));
  EXPECT_THAT(after(second, "tap 972 768"), ContainsRegex("gift button: \"(bib|hat|ducks)\" unwrapped"));
  // Two of the room's gifts (the garments and the ducks), each given once.
  std::smatch a, b;
  const std::regex unwrapped("gift button: \"(\\w+)\" unwrapped");
  ASSERT_TRUE(std::regex_search(first, a, unwrapped));
  ASSERT_TRUE(std::regex_search(second, b, unwrapped));
  EXPECT_NE(a[1], b[1]);
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledGifts, setRefusesWhatItCannotSetAndNamesWhatThereIs) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"set nowhere parentPoints 1", "the save store has no record \"nowhere\" (records: room, baby,"},
      {"set babyStatus nothing 1", "the record \"babyStatus\" has no key \"nothing\" (keys: "},
      {"set babyStatus hadBirthday 3", "\"babyStatus.hadBirthday\" holds false, not a value like 3"},
      {"set babyStatus parentPoints", "use set RECORD KEY VALUE"},
      // A count saved as text takes no word that is not a number: the points stay as they were.
      {"set babyStatus parentPoints \"x y\"", "\"babyStatus.parentPoints\" would read \"x y\" as \"0\"; it keeps"},
  };
  std::string lines;
  for (const Case& c : cases) lines += std::string(c.line) + "\n";
  const std::string t = play(lines);
  for (const Case& c : cases) EXPECT_THAT(after(t, c.line), HasSubstr(c.error)) << c.line;
  EXPECT_THAT(play("set babyStatus parentPoints 42\nset babyStatus parentPoints abc\n"),
              HasSubstr("would read \"abc\" as \"42\"; it keeps \"42\""));
  EXPECT_THAT(play("help\n"), HasSubstr("set RECORD KEY VALUE")) << "listed by help";
}

}  // namespace
