// The room's illness care played from the console. Fifteen days away make the baby ill at the next day's
// draw; the illness button then takes the healthy picture's place at the right. Its viewer gives the
// thermometer, whose panel runs its gauge game and shows the reading; then the medicine of the disease, given by
// the spoon while the baby is in the arms, starts the cure.
#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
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
  static constexpr const char* kBefore = "clock set 2025-01-01 10:30\n";
  std::string playIll(const std::string& commands) { return play(std::string(kIll) + commands, kBefore); }
  // The disease the draw gives (1: the fever, 0: the cold), found by a first game whose save is then thrown
  // away; and the swipe from the thermometer to its medicine (the fever's to the left, the cold's to the right).
  int drawnDisease() {
    const std::string t = playIll(kParam);
    std::filesystem::remove_all(appData);
    std::filesystem::create_directories(appData);
    std::smatch m;
    if (!std::regex_search(t, m, std::regex(R"(IllnessObjective._param = "0 ([0-9]+) -1 0 )"))) return -1;
    return std::stoi(m[1]);
  }
  static std::string toMedicine(int disease) { return disease == 1 ? "swipe left\nwait 1\n" : "swipe right\nwait 1\n"; }
  static std::string medicineName(int disease) { return disease == 1 ? "FeverMedicine" : "MedicineItem"; }
};

TEST_F(BundledIllness, theThermometerThenTheMedicineOfTheDiseaseStartTheCure) {
  const int ill = drawnDisease();
  ASSERT_GE(ill, 0) << "ill, untreated";
  const std::string d = std::to_string(ill);
  const std::string t = playIll(std::string(kParam) + kChoose + kUse + "wait 5\n" + kParam + toMedicine(ill) +
                                "tap 540 960\nwait 1\n" + kHug + kUse + "wait 4\n" + kParam);
  EXPECT_THAT(t, HasSubstr("baby: falls ill"));
  EXPECT_THAT(t, HasSubstr("IllnessObjective._param = \"0 " + d + " -1 0 " + d + "\""));  // ill, untreated
  EXPECT_THAT(t, HasSubstr("illness: open, \"Thermometer\" at the centre"));
  const std::string read = after(t, "wait 5", 2);
  EXPECT_THAT(read, HasSubstr("IllnessObjective._param = \"0 " + d + " -1 1 " + d + "\""));  // measured
  EXPECT_THAT(read, HasSubstr("illness: open, \"Thermometer\" at the centre"));  // open again on the reading
  EXPECT_THAT(read, HasSubstr("illness: closed, \"" + medicineName(ill) + "\" chosen"));
  const std::string given = after(t, "drag 972 1640 540 960", 2);
  EXPECT_THAT(given, HasSubstr("hug: gives a spoonful of medicine"));
  EXPECT_THAT(given, HasSubstr("IllnessObjective._param = \"0 -1 "));  // the cure runs
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledIllness, theMedicineWaitsForTheThermometer) {
  // Ill, but without the thermometer: the medicine of the disease chosen in the viewer does not leave it.
  const int ill = drawnDisease();
  ASSERT_GE(ill, 0);
  const std::string d = std::to_string(ill);
  const std::string t =
      playIll("tap 972 1640\nwait 1\n" + toMedicine(ill) + "tap 540 960\nwait 1\n" + kHug + kUse + "wait 4\n" + kParam);
  EXPECT_THAT(t, HasSubstr("illness: closed, \"" + medicineName(ill) + "\" chosen"));
  EXPECT_THAT(after(t, "drag 972 1640 540 960"), Not(HasSubstr("ButtonDragged Ill")));
  EXPECT_THAT(t, HasSubstr("IllnessObjective._param = \"0 " + d + " -1 0 " + d + "\""));  // no cure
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
