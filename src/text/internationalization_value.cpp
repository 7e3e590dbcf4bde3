#include "text/internationalization_value.h"

#include <vector>

#include "engine/format.h"
#include "engine/log.h"
#include "scene/swap_scene.h"
#include "text/internationalization_string_parameter.h"

namespace game {
namespace {

// Marks a leaf as inside its own lookup for a scope; a second entry is a tree that leads back to itself.
class LookupScope {
 public:
  LookupScope(bool& flag, const std::string& key) : flag_(flag), entered_(!flag) {
    if (entered_) flag_ = true;
    else engine::Log::error("Localisation: the text of key \"" + key + "\" leads back to itself; no text given");
  }
  ~LookupScope() {
    if (entered_) flag_ = false;
  }
  bool entered() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};

// A parameter's text as a format argument: a text that is the plain form of a number goes in as that number,
// so that a number spec ("{0:N0}") applies to it; a plain placeholder gives the text unchanged either way.
engine::FormatArg parameterArg(const std::string& text) {
  if (auto i = engine::parseInt64(text); i && engine::format("{0}", *i) == text) return *i;
  if (auto d = engine::parseDouble(text); d && engine::format("{0}", *d) == text) return *d;
  return text;
}

// The format text filled with the texts as they stand (device culture).
std::string composite(const std::string& format, const std::vector<std::string>& texts) {
  std::vector<engine::FormatArg> args;
  args.reserve(texts.size());
  for (const std::string& t : texts) args.emplace_back(t);
  return engine::formatText(format, args);
}

// The format text filled with parameter values: invariant culture, digit groups parted by a space.
std::string withParameters(const std::string& format, const std::vector<std::string>& texts) {
  std::vector<engine::FormatArg> args;
  args.reserve(texts.size());
  for (const std::string& t : texts) args.push_back(parameterArg(t));
  return engine::formatText(format, args, engine::NumberStyle{.groupSeparator = " "});
}

}  // namespace

// ---- Value ----

void InternationalizationValue::describe(engine::TypeBuilder<InternationalizationValue>& b) {
  b.field("propertyValue", &InternationalizationValue::propertyValue)
      .field("parameters", &InternationalizationValue::parameters)
      .field("getFromInternationalization", &InternationalizationValue::getFromInternationalization)
      .field("newPage", &InternationalizationValue::newPage)
      .method("changeScene", &InternationalizationValue::changeScene);
}

bool InternationalizationValue::match(const std::string&, const Language*, const Tags*) { return true; }

std::optional<std::string> InternationalizationValue::getValue(const std::string&, const Language* language,
                                                               const Tags* tags) {
  LookupScope scope(inLookup_, propertyName);
  if (!scope.entered()) return std::nullopt;
  if (getFromInternationalization && !scene) scene = SwapScene::GetScene();
  std::string text = propertyValue;
  if (!parameters.empty()) {
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (const auto& p : parameters) texts.push_back(p ? p->ToString() : InternationalizationStringParameter::kMissing);
    text = withParameters(propertyValue, texts);
  }
  if (!getFromInternationalization) return text;
  SwapScene* root = scene.get();
  InternationalizationBase* service = root ? root->internationalization() : nullptr;
  if (!service) return std::nullopt;
  return service->getValue(text, language, tags);
}

InternationalizationBase::Parameters InternationalizationValue::genericParameters(const std::string& key,
                                                                                  const Language* language,
                                                                                  const Tags* tags) {
  Parameters p = InternationalizationBase::genericParameters(key, language, tags);
  p.newPage = newPage;
  return p;
}

std::string InternationalizationValue::ToString() { return getValue("", nullptr, nullptr).value_or(""); }

void InternationalizationValue::changeScene(SwapScene* newScene) { scene = newScene; }

// ---- Phrase ----

void LanguagePhrase::describe(engine::TypeBuilder<LanguagePhrase>& b) {
  b.field("baseString", &LanguagePhrase::baseString).field("parameters", &LanguagePhrase::parameters);
}

bool LanguagePhrase::match(const std::string& key, const Language* language, const Tags* tags) {
  LookupScope scope(inLookup_, propertyName);
  if (!scope.entered() || !baseString || !baseString->match(key, language, tags)) return false;
  for (const auto& p : parameters)
    if (!p || !p->match(key, language, tags)) return false;
  return true;
}

std::optional<std::string> LanguagePhrase::getValue(const std::string& key, const Language* language,
                                                    const Tags* tags) {
  LookupScope scope(inLookup_, propertyName);
  if (!scope.entered() || !baseString) return std::nullopt;
  std::optional<std::string> format = baseString->getValue(key, language, tags);
  if (!format) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(parameters.size());
  for (const auto& p : parameters) texts.push_back(p ? p->getValue(key, language, tags).value_or("") : "");
  return composite(*format, texts);
}

}  // namespace game
