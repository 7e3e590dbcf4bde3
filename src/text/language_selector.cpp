/*
 * Resolves the language of a lookup, then finds the entry that answers the key in it. Every lookup
 * of the selector goes through currentLanguage(), which starts the component if needed, and then
 * answering(), which walks the sorted entries. setupLanguage() stores a new choice and raises the
 * event, on which each started InternationalizeText fetches its text again. The static functions
 * do the same lookups on one held copy of the tree, which Setup() makes on demand.
 */
#include "text/language_selector.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/data_field.h"
#include "text/language_entry.h"

namespace game {

void LanguageSelector::describe(engine::TypeBuilder<LanguageSelector>& b) {
  b.field("autoLanguage", &LanguageSelector::autoLanguage)
      .field("languageDataString", &LanguageSelector::languageDataString)
      .method("setupLanguage", &LanguageSelector::setupLanguage);
}

void LanguageSelector::start() {
  // Lookups call this too, through currentLanguage(), so one that comes before the engine's own
  // start still finds the entries filled; the flag makes later calls do nothing.
  if (started) return;
  started = true;
  bindRecord();
  entries.clear();
  std::vector<LanguageEntry*> own = object().getComponents<LanguageEntry>();
  // The sort must be stable to keep component order among equals: priorities 0, 5, 0 give the 5,
  // then the first 0, then the second.
  std::stable_sort(own.begin(), own.end(),
                   [](const LanguageEntry* a, const LanguageEntry* b) { return a->priority > b->priority; });
  for (LanguageEntry* e : own) entries.emplace_back(e);
}

void LanguageSelector::bindRecord() {
  if (languageDataString.empty()) return;
  Data* store = SwapScene::GetData();
  DataField* field = store ? (*store)[languageDataString] : nullptr;
  // Binds only a field whose data is a LanguageData; otherwise languageField_ stays as it was.
  if (field && field->dataAs<Language::LanguageData>()) languageField_ = field;
}

Language::LanguageData* LanguageSelector::languageData() const {
  DataField* field = languageField_.get();
  return field ? field->dataAs<Language::LanguageData>() : nullptr;
}

const Language* LanguageSelector::currentLanguage(const Language* lang) {
  start();
  if (lang) return lang;
  if (const Language* chosen = autoLanguage.get()) return chosen;
  // The store or its section may not have been there at start, so binding is tried again at each
  // lookup that gets this far, until a record is found.
  if (!languageData() && !languageDataString.empty()) bindRecord();
  const Language::LanguageData* record = languageData();
  const std::string wanted = record && !record->lang.empty() ? record->lang : Language::defaultLanguage();
  const Language* fallback = nullptr;
  // This walks the components in their own order, not the entries sorted by priority. The first
  // entry with the wanted name wins at once, while each default entry passed overwrites the
  // fallback. With wanted "French" and defaults English then Italian, the result is Italian.
  for (LanguageEntry* e : object().getComponents<LanguageEntry>()) {
    if (e->skipLanguage) continue;
    const Language* own = e->language.get();
    if (own && own->lang == wanted) return own;
    if (e->defaultLanguage) fallback = own;
  }
  return fallback;
}

void LanguageSelector::setupLanguage(const std::string& lang) {
  start();
  if (Language::LanguageData* record = languageData()) {
    record->lang = lang;
    record->change();
  }
  // An empty or unknown name finds no child of that name and so clears the choice;
  // currentLanguage() then falls back to the record, and to the device language if the record's
  // name is empty.
  autoLanguage = getLanguage(lang);
  // Raised last because listeners look their texts up during the call and must already meet the
  // new choice.
  Language::LanguageChanged.raise();
}

Language* LanguageSelector::getLanguage(const std::string& lang) const {
  for (engine::Object* child : object().children())
    if (Language* l = child->getComponent<Language>(); l && l->lang == lang) return l;
  return nullptr;
}

LanguageEntry* LanguageSelector::answering(const std::string& key, const Language* language, const Tags* tags) {
  // Entries whose component has gone are skipped. When no language could be resolved, the entries
  // are asked without one, so the first branch that knows the key answers.
  for (const auto& ref : entries)
    if (LanguageEntry* e = ref.get(); e && e->match(key, language, tags)) return e;
  return nullptr;
}

std::optional<std::string> LanguageSelector::getValue(const std::string& key, const Language* language,
                                                      const Tags* tags) {
  // Resolved once, so that the entry is chosen and read in the same language.
  const Language* l = currentLanguage(language);
  LanguageEntry* e = answering(key, l, tags);
  return e ? e->getValue(key, l, tags) : std::nullopt;
}

bool LanguageSelector::match(const std::string& key, const Language* language, const Tags* tags) {
  return answering(key, currentLanguage(language), tags) != nullptr;
}

std::shared_ptr<engine::Material> LanguageSelector::getFont(const std::string& key, const Language* language,
                                                            const Tags* tags) {
  const Language* l = currentLanguage(language);
  LanguageEntry* e = answering(key, l, tags);
  return e ? e->getFont(key, l, tags) : nullptr;
}

InternationalizationBase::Parameters LanguageSelector::genericParameters(const std::string& key,
                                                                         const Language* language, const Tags* tags) {
  const Language* l = currentLanguage(language);
  if (LanguageEntry* e = answering(key, l, tags)) return e->genericParameters(key, l, tags);
  Parameters none;
  none.internationalizationComponent = this;
  return none;
}

// ---- Static access ----

engine::Ref<LanguageSelector> Internationalize::selector;

namespace {
bool reportedMissing = false;
}

void Internationalize::Setup() {
  // A failed attempt leaves the selector unset, so each later lookup tries again.
  if (selector) return;
  engine::World* world = engine::World::current();
  if (!world) return;
  engine::Object* copy = world->instantiate("internationalization");
  LanguageSelector* root = copy ? copy->getComponent<LanguageSelector>() : nullptr;
  if (!root) {
    // Those repeated attempts would log the same error at every lookup; it is reported once until
    // reset().
    if (!reportedMissing)
      engine::Log::error(copy ? "The localisation resource \"internationalization\" has no LanguageSelector"
                              : "The localisation resource \"internationalization\" is missing");
    reportedMissing = true;
    // A copy without a selector is not kept, or each new attempt would leave another one in the
    // world.
    if (copy) world->destroy(copy);
    return;
  }
  world->dontDestroyOnLoad(copy);
  selector = root;
}

std::string Internationalize::TranslatedString(const std::string& key) {
  Setup();
  static const InternationalizationBase::Tags kNoTags;
  LanguageSelector* root = selector.get();
  return root ? root->getValue(key, nullptr, &kNoTags).value_or("") : std::string();
}

std::string Internationalize::CurrentLanguage() {
  Setup();
  LanguageSelector* root = selector.get();
  const Language* l = root ? root->currentLanguage(nullptr) : nullptr;
  return l ? l->lang : std::string();
}

void Internationalize::reset() {
  selector.reset();
  reportedMissing = false;
}

// ---- A text that follows the language ----

void InternationalizeText::describe(engine::TypeBuilder<InternationalizeText>& b) {
  b.field("referenceString", &InternationalizeText::referenceString)
      .field("text", &InternationalizeText::text)
      .method("languageChanged", &InternationalizeText::languageChanged);
}

void InternationalizeText::start() {
  if (!text) text = getComponent<engine::RichText>();
  // The flag keeps a second start from subscribing twice.
  if (!subscribed_) Language::LanguageChanged.add(this, &InternationalizeText::languageChanged);
  subscribed_ = true;
  languageChanged();
}

void InternationalizeText::onDestroy() {
  // The event is static and outlives this component, so the subscription has to be taken back
  // here.
  if (subscribed_) Language::LanguageChanged.remove(this, &InternationalizeText::languageChanged);
  subscribed_ = false;
}

void InternationalizeText::languageChanged() {
  if (engine::RichText* t = text.get()) t->text = TranslatedString(referenceString);
}

}  // namespace game
