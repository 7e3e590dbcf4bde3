#pragma once
// Text tests: a scene root without a scene manager (its services made from the test's resources), a save
// store with the sections the texts read, localisation trees written inline.
#include <gmock/gmock.h>

#include <string>

#include "scene/scene_fixture.h"
#include "state/data.h"
#include "text/internationalization_named_parameter.h"
#include "text/language_selector.h"

namespace texttest {

// A localisation object named "tree": `components` and `children` are comma-separated JSON items.
inline std::string tree(const std::string& components, const std::string& children = "") {
  return R"({"object": {"name": "tree", "components": [)" + components + R"(], "children": [)" + children + "]}}";
}
inline std::string object(const std::string& name, const std::string& components, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "components": [)" + components + R"(], "children": [)" + children + "]}";
}
inline std::string value(const std::string& key, const std::string& text, const std::string& extra = "") {
  return R"({"type": "InternationalizationValue", "propertyName": ")" + key + R"(", "propertyValue": ")" + text + "\"" +
         extra + "}";
}
inline std::string language(const std::string& name) {
  return object(name, R"({"type": "Language", "lang": ")" + name + "\"}");
}
// An entry for the language on child `lang` and the branch on child `branch`.
inline std::string entry(const std::string& lang, const std::string& branch, int priority = 0,
                         const std::string& extra = "") {
  std::string l = lang.empty() ? "" : R"("language": "tree/)" + lang + R"(", )";
  return R"({"type": "LanguageEntry", )" + l + R"("branch": "tree/)" + branch + R"(", "priority": )" +
         std::to_string(priority) + extra + "}";
}
inline std::string selector(const std::string& section = "language") {
  return R"({"type": "LanguageSelector", "languageDataString": ")" + section + "\"}";
}

class TextTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    game::Internationalize::reset();
    game::InternationalizationNamedParameter::resetValues();
    writeResource("data", kTextStore);
  }
  void TearDown() override {
    game::Internationalize::reset();
    game::InternationalizationNamedParameter::resetValues();
    SceneTest::TearDown();
  }

  // Loads a scene root whose localisation service is made from `json`; the service.
  game::InternationalizationBase* service(const std::string& json) {
    writeResource("internationalization", json);
    world().resources().remove("internationalization");
    loadScene(rootScene("Solo"));
    game::SwapScene* root = game::SwapScene::GetScene();
    return root ? root->internationalization() : nullptr;
  }
  game::LanguageSelector* selectorOf(const std::string& json) {
    return dynamic_cast<game::LanguageSelector*>(service(json));
  }
  game::Data* store() { return game::SwapScene::GetData(); }
  template <class T>
  T* record(const std::string& section) {
    return store()->getData<T>(section);
  }

  // The text of a key, "<none>" when the tree gives none.
  static std::string text(game::InternationalizationBase* node, const std::string& key,
                          const game::Language* lang = nullptr) {
    return node->getValue(key, lang, nullptr).value_or("<none>");
  }

  static constexpr const char* kTextStore = R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/language", "data/baby", "data/babyStatus", "data/objects",
                      "data/objectives", "data/game"], "gameData": "data/game"}],
      "children": [
        {"name": "language", "components": [{"type": "DataField", "fieldName": "language", "fieldType": 3}]},
        {"name": "baby", "components": [{"type": "DataField", "fieldName": "baby", "fieldType": 2}]},
        {"name": "babyStatus", "components": [{"type": "DataField", "fieldName": "babyStatus", "fieldType": 6}]},
        {"name": "objects", "components": [{"type": "DataField", "fieldName": "objects", "fieldType": 7}]},
        {"name": "objectives", "components": [{"type": "DataField", "fieldName": "objectives", "fieldType": 5}]},
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]}]}})";
};

}  // namespace texttest
