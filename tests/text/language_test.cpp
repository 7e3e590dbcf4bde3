// Language choice at the root of the tree: explicit, chosen, saved and device languages, the default entry,
// the saved record and the static copy.
#include "text/language.h"
#include "engine/files.h"
#include "engine/ui/text/rich_text.h"
#include "text_fixture.h"

namespace {

using namespace texttest;
using game::Language;

// Fixture for the language choice: a test sets the device language, builds a tree, usually from
// languages(), and may then write the saved name straight into the record. The word that comes
// back for the key hello tells which branch answered: Hello, Ciao or Hola.
class LanguageChoice : public TextTest {
 protected:
  // Italian, English (the default) and Spanish (never the resolved language) branches.
  static std::string languages(const std::string& englishExtra = R"(, "defaultLanguage": true)") {
    // The key solo stands in the Spanish branch alone, so its text appears only when a skipped
    // entry was searched. With an empty englishExtra the one default left is Spanish, which is
    // skipped, so no default can be resolved.
    return tree(selector() + ", " + entry("Italian", "It") + ", " + entry("English", "En", 0, englishExtra) + ", " +
                    entry("Spanish", "Es", 0, R"(, "skipLanguage": true, "defaultLanguage": true)"),
                language("English") + ", " + language("Italian") + ", " + language("Spanish") + ", " +
                    object("En", R"({"type": "InternationalizationGroup"}, )" + value("hello", "Hello")) + ", " +
                    object("It", R"({"type": "InternationalizationGroup"}, )" + value("hello", "Ciao")) + ", " +
                    object("Es", R"({"type": "InternationalizationGroup"}, )" + value("hello", "Hola") + ", " +
                                     value("solo", "solo Spanish")));
  }
  // The device language has to be in place before the tree starts. Callers assert that the
  // selector is not null before they use it.
  game::LanguageSelector* start(const std::string& device, const std::string& json = languages()) {
    world().app().systemLanguage = device;
    return selectorOf(json);
  }
  Language::LanguageData* saved() { return record<Language::LanguageData>("language"); }
  // When no save file exists yet this gives an empty string instead of reading a missing file.
  std::string saveText() { return world().files().exists("save0") ? world().files().read("save0") : ""; }
};

TEST_F(LanguageChoice, theSavedNameComesBeforeTheDeviceLanguageAndTheDefaultEntryCatchesTheRest) {
  struct Case {
    const char* device;
    const char* saved;
    const char* expected;
  } cases[] = {
      {"Italian", "", "Ciao"},
      {"German", "", "Hello"},  // no entry: the last default that is not skipped
      {"Italian", "English", "Hello"},
      {"Spanish", "", "Hello"},  // an entry that skips languages is never the resolved one
      {"English", "Klingon", "Hello"},
  };
  for (const Case& c : cases) {
    game::LanguageSelector* root = start(c.device);
    ASSERT_NE(root, nullptr);
    // The name is written after the tree has started and must still count at the lookup below. The
    // empty name is written too, so that no name from an earlier case can decide the answer.
    saved()->lang = c.saved;
    EXPECT_EQ(text(root, "hello"), c.expected) << c.device << " / " << c.saved;
  }
}

TEST_F(LanguageChoice, anExplicitLanguageWinsOverTheChoiceAndTheSavedName) {
  game::LanguageSelector* root = start("Italian");
  ASSERT_NE(root, nullptr);
  // The saved name and the choice both say Italian, so an English answer can come only from the
  // language handed to the lookup.
  saved()->lang = "Italian";
  root->setupLanguage("Italian");
  EXPECT_EQ(text(root, "hello", root->getLanguage("English")), "Hello");
  EXPECT_EQ(root->currentLanguage(root->getLanguage("English"))->lang, "English");
  // A skipping entry never answers a lookup with a language.
  EXPECT_EQ(text(root, "hello", root->getLanguage("Spanish")), "<none>");
  // With no language handed in, the Italian choice is used, and the Italian branch has no solo.
  EXPECT_EQ(text(root, "solo"), "<none>");
}

TEST_F(LanguageChoice, theChoiceIsSavedFollowedByTheStaticCopyAndAnEmptyOneGoesBackToTheDevice) {
  writeScene("Solo", rootScene("Solo", "", object("Caption", R"({"type": "RichText"},
      {"type": "InternationalizeText", "referenceString": "hello"})")));
  world().app().systemLanguage = "Italian";
  writeResource("internationalization", languages());
  ASSERT_TRUE(world().loadScene("Solo"));
  steps(1);
  // The scene hands out the base type, while setupLanguage and autoLanguage need the selector
  // itself.
  auto* root = dynamic_cast<game::LanguageSelector*>(game::SwapScene::GetScene()->internationalization());
  ASSERT_NE(root, nullptr);
  auto* caption = world().find("Solo/Caption")->getComponent<engine::RichText>();
  EXPECT_EQ(caption->text, "Ciao");
  EXPECT_EQ(game::Internationalize::CurrentLanguage(), "Italian");

  // No step runs between this call and the checks, so the record, the save file and the caption
  // must all be up to date when it returns.
  root->setupLanguage("English");
  EXPECT_EQ(saved()->lang, "English");
  EXPECT_THAT(saveText(), testing::HasSubstr(R"("language":{"language":"English"})"));
  EXPECT_EQ(text(root, "hello"), "Hello");
  EXPECT_EQ(game::Internationalize::TranslatedString("hello"), "Hello");  // the static copy reads the same record
  EXPECT_EQ(caption->text, "Hello");                                      // told of the change

  // A saved English would win over the Italian device, as the first test shows, so Ciao also
  // proves that the old saved name no longer counts.
  root->setupLanguage("");
  EXPECT_EQ(root->autoLanguage.get(), nullptr);
  EXPECT_EQ(text(root, "hello"), "Ciao");
  EXPECT_EQ(game::Internationalize::CurrentLanguage(), "Italian");
  EXPECT_EQ(caption->text, "Ciao");
}

TEST_F(LanguageChoice, withoutAStoreTheDeviceLanguageServesUntilTheRecordCanBeBound) {
  // A data object without components leaves no record to bind, so languageData() is null.
  writeResource("data", R"({"object": {"name": "data", "components": []}})");
  game::LanguageSelector* root = start("Italian");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->languageData(), nullptr);
  EXPECT_EQ(text(root, "hello"), "Ciao");
  root->setupLanguage("English");  // for this run only
  EXPECT_EQ(text(root, "hello"), "Hello");
  // The choice made for this run has to go first, or it would give Hello by itself and hide
  // whether the record is read.
  root->autoLanguage.reset();

  writeResource("data", kTextStore);
  // The data loaded earlier is dropped so that the store is built from the text just written.
  world().resources().remove("data");
  ASSERT_NE(store(), nullptr);
  saved()->lang = "English";
  EXPECT_EQ(text(root, "hello"), "Hello");
  EXPECT_NE(root->languageData(), nullptr);
}

TEST_F(LanguageChoice, withNoDefaultAnUnknownLanguageLetsAnyEntryAnswerByPriority) {
  game::LanguageSelector* root = start("German", languages(""));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->currentLanguage(), nullptr);
  EXPECT_EQ(text(root, "hello"), "Ciao");  // the first entry holding the key
  // With no language resolved, even the branch of a skipped entry is searched.
  EXPECT_EQ(text(root, "solo"), "solo Spanish");
  EXPECT_EQ(game::Internationalize::CurrentLanguage(), "");
}

TEST_F(LanguageChoice, theShippedTreeHoldsTheTextsOfTheScenesInEveryLanguage) {
  useShippedResource("internationalization");
  struct Case {
    const char* device;
    const char* expected;
  } cases[] = {{"English", "Do you really want to leave the game?"},
               {"Italian", "Vuoi davvero uscire dal gioco?"},
               {"German", "Do you really want to leave the game?"}};
  for (const Case& c : cases) {
    // The language is set before each load, so every case starts with a new scene and root. German
    // has no texts of its own here and must give the English ones.
    world().app().systemLanguage = c.device;
    loadScene(rootScene("Solo"));
    game::InternationalizationBase* root = game::SwapScene::GetScene()->internationalization();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(text(root, "box_exit"), c.expected) << c.device;
  }
}

}  // namespace
