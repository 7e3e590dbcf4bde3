// Localised texts kept on screen: a formatter fed with the text of a key and the font of its language, and
// texts written straight into an advanced text or a 3D text.
#include <functional>

#include "controls/push_button.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "scene/updater.h"
#include "text/font_formatter.h"
#include "text/syncronize_text.h"
#include "text_fixture.h"

namespace {

using namespace texttest;

// Each test builds a small scene from inline JSON, changes a key, a language or a component's
// state, and reads back the text and the material on screen. SetUp writes the materials and the
// localisation tree as resources before a scene is loaded, because the scene root makes its
// localisation service from them. One group of tests looks at texts that pass through a
// FontFormatter, and a derived fixture reuses the same tree for texts written straight into a
// RichText or TextMesh. The upper-casing test at the end calls plain functions and needs no scene.
class SyncronizeTexts : public TextTest {
 protected:
  void SetUp() override {
    // The base set-up runs first: it resets the static localisation state and writes the save
    // store, whose "language" section is the one the selector below is given.
    TextTest::SetUp();
    world().app().systemLanguage = "English";
    // The two plain materials differ only in colour, so a colour read back tells which text it
    // came from. The font is known by its _Weight of 2 and names no colour of its own.
    writeResource("plain", R"({"kind": "material", "color": [1, 0, 0, 1]})");
    writeResource("plainBlue", R"({"kind": "material", "color": [0, 0, 1, 1]})");
    writeResource("fontEn", R"({"kind": "material", "floats": {"_Weight": 2}})");
    // English (the default) names a font for "hello"; Italian names none.
    const std::string group = R"({"type": "InternationalizationGroup"}, )";
    // The entries on the tree's root join a language child to a branch child by path, so the names
    // used here have to match the objects below. "city" reads the same in both branches.
    writeResource("internationalization",
                  tree(selector() + ", " + entry("English", "En", 0, R"(, "defaultLanguage": true)") + ", " +
                           entry("Italian", "It"),
                       language("English") + ", " + language("Italian") + ", " +
                           object("En", group + value("hello", "Hello", R"(, "font": "fontEn")") + ", " +
                                            value("bye", "Goodbye") + ", " + value("city", "perché città")) +
                           ", " +
                           object("It", group + value("hello", "Ciao") + ", " + value("bye", "Arrivederci") + ", " +
                                            value("city", "perché città"))));
  }

  // A scene root "Solo" with `children` below it; the root's localisation service.
  game::LanguageSelector* loadWithRoot(const std::string& children) {
    loadScene(rootScene("Solo", "", children));
    // The cast gives null when the root has no service or one of another type, so tests that
    // switch the language assert the result before using it.
    return dynamic_cast<game::LanguageSelector*>(game::SwapScene::GetScene()->internationalization());
  }
  // A 3D-text formatter showing the key; `renderer` the material of its mesh renderer (empty: none).
  static std::string caption(const std::string& name, const std::string& key, const std::string& renderer = "plain",
                             const std::string& syncFields = "") {
    // The fragment carries its own trailing comma, so leaving the renderer out still gives a valid
    // component list. The formatter starts with "before", which therefore means that nothing has
    // been written yet, as opposed to an empty text.
    std::string mesh = renderer.empty() ? "" : R"({"type": "MeshRenderer", "material": ")" + renderer + "\"}, ";
    return object(name, R"({"type": "TextMesh"}, )" + mesh +
                            R"({"type": "FontFormatter", "baseText": "before"},
                            {"type": "SyncronizeText", "baseString": ")" +
                            key + "\"" + syncFields + "}");
  }
  engine::Object* find(const std::string& path) { return world().find(path); }
  game::SyncronizeText* sync(const std::string& path) { return find(path)->getComponent<game::SyncronizeText>(); }
  std::string shown(const std::string& path) { return find(path)->getComponent<game::FontFormatter>()->rawText(); }
  std::shared_ptr<engine::Material> materialOf(const std::string& path) {
    return find(path)->getComponent<engine::MeshRenderer>()->sharedMaterial();
  }
  // Materials are compared by pointer: equality with this result means the renderer uses the
  // shared resource itself, while a tinted copy is a different object.
  std::shared_ptr<engine::Material> resource(const std::string& name) {
    return world().resources().load<engine::Material>(name);
  }
};

TEST_F(SyncronizeTexts, theKeysTextShowsFromTheStartOnAndOnEveryRequest) {
  // "Configured" names its formatter by path, while "Caption" leaves the field out and has to find
  // the one on its own object. The Updater sits on their parent, so its request must reach a
  // child.
  game::LanguageSelector* root =
      loadWithRoot(object("Panel", R"({"type": "Updater"})",
                          caption("Caption", "hello") + ", " +
                              caption("Configured", "bye", "plain", R"(, "formatter": "Solo/Panel/Configured")")));
  ASSERT_NE(root, nullptr);
  game::SyncronizeText* text = sync("Solo/Panel/Caption");
  // Asked by another component before its start: nothing yet.
  for (const char* path : {"Solo/Panel/Caption", "Solo/Panel/Configured"}) {
    sync(path)->updateText();
    EXPECT_FALSE(sync(path)->started);
    EXPECT_EQ(shown(path), "before") << path;
  }
  // The first frame runs the start of both components, and that alone has to write the texts.
  steps(1);
  EXPECT_EQ(shown("Solo/Panel/Caption"), "Hello");
  EXPECT_EQ(shown("Solo/Panel/Configured"), "Goodbye");

  struct Request {
    const char* what;
    std::function<void()> run;
  } requests[] = {
      {"update", [&] { text->updateText(); }},
      {"message update", [&] { world().send(find("Solo/Panel/Caption"), "update"); }},
      {"message refresh", [&] { world().send(find("Solo/Panel/Caption"), "refresh"); }},
      {"deferred refresh", [&] { find("Solo/Panel")->getComponent<game::Updater>()->requestUpdate(); }},
      {"enabling",
       [&] {
         // The component is already enabled, so it is switched off first to make the enabling a
         // real change.
         text->setEnabled(false);
         text->setEnabled(true);
       }},
  };
  for (const Request& r : requests) {
    // The key flips before each request, so the text left by the previous one can't pass for a new
    // result: "hello" becomes "bye", then "hello" again, and so on.
    text->baseString = text->baseString == "hello" ? "bye" : "hello";
    // No frame is stepped between the request and the check, so even the request through the
    // Updater has to show at once.
    r.run();
    EXPECT_EQ(shown("Solo/Panel/Caption"), text->baseString == "hello" ? "Hello" : "Goodbye") << r.what;
  }
  // A change of language shows at the next request.
  root->setupLanguage("Italian");
  // The key is set outright, so the expected text doesn't depend on how many requests flipped it
  // above.
  text->baseString = "bye";
  world().send(find("Solo/Panel/Caption"), "refresh");
  EXPECT_EQ(shown("Solo/Panel/Caption"), "Arrivederci");
}

TEST_F(SyncronizeTexts, aKeyTheTreeDoesNotAnswerIsEmptyAndWithoutATreeNothingIsShown) {
  loadWithRoot(caption("Missing", "nowhere") + ", " +
               caption("Literal", "shown as it is", "plain", R"(, "updateWithString": true)"));
  steps(1);
  // An unknown key replaces "before" with an empty text; it neither keeps the old text nor shows
  // the key.
  EXPECT_EQ(shown("Solo/Missing"), "");
  EXPECT_EQ(shown("Solo/Literal"), "shown as it is");

  // No scene root: only a configured tree answers; the text itself needs none.
  engine::LogCapture log;
  // This scene has no root and so no shared service. "Configured" points at the "Tree" object,
  // whose test component answers "x", while "NoTree" has nothing to ask.
  loadScene(R"({"objects": [{"name": "Tree", "components": [{"type": "TestLocalisation"}]}, )" +
            caption("NoTree", "hello") + ", " + caption("Configured", "hello", "plain", R"(, "database": "Tree")") +
            ", " + caption("Literal", "as it is", "plain", R"(, "updateWithString": true)") + ", " +
            object("NoFormatter", R"({"type": "SyncronizeText", "baseString": "hello"})") + "]}");
  steps(1);
  // The checks below mean something only if no root is left over from the first scene.
  ASSERT_EQ(game::SwapScene::GetScene(), nullptr);
  EXPECT_EQ(shown("NoTree"), "before");
  EXPECT_EQ(shown("Configured"), "x");
  EXPECT_EQ(shown("Literal"), "as it is");
  // One error is expected over the load, the frame and this extra call together, so a text without
  // a formatter reports it once and does not repeat it on later requests.
  sync("NoFormatter")->updateText();
  EXPECT_EQ(log.count(engine::LogLevel::Error, "NoFormatter"), 1);
}

TEST_F(SyncronizeTexts, theFontFollowsTheLanguageBranchAndKeepsEachTextsColour) {
  // Every caption uses "hello", the one key with a font, so the differences in the result come
  // from the flags and the renderer alone.
  game::LanguageSelector* root =
      loadWithRoot(caption("Red", "hello") + ", " + caption("Blue", "hello", "plainBlue") + ", " +
                   caption("OwnColour", "hello", "plain", R"(, "setupColorInMaterial": false)") + ", " +
                   caption("Kept", "hello", "plain", R"(, "setupMaterial": false)") + ", " +
                   caption("Literal", "hello", "plain", R"(, "updateWithString": true)") + ", " +
                   caption("NoRenderer", "hello", ""));
  ASSERT_NE(root, nullptr);
  steps(1);
  const auto font = resource("fontEn");
  const auto plain = resource("plain");
  // The language's font in the colour each text had; the shared font itself keeps its own colour.
  for (auto [path, colour] : {std::pair{"Solo/Red", engine::Color{1, 0, 0, 1}}, {"Solo/Blue", {0, 0, 1, 1}}}) {
    // A weight of 2 shows that the material comes from the font, and the colour shows that it was
    // taken from the text's former material: red from "plain", blue from "plainBlue".
    auto m = materialOf(path);
    ASSERT_NE(m, nullptr) << path;
    EXPECT_EQ(m->getFloat("_Weight"), 2) << path;
    EXPECT_EQ(m->color(), colour) << path;
  }
  // Tinting the shared font in place would recolour every text that uses it, so the colour must go
  // to a copy.
  EXPECT_EQ(font->color(), engine::Color::white);
  // Holding this pointer keeps the copy alive, so the comparison at the end can't be met by a new
  // material placed at the same address.
  const auto blueCopy = materialOf("Solo/Blue");
  // With colouring off no copy is needed and the renderer gets the shared font itself.
  EXPECT_EQ(materialOf("Solo/OwnColour"), font);
  EXPECT_EQ(materialOf("Solo/Kept"), plain);
  // The literal string is also a key that has a font, yet it is not looked up, so no font is
  // applied.
  EXPECT_EQ(materialOf("Solo/Literal"), plain);
  // Without a renderer there is no material to change, but the text is still written.
  EXPECT_EQ(shown("Solo/NoRenderer"), "Hello");

  // A branch with no font for the key restores the material of the start, still in the text's colour.
  root->setupLanguage("Italian");
  for (const char* path : {"Solo/Red", "Solo/OwnColour"}) {
    world().send(find(path), "refresh");
    // Both texts started with "plain", which is already in their colour, so the very same object
    // has to come back, not a copy. The remembered start material must survive the switch, or a
    // later restore would have nothing to return to.
    EXPECT_EQ(materialOf(path), plain) << path;
    EXPECT_EQ(sync(path)->oldMaterial, plain) << path;
  }
  world().send(find("Solo/Blue"), "refresh");
  EXPECT_EQ(materialOf("Solo/Blue")->color(), (engine::Color{0, 0, 1, 1}));
  // Restoring must not write a colour into the shared start material, which other texts here are
  // using.
  EXPECT_EQ(plain->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(shown("Solo/Red"), "Ciao");

  // And back: the text's copy of the font again, made once.
  root->setupLanguage("English");
  world().send(find("Solo/Blue"), "refresh");
  // The second refresh finds the font already applied and must not make another copy.
  world().send(find("Solo/Blue"), "refresh");
  EXPECT_EQ(materialOf("Solo/Blue"), blueCopy);
  EXPECT_EQ(blueCopy->color(), (engine::Color{0, 0, 1, 1}));
}

// ---- Texts written straight into their component ----

class SyncronizeOverTexts : public SyncronizeTexts {
 protected:
  static std::string over(const std::string& name, const std::string& key, const std::string& components,
                          const std::string& fields = "") {
    // The component list comes before the text component, so `components` has to end with a comma
    // whenever it isn't empty.
    return object(name, components + R"({"type": "SyncronizeOverText", "baseString": ")" + key + "\"" + fields + "}");
  }
  // A touch rectangle that only the text recomputes (its own enabling would too).
  static constexpr const char* kRect = R"({"type": "DropAreaRect"}, {"type": "resizeText", "enabled": false}, )";
  game::SyncronizeOverText* overText(const std::string& path) {
    return find(path)->getComponent<game::SyncronizeOverText>();
  }
  // The reference lets a test overwrite the text and see whether the component writes it again.
  std::string& richText(const std::string& path) { return find(path)->getComponent<engine::RichText>()->text; }
  std::string& meshText(const std::string& path) { return find(path)->getComponent<engine::TextMesh>()->text; }
  bool rectUpdated(const std::string& path) { return find(path)->getComponent<game::resizeText>()->updated(); }
};

TEST_F(SyncronizeOverTexts, theTextGoesToTheAdvancedTextElseTheThreeDTextAndTheRectangleFollows) {
  // No frame is stepped after the load, so these texts are written while the scene is being
  // enabled.
  loadWithRoot(
      over("Rich", "hello", R"({"type": "RichText"}, )") + ", " +
      over("Mesh", "city", R"({"type": "TextMesh"}, )", R"(, "upperCase": true)") + ", " +
      over("Both", "bye", std::string(R"({"type": "TextMesh", "text": "3D"}, {"type": "RichText"}, )") + kRect) + ", " +
      over("NoText", "hello", kRect) + ", " +
      over("NoKey", "", std::string(R"({"type": "RichText", "text": "kept"}, )") + kRect) + ", " +
      over("Missing", "nowhere", R"({"type": "RichText", "text": "old"}, )"));
  EXPECT_EQ(richText("Solo/Rich"), "Hello");
  EXPECT_EQ(meshText("Solo/Mesh"), "PERCHÉ CITTÀ");
  EXPECT_EQ(richText("Solo/Both"), "Goodbye");
  // The 3D text is only the second choice: beside a RichText it keeps its own "3D".
  EXPECT_EQ(meshText("Solo/Both"), "3D");
  // An empty key leaves the text alone, whereas an unknown key, checked next, clears it.
  EXPECT_EQ(richText("Solo/NoKey"), "kept");
  EXPECT_EQ(richText("Solo/Missing"), "");
  // The rectangle is recomputed even when there is no text to write to or no key to look up.
  for (const char* path : {"Solo/Both", "Solo/NoText", "Solo/NoKey"}) EXPECT_TRUE(rectUpdated(path)) << path;
  for (const char* path : {"Solo/Rich", "Solo/NoText", "Solo/Missing"}) EXPECT_TRUE(overText(path)->updated) << path;
}

TEST_F(SyncronizeOverTexts, withoutATreeNothingChangesNotEvenTheRectangle) {
  loadScene(R"({"objects": [{"name": "Tree", "components": [{"type": "TestLocalisation"}]}, )" +
            over("Alone", "hello", std::string(R"({"type": "RichText", "text": "old"}, )") + kRect) + ", " +
            over("Configured", "hello", R"({"type": "RichText"}, )", R"(, "database": "Tree")") + "]}");
  EXPECT_EQ(richText("Alone"), "old");
  EXPECT_FALSE(rectUpdated("Alone"));
  // `updated` records that the update ran, not that a text was found.
  EXPECT_TRUE(overText("Alone")->updated);
  EXPECT_EQ(richText("Configured"), "x");
}

TEST_F(SyncronizeOverTexts, eachEnablingShowsTheTextOnThreeFramesInARow) {
  loadWithRoot(over("Rich", "hello", R"({"type": "RichText"}, )"));
  // Loading was an enabling too, so its repeats are used up before the one under test.
  steps(3);
  game::SyncronizeOverText* text = overText("Solo/Rich");
  text->setEnabled(false);
  richText("Solo/Rich") = "";
  text->setEnabled(true);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 4; ++frame) {
    // The text is read and then cleared, so each entry shows what was written since the last read:
    // the first by the enabling itself, the next two by the two frames after it, and the fourth
    // stays empty.
    seen.push_back(richText("Solo/Rich"));
    richText("Solo/Rich") = "";
    steps(1);
  }
  EXPECT_THAT(seen, testing::ElementsAre("Hello", "Hello", "Hello", ""));
}

TEST_F(SyncronizeOverTexts, aTextNeverShownStaysNotUpdatedAndShowsTheNewLanguageWhenFirstEnabled) {
  game::LanguageSelector* root = loadWithRoot(R"({"name": "Hidden", "active": false, "children": [)" +
                                              over("Rich", "hello", R"({"type": "RichText"}, )") + "]}");
  ASSERT_NE(root, nullptr);
  // The search has to include inactive objects, since the text's parent is switched off.
  auto* text = find("Solo")->getComponentInChildren<game::SyncronizeOverText>(true);
  ASSERT_NE(text, nullptr);
  steps(1);
  root->setupLanguage("Italian");
  EXPECT_FALSE(text->updated);
  EXPECT_EQ(text->getComponent<engine::RichText>()->text, "");
  // Activating the parent enables the text for the first time, and it reads the language at that
  // moment, so "Hello" is never shown.
  text->object().parent()->setActive(true);
  EXPECT_TRUE(text->updated);
  EXPECT_EQ(richText("Solo/Hidden/Rich"), "Ciao");
}

// Letters are replaced one for one: ß, µ and ŉ stay as they are, while ĳ becomes Ĳ and a final ς
// becomes Σ. Markup gets no special treatment, so tag names are capitalised with the rest.
TEST(UpperCaseText, capitalisesLettersOfEveryScriptAndKeepsTheRest) {
  // The invalid-byte strings are written in two pieces because b is a hexadecimal digit and would
  // otherwise be read as part of the \xff escape.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"hello, world 42!", "HELLO, WORLD 42!"},
      {"perché città ÿ", "PERCHÉ CITTÀ Ÿ"},
      {"straße ÷ µ", "STRAßE ÷ µ"},
      {"łódź ĳ ŉ", "ŁÓDŹ Ĳ ŉ"},
      {"ωμέγα ς ό", "ΩΜΈΓΑ Σ Ό"},
      {"привет ёж", "ПРИВЕТ ЁЖ"},
      {"<color=red>a</color>", "<COLOR=RED>A</COLOR>"},
      {"a\xff"
       "b",
       "A\xff"
       "B"},  // an invalid byte stays
  };
  for (const Case& c : cases) EXPECT_EQ(game::upperCaseText(c.text), c.expected) << c.text;
  // The casing follows the language shown: only a Turkish or Azerbaijani text gets the dotted capital.
  EXPECT_EQ(game::upperCaseText("sİnİf ılık", true), "SİNİF ILIK");
  // With the flag set, i becomes İ and ı becomes I, so the two letters stay distinct; without it,
  // "bambini" gets the plain I.
  EXPECT_EQ(game::upperCaseText("sinif ılık", true), "SİNİF ILIK");
  EXPECT_EQ(game::upperCaseText("bambini", false), "BAMBINI");
  EXPECT_TRUE(game::turkicCasing("Turkish"));
  EXPECT_FALSE(game::turkicCasing("English"));
}

}  // namespace
