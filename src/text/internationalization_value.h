#pragma once
// Leaves that hold texts: a value (a text or a format text filled with text parameters at every lookup,
// optionally looked up again as a key) and a phrase (a format text from one node filled with the texts of
// other nodes).
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "text/internationalization_named.h"

namespace game {

class InternationalizationStringParameter;
class SwapScene;

class InternationalizationValue : public InternationalizationNamed {
 public:
  using Base = InternationalizationNamed;
  static void describe(engine::TypeBuilder<InternationalizationValue>& b);

  std::string propertyValue;  // the text, or a format text ({0}, {1,5}, {{ ...)
  std::vector<engine::Ref<InternationalizationStringParameter>> parameters;  // the placeholders' values
  bool getFromInternationalization = false;  // the formatted text is a key, looked up again
  bool newPage = false;                      // reported in the answer record
  engine::Ref<SwapScene> scene;              // the root of the second lookup: the last "changeScene", else current

  // A value answers whatever key reached it and ignores the key when it gives its text.
  std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                      const Tags* tags) override;
  bool match(const std::string& propertyName, const Language* language, const Tags* tags) override;
  Parameters genericParameters(const std::string& propertyName, const Language* language, const Tags* tags) override;
  // The text with no key, no language and no tags ("" when it gives none).
  std::string ToString();
  void changeScene(SwapScene* newScene);

 private:
  bool inLookup_ = false;  // guards against a tree whose texts lead back to themselves
};

class LanguagePhrase : public InternationalizationNamed {
 public:
  using Base = InternationalizationNamed;
  static void describe(engine::TypeBuilder<LanguagePhrase>& b);

  engine::Ref<InternationalizationBase> baseString;               // gives the format text
  std::vector<engine::Ref<InternationalizationBase>> parameters;  // give the placeholders' texts

  // The base and every parameter node answer the key.
  bool match(const std::string& propertyName, const Language* language, const Tags* tags) override;
  std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                      const Tags* tags) override;

 private:
  bool inLookup_ = false;
};

}  // namespace game
