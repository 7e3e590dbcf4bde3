// The room's illness care played from the console. Fifteen days away make the baby ill at the next day's
// draw (with the fever, on this seed); the illness button then takes the healthy picture's place at the
// right. Its viewer gives the thermometer, whose panel runs its gauge game and shows the reading; then the
// fever medicine, given by the spoon while the baby is in the arms, starts the cure.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kIll = "clock set 2025-01-16 10:30\nwait 5\n";
constexpr const char* kParam = "get stanzetta/Objectives/Illness IllnessObjective _param\n";
constexpr const char* kChoose = "tap 972 1640\nwait 1\ntap 540 960\nwait 1\n";  // opens the viewer and chooses
constexpr const char* kUse = "drag 972 1640 540 960\n";                         // the illness button on the baby
constexpr const char* kHug = "drag 120 408 540 960\nwait 4\n";

class BundledIllness : public testing_support::BundledGame {
 protected:
  std::string playIll(const std::string& commands) { return play(std::string(kIll) + commands, kBefore); }
  static constexpr const char* kBefore = "clock set 2025-01-01 10:30\n";
};

TEST_F(BundledIllness, theThermometerThenTheFeverMedicineStartTheCure) {
  const std::string t = playIll(std::string(kParam) + kChoose + kUse + "wait 5\n" + kParam +
                                "swipe left\nwait 1\ntap 540 960\nwait 1\n" + kHug + kUse + "wait 4\n" + kParam);
  EXPECT_THAT(t, HasSubstr("baby: falls ill"));
  EXPECT_THAT(t, HasSubstr("IllnessObjective._param = \"0 1 -1 0 1\""));  // ill with the fever, untreated
  EXPECT_THAT(t, HasSubstr("illness: open, \"Thermometer\" at the centre"));
  const std::string read = after(t, "wait 5", 2);
  EXPECT_THAT(read, HasSubstr("IllnessObjective._param = \"0 1 -1 1 1\""));      // the thermometer was used
  EXPECT_THAT(read, HasSubstr("illness: open, \"Thermometer\" at the centre"));  // open again on the reading
  EXPECT_THAT(read, HasSubstr("illness: closed, \"FeverMedicine\" chosen"));
  const std::string given = after(t, "drag 972 1640 540 960", 2);
  EXPECT_THAT(given, HasSubstr("IllnessObjective._param = \"0 -1 "));  // the cure runs
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledIllness, theMedicineWaitsForTheThermometer) {
  // Ill, but without the thermometer: the fever medicine chosen in the viewer does not leave it.
  const std::string t = playIll(std::string("tap 972 1640\nwait 1\nswipe left\nwait 1\ntap 540 960\nwait 1\n") + kHug +
                                kUse + "wait 4\n" + kParam);
  EXPECT_THAT(t, HasSubstr("illness: closed, \"FeverMedicine\" chosen"));
  EXPECT_THAT(after(t, "drag 972 1640 540 960"), Not(HasSubstr("ButtonDragged Ill")));
  EXPECT_THAT(t, HasSubstr("IllnessObjective._param = \"0 1 -1 0 1\""));  // no cure
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledIllness, aHealthyBabyHasNoIllnessButton) {
  // The healthy picture stands where the illness button would be, and a tap there opens nothing.
  const std::string t = play("tap 972 1640\nwait 1\n" + std::string(kParam), kBefore);
  EXPECT_THAT(t, Not(HasSubstr("illness: open")));
  EXPECT_THAT(t, HasSubstr("IllnessObjective._param = \"2 "));  // days to go
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
