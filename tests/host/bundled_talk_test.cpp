// Talking to the baby and the music boxes, played from the console on the bundled room: the talk button at the
// bottom right held while the microphone hears a tone, then the two music boxes taken from the toy viewer (the
// last two of its strip) to their wall shelves and played.
#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class BundledTalk : public testing_support::BundledGame {};

TEST_F(BundledTalk, aHeldTalkButtonRecordsTheToneAndTheBabyAnswersIt) {
  const std::string t = play(
      "clock set 2025-01-01 10:00\nwait 2\nmic tone 440\ndrag 980 110 980 110 3\nwait 6\n"
      "get baby talkingAbility\n");
  const std::string press = after(t, "drag 980 110 980 110 3");
  EXPECT_THAT(press, HasSubstr("talk: recording"));
  EXPECT_THAT(press, ContainsRegex("talk: answer (right|backwards)"));
  // A right answer raises the saved ability to 1 and says so; a backwards one leaves it at 0.
  const bool right = press.find("talk: answer right") != std::string::npos;
  EXPECT_THAT(press, HasSubstr(right ? "talk: talking ability 1 of 30" : "talk: answered"));
  EXPECT_THAT(after(t, "get baby talkingAbility"),
              ContainsRegex(right ? "baby.talkingAbility = \"?1" : "baby.talkingAbility = \"?0"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

TEST_F(BundledTalk, atTheTopAbilityTheBabyAnswersRightAndStaysThere) {
  const std::string t = play(
      "clock set 2025-01-01 10:00\nwait 2\nset baby talkingAbility 30\nmic tone 300\n"
      "drag 980 110 980 110 2\nwait 5\nget baby talkingAbility\n");
  const std::string press = after(t, "drag 980 110 980 110 2");
  EXPECT_THAT(press, HasSubstr("talk: answer right"));
  EXPECT_THAT(press, HasSubstr("talk: talking ability 30 of 30"));
  EXPECT_THAT(after(t, "get baby talkingAbility"), ContainsRegex("baby.talkingAbility = \"?30"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

TEST_F(BundledTalk, aTapBesideTheTalkButtonRecordsNothing) {
  const std::string t = play("clock set 2025-01-01 10:00\nwait 2\ndrag 860 110 860 110 2\nwait 4\n");
  EXPECT_THAT(t, Not(HasSubstr("talk: ")));
}

TEST_F(BundledTalk, theMusicBoxAndTheDragToyStandOnTheirShelvesAndPlay) {
  const std::string t = play(
      "clock set 2025-01-01 10:00\nwait 2\n"
      "tap 120 1368\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\ntap 540 960\nwait 1\n"
      "drag 120 1368 330 1400\nwait 2\ntap 330 1400\nwait 25\n"
      "tap 120 1368\nwait 1\nswipe right\nwait 1\ntap 540 960\nwait 1\n"
      "drag 120 1368 620 1400\nwait 2\ndrag 620 1400 820 1400 1\nwait 8\n");
  const std::string box = upTo(after(t, "tap 330 1400"), "tap 120 1368");
  EXPECT_THAT(upTo(after(t, "drag 120 1368 330 1400"), "tap 330 1400"), HasSubstr("music box shelf"));
  EXPECT_THAT(box, HasSubstr("music box: playing"));
  EXPECT_THAT(box, HasSubstr("music box: the baby is calmed"));
  const std::string toy = after(t, "drag 620 1400 820 1400 1");
  EXPECT_THAT(upTo(after(t, "drag 120 1368 620 1400"), "drag 620 1400 820 1400 1"), HasSubstr("song toy shelf"));
  EXPECT_THAT(toy, HasSubstr("song toy: playing"));
  EXPECT_THAT(toy, HasSubstr("song toy: the baby is calmed"));
  EXPECT_THAT(toy, HasSubstr("song toy: closed"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
