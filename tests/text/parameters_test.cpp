// Text parameters filled from the save records, named parameters and the affection index.
#include "care/objective_manager.h"
#include "engine/ui/text/markup.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/objects_data.h"
#include "text/internationalization_record_parameters.h"
#include "text_fixture.h"

namespace {

using namespace texttest;

// Each test builds a small translation tree in which looking up a key gives the text of one
// parameter, then changes the save records and looks the key up again.
class TextParameters : public TextTest {
 protected:
  struct Param {
    std::string key;        // the value "{0}" holding the parameter
    std::string component;  // the parameter's JSON
  };
  // A tree whose keys each give the text of one parameter; the scene root announced to it.
  game::InternationalizationBase* treeOf(const std::vector<Param>& params, const std::string& extraValues = "") {
    std::string values = R"({"type": "InternationalizationGroup"})", objects;
    for (const Param& p : params) {
      // The value's text is just "{0}", so the looked-up string is the parameter's output with
      // nothing around it. The reference "tree/" plus the key finds the object added below under
      // the same name.
      values += ", " + value(p.key, "{0}", R"(, "parameters": ["tree/)" + p.key + R"("])");
      objects += ", " + object(p.key, p.component);
    }
    // The parameter objects stand beside "Texts", not within it. extraValues lands inside the
    // component list of "Texts" and so has to begin with a comma.
    game::InternationalizationBase* root =
        service(tree(selector() + ", " + entry("English", "Texts"),
                     language("English") + ", " + object("Texts", values + extraValues) + objects));
    // FromData parameters learn of the scene through this announcement; one that has not heard it
    // gives DEFAULT.
    steps(1);  // the root announces itself
    return root;
  }
  // The type is the ending of the class name: "FromBaby" makes
  // InternationalizationStringParameterFromBaby. Further fields begin with a comma.
  static std::string kind(const std::string& type, const std::string& fields = "") {
    return R"({"type": "InternationalizationStringParameter)" + type + "\"" + fields + "}";
  }
};

// Besides the normal values the table covers three ways to fail: an entry the kind does not know,
// a section that does not exist, and a section whose record has another class. "otherStatus" has a
// fallback of its own, STATUS, where the others give DEFAULT.
TEST_F(TextParameters, recordKindsShowTheirRecordsValuesAndDefaultWithoutTheRecord) {
  const std::vector<Param> params = {
      {"name", kind("FromBaby", R"(, "entry": 0)")},
      {"lastName", kind("FromBaby", R"(, "entry": 1)")},
      {"parentName", kind("FromBaby", R"(, "entry": 2)")},
      {"weight", kind("FromBaby", R"(, "entry": 3)")},
      {"sex", kind("FromBabySex", R"(, "maleString": "son", "femaleString": "daughter")")},
      {"happy", kind("FromBabyStatus", R"(, "entry": 0)")},
      {"parent", kind("FromBabyStatus", R"(, "entry": 1)")},
      {"otherStatus", kind("FromBabyStatus", R"(, "entry": 7)")},
      {"coins", kind("FromObjectsData")},
      {"otherObjects", kind("FromObjectsData", R"(, "entry": 3)")},
      {"day", kind("FromObjectiveData")},
      {"dataBaby", kind("FromData", R"(, "propertyName": "baby")")},
      {"dataStatus", kind("FromData", R"(, "propertyName": "babyStatus")")},
      {"dataGame", kind("FromData", R"(, "propertyName": "game")")},
      {"noSection", kind("FromBaby", R"(, "babyDataString": "missing")")},
      {"wrongClass", kind("FromBabySex", R"(, "babyDataString": "babyStatus")")},
      {"noDataSection", kind("FromData", R"(, "propertyName": "missing")")},
      {"object", kind("FromObject", R"(, "obj": "tree/name")")},
  };
  game::InternationalizationBase* root = treeOf(params);
  ASSERT_NE(root, nullptr);
  // The records are filled after the tree is built, so the values below can only come from reading
  // them at lookup.
  auto* baby = record<game::BabyData>("baby");
  baby->name = "Mia";
  baby->lastName = "Rossi";
  baby->parentName = "Anna";
  baby->weight = 3.46f;
  baby->male = false;
  auto* status = record<game::BabyStatusData>("babyStatus");
  status->happyPoints = 30;
  status->parentPoints = 70;
  status->extraDays = 2;
  // Moves the creation ten days back, which "dataStatus" shows as 10; the two extra days are not
  // part of it. The LL suffix makes the product of days and seconds 64 bits wide before it is
  // multiplied by the ticks.
  status->creationTime = status->creationTime.addTicks(-10 * 86400LL * engine::TimeSpan::kTicksPerSecond);
  auto* objects = record<game::ObjectsData>("objects");
  objects->winCoins = 50;
  objects->usedCoins = 20;
  // Four days back means that four game days have passed.
  record<game::ObjectiveManager::ObjectiveData>("objectives")->changeDays(-4);

  // Weight is rounded to one decimal, 3.46 to 3.5. The coins are won plus bought minus used; the
  // bought ones are read from the record, so the test does not depend on their starting value.
  // "object" passes on what the parameter at "tree/name" gives.
  const std::map<std::string, std::string> expected = {
      {"name", "Mia"},
      {"lastName", "Rossi"},
      {"parentName", "Anna"},
      {"weight", "3.5"},
      {"sex", "daughter"},
      {"happy", "30"},
      {"parent", "70"},
      {"otherStatus", "STATUS"},
      {"coins", std::to_string(50 + objects->buyedCoins - 20)},
      {"otherObjects", "DEFAULT"},
      {"day", "6"},  // four game days and two extra days
      {"dataBaby", "Mia"},
      {"dataStatus", "10"},
      {"dataGame", "GameData"},
      {"noSection", "DEFAULT"},
      {"wrongClass", "DEFAULT"},
      {"noDataSection", "DEFAULT"},
      {"object", "Mia"},
  };
  // The binding named text hides the fixture's function of that name, hence the qualified call.
  for (const auto& [key, text] : expected) EXPECT_EQ(TextTest::text(root, key), text) << key;
  // Read at every lookup.
  baby->name = "Leo";
  baby->male = true;
  EXPECT_EQ(TextTest::text(root, "name"), "Leo");
  EXPECT_EQ(TextTest::text(root, "sex"), "son");
}

// A name typed by the player may look like markup. It must reach the screen character for
// character, which is checked by parsing the looked-up text as the display would.
TEST_F(TextParameters, typedNamesFillTheTextAsTypedAndStayAsTypedInTheRecord) {
  game::InternationalizationBase* root = treeOf({{"name", kind("FromBaby", R"(, "entry": 0)")},
                                                 {"lastName", kind("FromBaby", R"(, "entry": 1)")},
                                                 {"parentName", kind("FromBaby", R"(, "entry": 2)")},
                                                 {"dataBaby", kind("FromData", R"(, "propertyName": "baby")")}});
  ASSERT_NE(root, nullptr);
  auto* baby = record<game::BabyData>("baby");
  // Three different traps: a tag left open, a closing noparse that would end a simple literal
  // wrapper and let the colour through, and a sprite that would replace characters.
  baby->name = "<b>Mia";
  baby->lastName = "</noparse><color=red>R";
  baby->parentName = "A<sprite=1>";
  const std::map<std::string, std::string> typed = {
      {"name", baby->name}, {"lastName", baby->lastName}, {"parentName", baby->parentName}, {"dataBaby", baby->name}};
  for (const auto& [key, name] : typed) {
    const auto shown = engine::parseMarkup(TextTest::text(root, key), true);
    std::string characters;
    for (const engine::TextElement& e : shown) {
      EXPECT_EQ(e.kind, engine::ElementKind::Character) << key;
      EXPECT_FALSE(e.bold || e.color) << key;
      // Narrowing the code point to a char works because the names here are plain ASCII.
      characters += static_cast<char>(e.codePoint);
    }
    EXPECT_EQ(characters, name) << key;
  }
  // The name is made literal on the way out; writing that form back would corrupt the record.
  EXPECT_EQ(baby->name, "<b>Mia");
}

TEST_F(TextParameters, theStaticCopyNeverHearsOfTheSceneSoSectionTextsDefault) {
  game::InternationalizationBase* root =
      treeOf({{"dataBaby", kind("FromData", R"(, "propertyName": "baby")")}, {"name", kind("FromBaby")}});
  ASSERT_NE(root, nullptr);
  record<game::BabyData>("baby")->name = "Mia";
  // The tree in the scene has heard the announcement, so the same key that gives Mia here gives
  // DEFAULT through the static copy.
  EXPECT_EQ(text(root, "dataBaby"), "Mia");
  EXPECT_EQ(game::Internationalize::TranslatedString("dataBaby"), "DEFAULT");
  EXPECT_EQ(game::Internationalize::TranslatedString("name"), "Mia");  // binds the current root itself
}

// The values live in one table keyed by parameter name, apart from the components that show them.
// A component's defaultValue stands in while its name has no value.
TEST_F(TextParameters, namedParametersKeepTheLastValueForTheWholeRun) {
  const std::string named = R"({"type": "InternationalizationNamedParameter", "parameterName": )";
  game::InternationalizationBase* root = treeOf({{"price", named + R"("price"})"},
                                                 {"unset", named + R"("never", "defaultValue": "n/a"})"},
                                                 {"word", named + R"("word", "getFromInternationalization": true})"}},
                                                ", " + value("word_key", "translated word"));
  ASSERT_NE(root, nullptr);
  // Holds only while nothing has set "price" earlier in the run.
  EXPECT_EQ(game::InternationalizationNamedParameter::getValue("price"), "DEFAULT");
  game::InternationalizationNamedParameter::setupValue("price", "10");
  game::InternationalizationNamedParameter::setupValue("price", "12");
  game::InternationalizationNamedParameter::setupValue("word", "word_key");
  EXPECT_EQ(text(root, "price"), "12");
  EXPECT_EQ(text(root, "unset"), "n/a");
  // With getFromInternationalization the stored value is itself a key: "word_key" is looked up in
  // the tree and its translation shown.
  EXPECT_EQ(text(root, "word"), "translated word");
  // Set through a component under its own name; a scene change keeps the table.
  auto* price = root->object().findByName("price")->getComponent<game::InternationalizationNamedParameter>();
  price->setupValue(std::string("15"));
  loadScene(rootScene("Other"));
  // Read through the static call, since the component belonged to the scene just replaced.
  EXPECT_EQ(game::InternationalizationNamedParameter::getValue("price"), "15");
}

// The points are divided by the days and the first limit above the result picks the string at its
// index. Past the last limit the final string applies, so there is one string more than there are
// limits. With no days the unknown string is given and nothing is divided.
TEST_F(TextParameters, theAffectionIndexPicksTheKeyOfThePointsPerDay) {
  game::InternationalizationAffectionIndex index;
  index.unknownString = "unknown";
  index.baseStrings = {"low", "fair", "good", "great"};
  index.values = {10, 25, 50};
  struct Case {
    int days, points;
    const char* key;
  } cases[] = {{4, 100, "good"},  // 25 is not below 25
               {1, 100, "great"}, {0, 100, "unknown"}, {0, 0, "unknown"}, {10, 99, "low"}, {4, 99, "fair"}};
  // 100 / 4 = 25 is not below 10 or 25 but is below 50: index 2, "good". 99 / 4 = 24.75 is below
  // 25: "fair". 100 / 1 passes every limit: "great".
  for (const Case& c : cases) EXPECT_EQ(index.key(c.days, c.points), c.key) << c.days << " " << c.points;

  game::InternationalizationBase* root =
      treeOf({{"affection", R"({"type": "InternationalizationAffectionIndex", "unknownString": "unknown",
                  "baseStrings": ["low", "fair", "good", "great"], "values": [10, 25, 50]})"}},
             ", " + value("good", "a good parent") + ", " + value("unknown", "too early to say"));
  ASSERT_NE(root, nullptr);
  // No game day has passed yet, so the key is "unknown", which is then translated like any other.
  EXPECT_EQ(text(root, "affection"), "too early to say");
  auto* status = record<game::BabyStatusData>("babyStatus");
  // Both kinds of points count: 30 + 70 = 100 over four days gives 25 and so "good".
  status->happyPoints = 30;
  status->parentPoints = 70;
  record<game::ObjectiveManager::ObjectiveData>("objectives")->changeDays(-4);
  EXPECT_EQ(text(root, "affection"), "a good parent");
}

}  // namespace
