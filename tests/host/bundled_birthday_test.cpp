// The birthday party played from the console on the bundled room: a baby made old enough gets the offer and
// its button; the party's tasks are done with taps and drags, and the room comes back paying a teddy, coins
// and parent points and saving the birthday. Left with the back key, it pays nothing and the offer stands.
#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledBirthday : public testing_support::BundledGame {
 protected:
  // The baby 200 days old, the room loaded again, the offer's two pages tapped through.
  static constexpr const char* kOffer =
      "set babyStatus extraDays 200\nload stanzetta\nwait 8\ntap 540 960\nwait 2\ntap 540 960\nwait 2\n";
  // The party up to its whistle.
  static constexpr const char* kToTheWhistle = "tap 200 1820\nwait 6\ntap 980 1820\nwait 3\n";
  // From the whistle to the end.
  static constexpr const char* kRest =
      "tap 370 1470\nwait 3\ntap 980 1820\nwait 3\n"
      "drag 900 980 540 960\nwait 3\nback\nwait 5\n"
      "drag 900 730 540 960\nwait 3\nback\nwait 5\n"
      "tap 980 1820\nwait 3\ntap 540 1440\nwait 12\n";
  static constexpr const char* kReadings =
      "get babyStatus hadBirthday\nget babyStatus parentPoints\nget objects unusedCoins\n";

  static int points(const std::string& t) {
    std::smatch m;
    return std::regex_search(t, m, std::regex("babyStatus.parentPoints = \"?(-?[0-9]+)")) ? std::stoi(m[1]) : -1;
  }
};

TEST_F(BundledBirthday, theOfferedPartyPlayedToItsEndPaysItsRewardsOnce) {
  const std::string t = play(std::string(kReadings) + kOffer + kToTheWhistle + kRest + kReadings);
  const std::string party = after(t, "load stanzetta");
  EXPECT_THAT(party, HasSubstr("birthday: offered"));
  EXPECT_THAT(after(party, "tap 200 1820"), HasSubstr("birthday: started"));
  for (const char* line : {"birthday: asks for photo", "birthday: photo done", "birthday: asks for whistle",
                           "birthday: whistle done", "birthday: asks for present 1", "birthday: present 1 done",
                           "birthday: present 1 viewer done", "birthday: present 2 done",
                           "birthday: present 2 viewer done", "birthday: asks for candle", "birthday: candle done"})
    EXPECT_THAT(party, HasSubstr(line));
  EXPECT_THAT(party, HasSubstr("birthday: ended, paid the gift \"teddy\", 100 coins and 500 parent points"));
  // The room's relay on the presents acts on the first one that reaches the baby, once.
  EXPECT_EQ(count(party, "relays: a present reached the baby"), 1);
  EXPECT_LT(party.find("birthday: asks for present 1"), party.find("relays: a present reached the baby"));
  const std::string end = after(t, "get babyStatus hadBirthday", 2);
  EXPECT_THAT(end, HasSubstr("babyStatus.hadBirthday = true"));
  EXPECT_EQ(coins(end), coins(t) + 100);
  EXPECT_EQ(points(end), points(t) + 500);
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

TEST_F(BundledBirthday, thePartyLeftWithTheBackKeyPaysNothingAndTheOfferStands) {
  const std::string t = play(std::string(kReadings) + kOffer + kToTheWhistle + "back\nwait 8\n" + kReadings + "look\n");
  EXPECT_THAT(after(t, "back"), HasSubstr("birthday: left with back"));
  EXPECT_THAT(after(t, "back"), HasSubstr("birthday: left, nothing paid"));
  EXPECT_THAT(t, Not(HasSubstr("birthday: ended")));
  const std::string end = after(t, "get babyStatus hadBirthday", 2);
  EXPECT_THAT(end, HasSubstr("babyStatus.hadBirthday = false"));
  EXPECT_EQ(coins(end), coins(t));
  EXPECT_EQ(points(end), points(t));
  EXPECT_THAT(after(t, "look"), HasSubstr("BirthdayButton"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

}  // namespace
