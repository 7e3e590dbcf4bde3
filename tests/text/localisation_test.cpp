// The localisation tree below its root: groups, nodes, values and phrases, and how a lookup walks them.
#include "text/internationalization_group.h"
#include "text/internationalization_value.h"
#include "text/language_entry.h"
#include "text_fixture.h"

namespace {

using namespace texttest;

// Fixture for the parts of the tree below the root. Tests that need only a group or a node use
// instantiate(), and those whose lookups start at the root use service().
class LocalisationTree : public TextTest {
 protected:
  // The first node of the template `json` (not a scene service).
  game::InternationalizationBase* instantiate(const std::string& json) {
    // The template is stored under the name tree, which is why the paths inside the JSON, such as
    // tree/A for a parameter, begin with that word.
    writeResource("tree", json);
    engine::Object* o = world().instantiate("tree");
    // Null comes back both when the template gives no object and when its top object holds no
    // localisation component.
    return o ? o->getComponent<game::InternationalizationBase>() : nullptr;
  }
  // Returns the loaded material itself, so a test can compare a font answer with it by pointer.
  std::shared_ptr<engine::Material> material(const std::string& name) {
    writeResource(name, R"({"kind": "material"})");
    return world().resources().load<engine::Material>(name);
  }
};

// A leaf that matches gives the text. Without a match there is no text, yet a font can still come
// from the first leaf that carries the key.
TEST_F(LocalisationTree, aGroupAnswersByFirstMatchingLeafElseByItsFirstLeaf) {
  auto fontA = material("fontA");
  material("fontB");
  // Phrases whose base node does not answer never match.
  const std::string phrase =
      R"({"type": "LanguagePhrase", "propertyName": "odd", "baseString": "tree/Empty", "font": )";
  // Both phrases share the key odd and rest on an empty group, so neither can match. They differ
  // only in their font, which tells the first from the second.
  auto* group =
      instantiate(tree(R"({"type": "InternationalizationGroup"}, )" + value("hello", "first") + ", " +
                           value("hello", "second") + ", " + phrase + R"("fontA"}, )" + phrase + R"("fontB"})",
                       object("Empty", R"({"type": "InternationalizationGroup"})")));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(text(group, "hello"), "first");

  EXPECT_FALSE(group->match("odd", nullptr, nullptr));
  EXPECT_EQ(text(group, "odd"), "<none>");
  EXPECT_EQ(group->getFont("odd", nullptr, nullptr), fontA);
  game::InternationalizationBase::Parameters odd = group->genericParameters("odd", nullptr, nullptr);
  EXPECT_FALSE(odd.match);
  // The record names the component that answered even though nothing matched, so the font can be
  // asked from it directly.
  EXPECT_EQ(odd.internationalizationComponent->getFont("", nullptr, nullptr), fontA);  // the first phrase's answer

  // For a key that no leaf carries the group names itself as the component, and there is neither a
  // value nor a font.
  game::InternationalizationBase::Parameters missing = group->genericParameters("missing", nullptr, nullptr);
  EXPECT_FALSE(missing.match);
  EXPECT_FALSE(missing.value);
  EXPECT_EQ(missing.internationalizationComponent.get(), group);
  EXPECT_EQ(group->getFont("missing", nullptr, nullptr), nullptr);
}

// One text stands on the node, one on its child and one on its grandchild. Only the child's is
// found, since the index takes neither the node's own leaves nor deeper ones.
TEST_F(LocalisationTree, aNodeIndexesTheLeavesOfItsDirectChildrenOnlyAndNeverAgain) {
  auto* node = instantiate(
      tree(R"({"type": "InternationalizationNode"}, )" + value("own", "on the node"),
           object("Child", value("child", "on a child"), object("Grandchild", value("deep", "on a grandchild")))));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(text(node, "child"), "on a child");
  EXPECT_EQ(text(node, "deep"), "<none>");
  EXPECT_EQ(text(node, "own"), "<none>");
  // A leaf added after the first lookup is not seen.
  engine::Object* child = node->object().findByName("Child");
  // The new leaf sits on Child, whose leaves are indexed, so the only reason it stays unseen is
  // that the lookups above have already built the index.
  auto* late = child->addComponent<game::InternationalizationValue>();
  late->propertyName = "late";
  late->propertyValue = "too late";
  EXPECT_EQ(text(node, "late"), "<none>");
}

// Parameters are filled in when a text is asked for, not when the tree is built, so one tree can
// give several texts for one key.
TEST_F(LocalisationTree, valuesAreFormattedWithTheirParametersAtEveryLookup) {
  const std::string params = R"(, "parameters": ["tree/A", "tree/B"])";
  const auto kind = [](const std::string& name) {
    return R"({"type": "InternationalizationNamedParameter", "parameterName": ")" + name + "\"}";
  };
  // A width pads on the left and a negative width on the right: with 3 and 5, {0,4} gives three
  // spaces and 3, and {1,-3} gives 5 and two spaces. Doubled braces become single ones, so {{{0}}}
  // gives {3}, but a value without parameters is not formatted at all and keeps both braces.
  auto* group = instantiate(tree(R"({"type": "InternationalizationGroup"}, )" + value("ratio", "{0} / {1}", params) +
                                     ", " + value("aligned", "[{0,4}|{1,-3}]", params) + ", " +
                                     value("braces", "{{{0}}}", params) + ", " + value("plain", "{{0}} stays"),
                                 object("A", kind("a")) + ", " + object("B", kind("b"))));
  ASSERT_NE(group, nullptr);
  // Values are set by parameter name through a static call, so the test needs no pointer to the
  // parameter objects in the tree.
  game::InternationalizationNamedParameter::setupValue("a", "3");
  game::InternationalizationNamedParameter::setupValue("b", "5");
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {{"ratio", "3 / 5"}, {"aligned", "[   3|5  ]"}, {"braces", "{3}"}, {"plain", "{{0}} stays"}};
  for (const Case& c : cases) EXPECT_EQ(text(group, c.key), c.expected) << c.key;
  // Only b changes and the tree is not rebuilt, so the new text shows that the earlier one was not
  // kept.
  game::InternationalizationNamedParameter::setupValue("b", "8");
  EXPECT_EQ(text(group, "ratio"), "3 / 8");
}

// A value is treated as a number only when it is written in a number's plain form. N0 turns
// -1234.5 into -1 235, rounding the half away from zero, and N2 turns it into -1 234.50. By
// contrast 3.50 stays 3.50 even under N0, because of its trailing zero.
TEST_F(LocalisationTree, parameterNumbersAreGroupedWithASpaceAndOtherTextsStayAsTheyStand) {
  const auto kind = [](const std::string& name) {
    return R"({"type": "InternationalizationNamedParameter", "parameterName": ")" + name + "\"}";
  };
  const std::string one = R"(, "parameters": ["tree/A"])";
  auto* group = instantiate(tree(R"({"type": "InternationalizationGroup"}, )" + value("grouped", "{0:N0}", one) + ", " +
                                     value("decimals", "{0:N2}", one) + ", " + value("plain", "[{0,7}]", one),
                                 object("A", kind("n"))));
  ASSERT_NE(group, nullptr);
  struct Case {
    const char* value;
    const char* grouped;
    const char* decimals;
    // The width of 7 pads plain numbers and other texts alike: 12345 gets two spaces, while
    // -1234.5 and DEFAULT already fill it.
    const char* plain;
  } cases[] = {
      {"12345", "12 345", "12 345.00", "[  12345]"},
      {"-1234.5", "-1 235", "-1 234.50", "[-1234.5]"},
      {"999", "999", "999.00", "[    999]"},
      // Texts that are not a number's plain form are filled in as they stand.
      {"1,234", "1,234", "1,234", "[  1,234]"},
      {"007", "007", "007", "[    007]"},
      {"3.50", "3.50", "3.50", "[   3.50]"},
      {"DEFAULT", "DEFAULT", "DEFAULT", "[DEFAULT]"},
  };
  for (const Case& c : cases) {
    game::InternationalizationNamedParameter::setupValue("n", c.value);
    EXPECT_EQ(text(group, "grouped"), c.grouped) << c.value;
    EXPECT_EQ(text(group, "decimals"), c.decimals) << c.value;
    EXPECT_EQ(text(group, "plain"), c.plain) << c.value;
  }
}

TEST_F(LocalisationTree, aValueLookedUpAgainAnswersWithTheTextOfItsFormattedKey) {
  const std::string again = R"(, "getFromInternationalization": true, "parameters": ["tree/Which"])";
  // The second lookup of a value starts from the tree's root, so this test needs a running service
  // and not just a group.
  auto* root = service(
      tree(selector("") + ", " + entry("English", "Texts"),
           language("English") + ", " +
               object("Texts", R"({"type": "InternationalizationGroup"}, )" + value("pick", "target_{0}", again) +
                                   ", " + value("target_one", "the first target") + ", " +
                                   value("loop", "loop", R"(, "getFromInternationalization": true)")) +
               ", " + object("Which", R"({"type": "InternationalizationNamedParameter", "parameterName": "which"})")));
  ASSERT_NE(root, nullptr);
  game::InternationalizationNamedParameter::setupValue("which", "one");
  // The parameter is filled in first and the result is used as a key: target_{0} becomes
  // target_one, whose text is the answer.
  EXPECT_EQ(text(root, "pick"), "the first target");
  game::InternationalizationNamedParameter::setupValue("which", "two");
  // The formatted key is now target_two, which no value carries, and the key itself is not shown
  // in place of a text.
  EXPECT_EQ(text(root, "pick"), "<none>");
  // A text that leads back to its own key gives no text instead of running forever.
  EXPECT_EQ(text(root, "loop"), "<none>");
  // The loop is reported once for the one lookup, not once for each turn.
  EXPECT_EQ(log.count(engine::LogLevel::Error, "leads back to itself"), 1);
}

TEST_F(LocalisationTree, theAnswerRecordOfTheLeafComesThroughTheRootWhole) {
  auto* root = service(tree(selector("") + ", " + entry("English", "Texts"),
                            language("English") + ", " +
                                object("Texts", R"({"type": "InternationalizationGroup"}, )" +
                                                    value("page", "end of page", R"(, "newPage": true)"))));
  ASSERT_NE(root, nullptr);
  // The flag newPage is set on the leaf, two levels below the root, and must survive the way up
  // through the entry and the group.
  game::InternationalizationBase::Parameters p = root->genericParameters("page", nullptr, nullptr);
  EXPECT_TRUE(p.match);
  EXPECT_EQ(p.value, "end of page");
  EXPECT_TRUE(p.newPage);
  EXPECT_EQ(p.internationalizationComponent->typeName(), "InternationalizationValue");
  game::InternationalizationBase::Parameters none = root->genericParameters("nothing", nullptr, nullptr);
  EXPECT_FALSE(none.match);
  EXPECT_FALSE(none.newPage);
  // When nothing answers, the root names itself as the component, just as a group does.
  EXPECT_EQ(none.internationalizationComponent.get(), root);
}

// The higher priority is tried first: both entries with 5 come before Low with 0, although Low is
// listed first. An entry that lacks the key passes the lookup on to the next one.
TEST_F(LocalisationTree, entriesAreTriedByPriorityThenInComponentOrder) {
  auto* root = service(tree(selector("") + ", " + entry("English", "Low", 0) + ", " + entry("English", "TieA", 5) +
                                ", " + entry("English", "TieB", 5),
                            language("English") + ", " +
                                object("Low", R"({"type": "InternationalizationGroup"}, )" + value("k", "low") + ", " +
                                                  value("lowOnly", "low only")) +
                                ", " + object("TieA", R"({"type": "InternationalizationGroup"})") + ", " +
                                object("TieB", R"({"type": "InternationalizationGroup"}, )" + value("k", "tie b"))));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(text(root, "k"), "tie b");  // TieA comes first but does not hold the key
  EXPECT_EQ(text(root, "lowOnly"), "low only");
  EXPECT_TRUE(root->match("lowOnly", nullptr, nullptr));
  EXPECT_FALSE(root->match("absent", nullptr, nullptr));
  // The static call gives an empty string for a key that is not there.
  EXPECT_EQ(game::Internationalize::TranslatedString("absent"), "");
}

}  // namespace
