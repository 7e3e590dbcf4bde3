// Text parameters filled from the day's objectives, and the marks they paint in the objectives book.
#include <map>
#include <vector>

#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "text/font_stroke.h"
#include "text/internationalization_objective_parameters.h"
#include "text_fixture.h"

namespace {

using namespace texttest;
using engine::Color;

// An objective with a fixed text form and indexed texts, whose states the test sets.
class TestObjective : public game::Objective {
 public:
  using Base = game::Objective;
  // Only the texts can be set from the room's JSON. The four states are plain members that start
  // false and are changed by setState().
  static void describe(engine::TypeBuilder<TestObjective>& b) {
    b.field("text", &TestObjective::text).field("strings", &TestObjective::strings);
  }
  std::string text;
  std::vector<std::string> strings;
  bool isDone = false, isFailed = false, isCurrent = false, isInactive = false;
  engine::Ref<game::Objective> shown;  // whose texts are shown; none: itself
  std::string ToString() override { return text; }
  // The range is checked before the cast, so a negative index or one past the end gives an empty
  // text.
  std::string ToString(int index) override {
    return index >= 0 && static_cast<size_t>(index) < strings.size() ? strings[static_cast<size_t>(index)] : "";
  }
  bool done() override { return isDone; }
  bool failed() override { return isFailed; }
  bool current() override { return isCurrent; }
  bool inactive() override { return isInactive; }
  game::Objective* showedObjective() override { return shown ? shown.get() : this; }
};

// White is the colour of marks that nothing has painted, so a test that expects white checks that
// a row was left alone.
const Color kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kBlack{0, 0, 0, 1},
    kYellow{1, 1, 0, 1}, kWhite{1, 1, 1, 1};

// A room whose Reference 7 points at an objectives engine of five objectives. Feed, Hug, Walk and Play each
// have a row in the book: a stroke with its bar, a picture, a 3D text and an advanced text under the stroke,
// and an advanced note elsewhere on the page. Bath has a picture but no stroke.
class ObjectiveParameters : public TextTest {
 protected:
  // The shared test types are registered first, since the room needs them beside the objective
  // defined here.
  void registerTestTypes(engine::Registry& r) override {
    TextTest::registerTestTypes(r);
    r.add<TestObjective>("TestObjective");
  }

  // One parameter under test. load() wraps it in a value of its own, so the text of the key is
  // exactly what the parameter gives.
  struct Param {
    std::string key;        // the value "{0}" holding the parameter
    std::string component;  // the parameter's JSON
    bool onPage = true;     // under the object with the page's colours
  };

  // Builds the JSON of one objective with the paths of the marks it paints. The advanced text
  // under the stroke is not listed in textsPro, which names only the note, so that text can be
  // painted only by way of the stroke.
  static std::string objective(const std::string& name, const std::string& text, bool row = true) {
    const std::string book = "Room/Book/" + name;
    std::string marks = row ? R"(, "stroke": ")" + book + R"(", "renderers": [")" + book + R"(/Pic"],
        "texts": [")" + book + R"(/Label"], "textsPro": ["Room/Book/Notes/)" +
                                  name + "\"]"
                            : R"(, "renderers": [")" + book + R"(/Pic"])";
    // Feed and Hug are fixed; the others are never drawn, so the day's drawn list is the test's to set.
    const std::string kind =
        name == "Feed" || name == "Hug" ? R"(, "baseObjective": true)" : R"(, "unselectable": true)";
    // The action string is a key of the localisation tree: Feed_action leads to the text Feed the
    // baby. The indexed texts are Feed place at 0 and Feed thing at 1.
    return object(name, R"({"type": "TestObjective")" + kind + R"(, "actionString": ")" + name +
                            R"(_action", "text": ")" + text + R"(", "strings": [")" + name + R"( place", ")" + name +
                            R"( thing"])" + marks + "}");
  }
  // Without a stroke the row still has its bar, picture and texts, so nothing but the stroke is
  // missing.
  static std::string row(const std::string& name, bool withStroke = true) {
    std::string stroke = withStroke ? R"({"type": "FontStroke", "line": "Room/Book/)" + name + R"(/Bar"}, )" : "";
    return object(name, stroke + R"({"type": "RichText", "text": ")" + name + "\"}",
                  object("Bar", R"({"type": "MeshFilter", "mesh": "meshes/bar"}, {"type": "MeshRenderer"})") + ", " +
                      object("Pic", R"({"type": "MeshRenderer"})") + ", " +
                      object("Label", R"({"type": "TextMesh", "text": ")" + name + "\"}"));
  }

  // Loads the room and a localisation tree whose keys each give the text of one parameter.
  void load(const std::vector<Param>& params, const std::string& pageColors = "") {
    // The values go into one group, while the parameters are split between those under the Page
    // object and those beside it.
    std::string values = R"({"type": "InternationalizationGroup"})", page, loose;
    for (const char* name : {"Feed", "Hug", "Walk", "Play", "Bath"})
      values += ", " + value(std::string(name) + "_action", std::string(name) + " the baby");
    for (const Param& p : params) {
      // The path must name the place where the parameter ends up: tree/Page/feed when it is on the
      // page, tree/walk when it is not.
      values += ", " + value(p.key, "{0}",
                             R"(, "parameters": ["tree/)" + std::string(p.onPage ? "Page/" : "") + p.key + R"("])");
      (p.onPage ? page : loose) += ", " + object(p.key, p.component);
    }
    // The colours stand on the Page object itself, above the parameters that are to use them.
    // Without pageColors no such component exists and each parameter falls back on its own.
    std::string colors =
        pageColors.empty() ? "" : R"({"type": "InternationalizationObjectiveColors", )" + pageColors + "}";
    // Each entry was added with a comma and a space in front. The first entry inside Page must
    // lose them, while the loose ones follow the Page object and need theirs.
    writeResource("internationalization", tree(selector() + ", " + entry("English", "Texts"),
                                               language("English") + ", " + object("Texts", values) + ", " +
                                                   object("Page", colors, page.empty() ? "" : page.substr(2)) + loose));
    // A tree loaded earlier is dropped, so that the scene below takes the one just written.
    world().resources().remove("internationalization");
    writeResource("meshes/bar", R"({"kind": "mesh", "vertices": [[-0.5, 0, 0], [0.5, 0, 0], [0, 0.1, 0]],
        "triangles": [0, 2, 1]})");
    const std::string objectives = objective("Feed", "120 ml") + ", " + objective("Hug", "2:05") + ", " +
                                   objective("Walk", "3 km") + ", " + objective("Play", "twice") + ", " +
                                   objective("Bath", "warm", false);
    // The pool's order gives the index in the tests: Walk is 0, Play is 1 and Bath is 2, so 3 is
    // the first index outside it.
    const std::string pool = R"(["Room/Objectives/Walk", "Room/Objectives/Play", "Room/Objectives/Bath"])";
    const std::string book =
        row("Feed") + ", " + row("Hug") + ", " + row("Walk") + ", " + row("Play") + ", " + row("Bath", false) + ", " +
        object("Notes", "",
               object("Feed", R"({"type": "RichText"})") + ", " + object("Hug", R"({"type": "RichText"})") + ", " +
                   object("Walk", R"({"type": "RichText"})") + ", " + object("Play", R"({"type": "RichText"})"));
    // Reference 7 leads to the engine, 3 to the book, which holds no engine, and 8 to nothing. The
    // engine starts disabled, so that a test can see a text request start it.
    loadScene(rootScene(
        "Room", "",
        object("Refs", R"({"type": "Reference", "reference": 3, "referenced": "Room/Book"}, )"
                       R"({"type": "Reference", "reference": 7, "referenced": "Room/Objectives"}, )"
                       R"({"type": "Reference", "reference": 8})") +
            ", " +
            object("Objectives", R"({"type": "ObjectiveManager", "enabled": false, "dynamicObjectives": )" + pool + "}",
                   objectives) +
            ", " + object("Book", "", book)));
    steps(1);  // the root announces itself
    root_ = game::SwapScene::GetScene()->internationalization();
    ASSERT_NE(root_, nullptr);
  }

  // This hides the fixture's own text() and asks the loaded room's root in the current language.
  std::string text(const std::string& key) { return TextTest::text(root_, key); }
  // The result is null once the engine's object is gone. The function may share its name with the
  // namespace, because a name in front of :: is looked up only among namespaces and types.
  game::ObjectiveManager* engine() {
    engine::Object* o = world().find("Room/Objectives");
    return o ? o->getComponent<game::ObjectiveManager>() : nullptr;
  }
  // The path is followed without a check, so the objective must exist, and the pointer must not be
  // used after its object is destroyed.
  TestObjective* goal(const std::string& name) {
    return world().find("Room/Objectives/" + name)->getComponent<TestObjective>();
  }
  // All four states are written at each call, so nothing is left over from the case before.
  // Leaving out inactive sets it to false.
  void setState(const std::string& name, bool done, bool failed, bool current, bool inactive = false) {
    TestObjective* o = goal(name);
    o->isDone = done;
    o->isFailed = failed;
    o->isCurrent = current;
    o->isInactive = inactive;
  }

  // What the book shows for one objective's row.
  struct Marks {
    bool strokeOn = false, barOn = false;
    Color bar, picture, label, underStroke, note;
  };
  // The row needs a stroke: Bath has none, which is why its picture is read directly in the test
  // that uses it. The marks are read as they stand, so the text that paints them has to be asked
  // for first.
  Marks marks(const std::string& name) {
    const std::string book = "Room/Book/" + name;
    Marks m;
    auto* stroke = world().find(book)->getComponent<game::FontStroke>();
    auto* bar = world().find(book + "/Bar")->getComponent<engine::Renderer>();
    m.strokeOn = stroke->enabled();
    m.barOn = bar->enabled();
    m.bar = bar->material()->color();
    m.picture = world().find(book + "/Pic")->getComponent<engine::Renderer>()->material()->color();
    m.label = world().find(book + "/Label")->getComponent<engine::TextMesh>()->color;
    m.underStroke = world().find(book)->getComponent<engine::RichText>()->color;
    m.note = world().find("Room/Book/Notes/" + name)->getComponent<engine::RichText>()->color;
    return m;
  }

  // The type is the part of the class name after the common beginning. The fields are put straight
  // behind the reference number, so they must be empty or begin with a comma.
  static std::string kind(const std::string& type, const std::string& fields, int reference = 7) {
    return R"({"type": "InternationalizationStringParameter)" + type + R"(", "managerReference": )" +
           std::to_string(reference) + fields + "}";
  }
  // Five colours that can be told apart: blue, green and red for the bar when the objective is
  // open, done or failed, and grey and black for the texts before and after it has begun. The
  // leading comma lets them follow another field.
  static constexpr const char* kOwnColors = R"(, "normalColor": [0, 0, 1], "endedColor": [0, 1, 0],
      "failedColor": [1, 0, 0], "earlyColorText": [0.5, 0.5, 0.5], "normalColorText": [0, 0, 0])";

  game::InternationalizationBase* root_ = nullptr;
};

// The value and string kinds find their objective by objectiveName or by dynamic, an index into
// the engine's pool. A string kind without stringIndex gives the fixed text, and with it the
// indexed one.
TEST_F(ObjectiveParameters, valueAndStringKindsShowTheObjectivesTextsByNameAndByPoolIndex) {
  const std::vector<Param> params = {
      {"value", kind("FromObjectiveValue", R"(, "objectiveName": "Hug")")},
      {"valuePool", kind("FromObjectiveValue", R"(, "dynamic": 1)")},
      {"valueOutOfPool", kind("FromObjectiveValue", R"(, "dynamic": 3)")},
      {"valueUnknown", kind("FromObjectiveValue", R"(, "objectiveName": "Sing")")},
      {"string", kind("FromObjectiveString", R"(, "objectiveName": "Feed")")},
      {"stringPlace", kind("FromObjectiveString", R"(, "objectiveName": "Feed", "stringIndex": 0)")},
      {"stringPoolThing", kind("FromObjectiveString", R"(, "dynamic": 0, "stringIndex": 1)")},
      {"stringPastEnd", kind("FromObjectiveString", R"(, "objectiveName": "Feed", "stringIndex": 5)")},
  };
  load(params);
  // Checked before any text is asked for, since the first request changes it.
  ASSERT_FALSE(engine()->initialized());
  const std::map<std::string, std::string> expected = {
      {"value", "2:05"},
      {"valuePool", "twice"},
      {"valueOutOfPool", ""},
      {"valueUnknown", ""},
      {"string", "120 ml"},
      {"stringPlace", "Feed place"},
      {"stringPoolThing", "Walk thing"},
      {"stringPastEnd", ""},
  };
  for (const auto& [key, shown] : expected) EXPECT_EQ(text(key), shown) << key;
  EXPECT_TRUE(engine()->initialized());  // the first text request started the engine

  // Read at every request; a pool entry, once found, is kept.
  goal("Hug")->text = "1:59";
  // Entry 1 of the pool is now Walk, whose text is 3 km. The answer below stays at twice, because
  // the parameter holds on to Play, which it found first.
  std::swap(engine()->dynamicObjectives[0], engine()->dynamicObjectives[1]);
  EXPECT_EQ(text("value"), "1:59");
  EXPECT_EQ(text("valuePool"), "twice");
}

TEST_F(ObjectiveParameters, theActionTextPaintsTheRowByTheObjectivesState) {
  load({{"feed", R"({"type": "InternationalizationStringParameterFromObjective", "managerReference": 7,
                     "objectiveName": "Feed")" +
                     std::string(kOwnColors) + "}"}});
  // The cases show the order of the states. Inactive comes before both done and failed and looks
  // like not begun. Done comes before failed, so an objective that is both gets the green bar. The
  // texts turn black as soon as an active objective is current, done or failed.
  struct Case {
    const char* what;
    bool done, failed, current, inactive;
    bool strokeOn;
    Color bar, textColor;
  } cases[] = {
      {"not begun", false, false, false, false, false, kBlue, kGrey},
      {"current", false, false, true, false, false, kBlue, kBlack},
      {"done", true, false, true, false, true, kGreen, kBlack},
      {"failed", false, true, false, false, true, kRed, kBlack},
      {"done and failed", true, true, false, false, true, kGreen, kBlack},
      {"done while inactive", true, false, false, true, false, kBlue, kGrey},
      {"failed while inactive", false, true, true, true, false, kBlue, kGrey},
  };
  // The cases share one row, so the stroke must also go off again: done and failed leaves it on,
  // and the inactive case after it expects it off.
  for (const Case& c : cases) {
    setState("Feed", c.done, c.failed, c.current, c.inactive);
    // Asking for the text is what paints the row, so this line has to come before the marks are
    // read.
    EXPECT_EQ(text("feed"), "Feed the baby") << c.what;
    const Marks m = marks("Feed");
    EXPECT_EQ(m.strokeOn, c.strokeOn) << c.what;
    // The bar is switched on and off together with its stroke.
    EXPECT_EQ(m.barOn, c.strokeOn) << c.what;
    EXPECT_EQ(m.bar, c.bar) << c.what;
    for (Color painted : {m.picture, m.label, m.underStroke, m.note}) EXPECT_EQ(painted, c.textColor) << c.what;
  }
  // Another row is left alone.
  EXPECT_EQ(marks("Hug").picture, kWhite);
}

TEST_F(ObjectiveParameters, thePagesColoursServeEveryActionTextUnlessItKeepsItsOwn) {
  const std::string action = R"({"type": "InternationalizationStringParameterFromObjective", "managerReference": 7)";
  // Feed sets no colours and takes the page's yellow and blue. Hug is on the page too, but
  // overrideColors makes it keep its own. Walk is placed beside the page, where there is nothing
  // to take colours from.
  load({{"feed", action + R"(, "objectiveName": "Feed"})"},
        {"hug", action + R"(, "objectiveName": "Hug", "overrideColors": true)" + std::string(kOwnColors) + "}"},
        {"walk", action + R"(, "objectiveName": "Walk", "endedColor": [0, 1, 0]})", false}},
       R"("endedColor": [1, 1, 0], "normalColorText": [0, 0, 1])");
  // All three are done and current, so differences between the rows come from the colours alone.
  for (const char* name : {"Feed", "Hug", "Walk"}) setState(name, true, false, true);
  EXPECT_EQ(text("feed"), "Feed the baby");
  EXPECT_EQ(marks("Feed").bar, kYellow);
  EXPECT_EQ(marks("Feed").label, kBlue);
  EXPECT_EQ(text("hug"), "Hug the baby");
  EXPECT_EQ(marks("Hug").bar, kGreen);
  EXPECT_EQ(marks("Hug").label, kBlack);
  EXPECT_EQ(text("walk"), "Walk the baby");  // no page above it: its own colours
  EXPECT_EQ(marks("Walk").bar, kGreen);
  // Walk gives only endedColor, so this black is the text colour a parameter has when none is set.
  EXPECT_EQ(marks("Walk").label, kBlack);
}

TEST_F(ObjectiveParameters, theActionTextFollowsTheDaysDrawAndTheShownObjective) {
  const std::string action = R"({"type": "InternationalizationStringParameterFromObjective", "managerReference": 7)";
  // For an action text dynamic is an index into the day's drawn list, not into the pool: entry 1
  // of the pool is Play, but the list set below makes it Walk.
  load({{"second", action + R"(, "dynamic": 1)" + std::string(kOwnColors) + "}"},
        {"feed", action + R"(, "objectiveName": "Feed"})"},
        {"bath", action + R"(, "objectiveName": "Bath"})"}});
  game::ObjectiveManager* manager = engine();
  // This request also starts the engine, and the drawn list stays empty because none of the pool's
  // objectives can be selected.
  EXPECT_EQ(text("second"), "");  // nothing drawn yet
  manager->currentDynamicObjectives = {goal("Hug"), goal("Walk")};
  setState("Walk", true, false, true);
  // Play is given the same state as Walk, so the text depends only on the list and not on the
  // states.
  setState("Play", true, false, true);
  EXPECT_EQ(text("second"), "Walk the baby");
  EXPECT_EQ(marks("Walk").bar, kGreen);
  EXPECT_EQ(marks("Walk").note, kBlack);
  EXPECT_TRUE(marks("Walk").barOn);

  // A new day's draw replaces the list while the room stays: the text and the marks follow the new entry.
  manager->currentDynamicObjectives = {goal("Walk"), goal("Play")};
  // Walk is put back to not begun. If it were still painted, its bar would turn blue, so the green
  // below shows that it was left alone.
  setState("Walk", false, false, false);
  EXPECT_EQ(text("second"), "Play the baby");
  EXPECT_TRUE(marks("Play").strokeOn);
  EXPECT_EQ(marks("Play").underStroke, kBlack);
  EXPECT_EQ(marks("Walk").bar, kGreen);  // yesterday's row is no longer painted
  manager->currentDynamicObjectives = {goal("Walk")};
  // The list now has one entry, so index 1 lies outside it and the text is empty.
  EXPECT_EQ(text("second"), "");

  // A random objective shows the texts of the member it drew; the marks stay its own.
  goal("Feed")->shown = goal("Hug");
  // Feed is current and Hug has no state set, so black on Feed and white on Hug show whose row was
  // painted and by whose state.
  setState("Feed", false, false, true);
  EXPECT_EQ(text("feed"), "Hug the baby");
  EXPECT_EQ(marks("Feed").label, kBlack);
  EXPECT_EQ(marks("Hug").label, kWhite);

  // Without a stroke only the text is given.
  setState("Bath", true, false, true);
  EXPECT_EQ(text("bath"), "Bath the baby");
  // Bath lists this picture among its renderers and is done, yet without a stroke the picture is
  // not painted either.
  EXPECT_EQ(world().find("Room/Book/Bath/Pic")->getComponent<engine::Renderer>()->material()->color(), kWhite);
}

// The number counts the listed objectives that are done. The marks belong to the last listed one
// and follow the whole list: the stroke needs all of them done or all of them failed, and the
// texts turn grey once every one has begun, where an action text would turn black.
TEST_F(ObjectiveParameters, theDoneCountPaintsTheLastListedObjectiveTheOtherWayRound) {
  load({{"count",
         kind("FromObjectiveNumeric", R"(, "objectiveNames": ["Feed", "Hug", "Walk"])" + std::string(kOwnColors))},
        {"countMissingLast",
         kind("FromObjectiveNumeric", R"(, "objectiveNames": ["Feed", "Hug", "Sing"])" + std::string(kOwnColors))}});
  // Inactive is left out here, so setState() keeps it false for all three.
  struct State {
    bool done, failed, current;
  };
  // The failed state is not current, so the case with three failures shows that a failed objective
  // counts as begun.
  const State kOpen{false, false, false}, kCurrent{false, false, true}, kDone{true, false, true},
      kFailed{false, true, false};
  struct Case {
    const char* what;
    State feed, hug, walk;
    const char* count;
    bool strokeOn;
    Color bar, textColor;
  } cases[] = {
      {"one done, two current", kDone, kCurrent, kCurrent, "1", false, kBlue, kGrey},
      {"all done", kDone, kDone, kDone, "3", true, kGreen, kGrey},
      {"all failed", kFailed, kFailed, kFailed, "0", true, kRed, kGrey},
      {"done and failed", kDone, kFailed, kDone, "2", false, kBlue, kGrey},
      {"one not begun", kDone, kOpen, kCurrent, "1", false, kBlue, kBlack},
      {"none begun", kOpen, kOpen, kOpen, "0", false, kBlue, kBlack},
  };
  for (const Case& c : cases) {
    setState("Feed", c.feed.done, c.feed.failed, c.feed.current);
    setState("Hug", c.hug.done, c.hug.failed, c.hug.current);
    setState("Walk", c.walk.done, c.walk.failed, c.walk.current);
    // This request must come first, because it both counts and paints.
    EXPECT_EQ(text("count"), c.count) << c.what;
    const Marks m = marks("Walk");
    EXPECT_EQ(m.strokeOn, c.strokeOn) << c.what;
    EXPECT_EQ(m.bar, c.bar) << c.what;
    EXPECT_EQ(m.picture, c.textColor) << c.what;
    EXPECT_EQ(m.label, c.textColor) << c.what;
    EXPECT_EQ(m.underStroke, kWhite) << c.what;  // advanced texts are not painted by a count
    EXPECT_EQ(m.note, kWhite) << c.what;
  }
  // Feed and Hug are in the list too, but being counted does not paint a row.
  EXPECT_EQ(marks("Feed").picture, kWhite);
  EXPECT_EQ(marks("Hug").picture, kWhite);

  // A last name the engine does not hold counts for nothing and nothing is painted.
  setState("Feed", true, false, true);
  setState("Hug", true, false, true);
  // The two done objectives still count although the third name is unknown. The marks do not move
  // to the last name that was found.
  EXPECT_EQ(text("countMissingLast"), "2");
  EXPECT_EQ(marks("Feed").picture, kWhite);
  EXPECT_EQ(marks("Hug").picture, kWhite);
}

// Whatever is missing on the way from the reference to the objective, a text is still given: empty
// for the text kinds and 0 for a count.
TEST_F(ObjectiveParameters, withoutAnEngineOrItsObjectivesTheTextsAreEmptyAndNothingIsPainted) {
  const std::string action = R"({"type": "InternationalizationStringParameterFromObjective", "managerReference": )";
  // The references fail in three ways: 9 is not in the room, 3 leads to an object without an
  // engine, and 8 has nothing to lead to. In countNoNames the engine is there but the list of
  // names is empty.
  load({{"noReference", kind("FromObjectiveValue", R"(, "objectiveName": "Hug")", 9)},
        {"noEngineThere", kind("FromObjectiveString", R"(, "objectiveName": "Hug")", 3)},
        {"nothingReferenced", action + R"(8, "objectiveName": "Feed"})"},
        {"countNoEngine", kind("FromObjectiveNumeric", R"(, "objectiveNames": ["Feed"])", 9)},
        {"countNoNames", kind("FromObjectiveNumeric", "")},
        {"feed", action + R"(7, "objectiveName": "Feed"})"},
        {"hug", kind("FromObjectiveValue", R"(, "objectiveName": "Hug")")}});
  // Feed is done, so its picture would change colour if one of the failing parameters painted it.
  setState("Feed", true, false, true);
  const std::map<std::string, std::string> expected = {{"noReference", ""},
                                                       {"noEngineThere", ""},
                                                       {"nothingReferenced", ""},
                                                       {"countNoEngine", "0"},
                                                       {"countNoNames", "0"}};
  for (const auto& [key, shown] : expected) EXPECT_EQ(text(key), shown) << key;
  // The feed parameter has not been asked for yet, so the row must still be unpainted here.
  EXPECT_EQ(marks("Feed").picture, kWhite);

  // An objective, then the engine itself, destroyed while the texts are shown.
  EXPECT_EQ(text("hug"), "2:05");
  // Hug's text was shown just before, so the parameter has already found its objective and must
  // notice that it is gone. No step runs in between.
  world().destroy(&goal("Hug")->object());
  EXPECT_EQ(text("hug"), "");
  // The engine still stands, so losing one objective does not disturb the others.
  EXPECT_EQ(text("feed"), "Feed the baby");
  // The remaining objectives are children of this object and go with the engine, so both texts
  // must end up empty.
  world().destroy(world().find("Room/Objectives"));
  steps(1);
  EXPECT_EQ(text("feed"), "");
  EXPECT_EQ(text("hug"), "");
  // Missing references, engines and objectives are ordinary cases here and must not be logged as
  // errors.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace
