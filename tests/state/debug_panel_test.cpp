// The debug panel's fields: a day advance that the objectives and the baby's age see at once and that is
// saved after its confirmation, and the two number fields that store only whole numbers.
#include <gmock/gmock.h>

#include "care/objective_manager.h"
#include "cloud_fixture.h"
#include "controls/text_box.h"
#include "engine/ui/text/text_mesh.h"
#include "state/debug_panel.h"

using statetest::CloudTest;

namespace {

// Fixture that puts the panel's components into the loaded scene and reaches the records behind
// them. A test calls startPanel, or start with its own scene text, before any other helper,
// because these look up objects and records that exist only once the scene runs.
class DebugPanelTest : public CloudTest {
 protected:
  void startPanel() {
    start(R"(, {"name": "Day", "components": [{"type": "TextMesh"}, {"type": "DebugAdvanceDay", "transitionTime": 2}]},
              {"name": "Offset", "components": [{"type": "TextMesh"}, {"type": "TextBox"}, {"type": "DebugDeltaSeconds"}]},
              {"name": "Diaper", "components": [{"type": "TextMesh"}, {"type": "TextBox"}, {"type": "DebugDiaperTime"}]})");
    sync()->stopDataSync();
  }
  game::ObjectiveManager::ObjectiveData* objectives() {
    return store()->getData<game::ObjectiveManager::ObjectiveData>("objectives");
  }
  template <class T>
  T* at(const char* path) {
    return testing_support::objectAt(world(), path)->getComponent<T>();
  }
  // Types into a field's box and ends the edit.
  void type(const char* path, const std::string& text) {
    // The text goes into the box before the message is sent, since the message itself carries no
    // text and the fields have only the box to read from.
    at<game::TextBox>(path)->text = text;
    world().send(testing_support::objectAt(world(), path), "textChanged");
  }
  // The main save on disk.
  std::string saved() { return world().files().exists("save0") ? world().files().read("save0") : std::string(); }
};

TEST_F(DebugPanelTest, dayAdvanceIsSeenByTheObjectivesAndTheBabysAgeAndSavedAfterTheConfirmation) {
  startPanel();
  auto* record = objectives();
  // Copied before the advance, which changes the record's date in place.
  const engine::DateTime before = record->date;
  const int day = record->daysNumber();
  const std::string age = record->ToString(game::ObjectiveManager::ObjectiveData::Entry::DaysNumber, store());
  auto* advance = at<game::DebugAdvanceDay>("Loader/Day");
  auto* text = at<engine::TextMesh>("Loader/Day");
  // Gives the disk a known state, so that the later comparisons show exactly when the advance is
  // written.
  store()->save();
  const std::string first = saved();
  ASSERT_FALSE(first.empty());
  advance->ActionSelected();
  // The advance moves the stored start date back by 24 hours instead of changing a counter. Day
  // number and age are both derived from that date, so each grows by one.
  EXPECT_EQ((before - record->date).ticks, engine::TimeSpan::fromHours(24).ticks);
  EXPECT_EQ(record->daysNumber(), day + 1);
  EXPECT_EQ(record->ToString(game::ObjectiveManager::ObjectiveData::Entry::DaysNumber, store()),
            std::to_string(std::stoi(age) + 1));
  EXPECT_EQ(text->color, engine::Color::green);
  // The transition lasts 2 seconds. At 1.9 the file still has its old text; the next 0.2 brings
  // the total to 2.1, past the end, and the save and the white colour follow.
  world().advance(1.9);
  EXPECT_EQ(saved(), first);
  world().advance(0.2);
  EXPECT_EQ(text->color, engine::Color::white);
  EXPECT_NE(saved(), first);
}

TEST_F(DebugPanelTest, dayAdvanceWithoutAnObjectivesRecordIsAnError) {
  startPanel();
  auto* advance = at<game::DebugAdvanceDay>("Loader/Day");
  // Points the component at a record name that the store does not hold.
  advance->objectivesDataString = "nothing";
  advance->ActionSelected();
  EXPECT_THAT(errorLines(), testing::HasSubstr("no \"nothing\" objectives record"));
}

// One text typed into both fields, with the value each field must leave behind.
struct NumberCase {
  const char* typed;
  int offset;          // the stored clock offset afterwards (it starts at 0)
  const char* diaper;  // the diaper objective's saved parameter afterwards (it starts as "1 120")
};

class NumberFields : public DebugPanelTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberFields, storeWholeNumbersOnly) {
  const NumberCase& c = GetParam();
  startPanel();
  // Both stored values are set after the start and before typing, so a refused text shows as 0 and
  // "1 120" left as they were.
  baby()->deltaSeconds = 0;
  objectives()->objectives["diaper1"] = "1 120";
  type("Loader/Offset", c.typed);
  type("Loader/Diaper", c.typed);
  EXPECT_EQ(baby()->deltaSeconds, c.offset);
  EXPECT_EQ(*objectives()->objectives.find("diaper1"), c.diaper);
}

// The diaper entry keeps its first number and only the second is replaced. Spaces around a number
// are dropped, while letters, trailing letters and an empty text change nothing. 99999999999 does
// not fit a 32-bit offset, which stays 0, but the diaper field stores it, as its entry is text.
INSTANTIATE_TEST_SUITE_P(Debug, NumberFields,
                         testing::Values(NumberCase{"-3600", -3600, "1 -3600"}, NumberCase{"300", 300, "1 300"},
                                         NumberCase{" 45 ", 45, "1 45"}, NumberCase{"abc", 0, "1 120"},
                                         NumberCase{"12x", 0, "1 120"}, NumberCase{"", 0, "1 120"},
                                         NumberCase{"99999999999", 0, "1 99999999999"}));

TEST_F(DebugPanelTest, fieldsShowTheSavedValuesWhenFirstEnabled) {
  // The parent starts inactive, so the records can be filled before the fields are enabled for the
  // first time and read them.
  start(R"(, {"name": "Fields", "active": false, "children": [
      {"name": "Offset", "components": [{"type": "TextMesh"}, {"type": "TextBox"}, {"type": "DebugDeltaSeconds"}]},
      {"name": "Diaper", "components": [{"type": "TextMesh"}, {"type": "TextBox"}, {"type": "DebugDiaperTime"}]},
      {"name": "Missing", "components": [{"type": "TextMesh", "text": "as it was"}, {"type": "TextBox"},
        {"type": "DebugDiaperTime", "objectiveString": "none"}]}]})");
  baby()->deltaSeconds = -90;
  objectives()->objectives["diaper1"] = "2 75";
  testing_support::objectAt(world(), "Loader/Fields")->setActive(true);
  EXPECT_EQ(at<game::TextBox>("Loader/Fields/Offset")->text, "-90");
  EXPECT_EQ(at<engine::TextMesh>("Loader/Fields/Offset")->text, "-90");
  // Only the second number of "2 75" is shown.
  EXPECT_EQ(at<game::TextBox>("Loader/Fields/Diaper")->text, "75");
  EXPECT_EQ(at<engine::TextMesh>("Loader/Fields/Missing")->text, "as it was");
  type("Loader/Fields/Missing", "5");  // no such entry: nothing is made
  EXPECT_EQ(objectives()->objectives.find("none"), nullptr);
}

}  // namespace
