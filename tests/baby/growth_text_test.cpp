// A localised text of the room that changes with the baby's growth: a growth event gives it a new key.
#include <gtest/gtest.h>

#include "baby/growth_event_simple.h"
#include "baby/growth_manager.h"
#include "baby/growth_receivers.h"
#include "engine/log.h"
#include "text/font_formatter.h"
#include "text/syncronize_text.h"
#include "text/text_fixture.h"

namespace {

using namespace texttest;

// Checks that a growth event swaps the key of the localised label below its receiver, both when
// the label already shows a text and when it has not started yet. SetUp() writes an English table
// with an entry for each key the tests use, and loadRoom() hangs a test's objects below the growth
// manager. The event comes either from GrowthEventSimple components or straight from send(). The
// tests then compare the displayed text with the key kept in SyncronizeText.
class GrowthText : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    writeResource(
        "internationalization",
        tree(selector() + ", " + entry("English", "Texts", 0, R"(, "defaultLanguage": true)"),
             language("English") + ", " +
                 object("Texts", R"({"type": "InternationalizationGroup"}, )" + value("age_newborn", "Newborn") + ", " +
                                     value("age_teeth", "First teeth!") + ", " + value("age_walk", "First steps!"))));
  }
  // The room's root with a growth manager; `growth` (objects, comma-separated) below the manager.
  void loadRoom(const std::string& growth) {
    loadScene(rootScene("Room", "", object("Growth", R"({"type": "GrowthManager"})", growth)));
  }
  static std::string label(const std::string& key) {
    return object("Label", R"({"type": "TextMesh"}, {"type": "FontFormatter"},
        {"type": "SyncronizeText", "baseString": ")" +
                               key + "\"}");
  }
  // Gives the JSON of one component, not of an object: callers pass it to object(), joining
  // several with commas.
  static std::string receiver(const std::string& eventName, const std::string& key) {
    return R"({"type": "GrowthChangeSyncronizeText", "eventName": ")" + eventName + R"(", "newString": ")" + key +
           "\"}";
  }
  std::string shown(const std::string& path) {
    return world().find(path)->getComponent<game::FontFormatter>()->rawText();
  }
  // Delivers the event straight to the object at `path`, so no GrowthEventSimple and no time
  // window takes part.
  void send(const std::string& path, const std::string& name) {
    game::GrowthEventSimple::Event e;
    e.name = name;
    e.parameter = 1;
    world().send(world().find(path), "growthSimpleEvent", e);
  }
};

TEST_F(GrowthText, theEventOfItsNameGivesTheTextBelowItsNewKeyAndShowsIt) {
  // Both events fire in the first update (their windows are unset); of the two receivers, only the one of
  // "teeth" acts.
  const std::string event = R"({"type": "GrowthEventSimple", "targets": ["Room/Growth/Age"], "eventName": )";
  loadRoom(object("Teeth", event + R"("teeth"})") + ", " + object("Other", event + R"("other"})") + ", " +
           object("Age", receiver("teeth", "age_teeth") + ", " + receiver("walk", "age_walk"), label("age_newborn")));
  steps(1);
  EXPECT_EQ(shown("Room/Growth/Age/Label"), "Newborn");

  // No step follows this call, so the new text has to be in place by the time initialize()
  // returns.
  world().find("Room/Growth")->getComponent<game::GrowthManager>()->initialize();
  EXPECT_EQ(shown("Room/Growth/Age/Label"), "First teeth!");
  EXPECT_EQ(world().find("Room/Growth/Age/Label")->getComponent<game::SyncronizeText>()->baseString, "age_teeth");
}

TEST_F(GrowthText, beforeTheTextStartsOnlyItsKeyChangesAndWithoutATextNothingBreaks) {
  engine::LogCapture log;
  loadRoom(object("Age", receiver("walk", "age_walk"), label("age_newborn")) + ", " +
           object("Alone", receiver("walk", "age_walk")));
  // No step has run since the load, so the label has not started and shows nothing yet.
  send("Room/Growth/Age", "walk");
  EXPECT_EQ(shown("Room/Growth/Age/Label"), "");
  steps(1);
  // The label starts from the key the event left behind, not from the "age_newborn" it was loaded
  // with.
  EXPECT_EQ(shown("Room/Growth/Age/Label"), "First steps!");

  // "Alone" has a receiver but no label below it: the event is logged as one error naming the
  // object.
  send("Room/Growth/Alone", "walk");
  EXPECT_EQ(log.count(engine::LogLevel::Error, "Room/Growth/Alone"), 1);
}

}  // namespace
