/*
 * Answers a lookup by handing it to the leaves filed under its key. Each lookup reaches the index
 * through leaves(), which calls the virtual start() first, so an early lookup still finds a full
 * index and a derived node fills it from its own source. Leaves are held as references and tested
 * before use, because the index is not rebuilt when one goes.
 */
#include "text/internationalization_group.h"

#include "engine/component.h"
#include "engine/object.h"
#include "text/internationalization_named.h"

namespace game {

void InternationalizationGroup::describe(engine::TypeBuilder<InternationalizationGroup>&) {}

void InternationalizationGroup::start() {
  // Both the engine and the first lookup may come here; a second pass would append every leaf to
  // its list again.
  if (started) return;
  started = true;
  index(object());
}

// Does not call the group's start, so leaves on the node's own object stay out of its index.
void InternationalizationNode::start() {
  if (started) return;
  started = true;
  for (engine::Object* child : object().children()) index(*child);
}

void InternationalizationGroup::index(engine::Object& holder) {
  // The key is read once, here: renaming a leaf later does not move it to another list.
  for (InternationalizationNamed* leaf : holder.getComponents<InternationalizationNamed>())
    dictionary[leaf->propertyName].emplace_back(leaf);
}

// The pointer leads into the dictionary. A list that is found may still hold only references that
// have gone.
const std::vector<engine::Ref<InternationalizationNamed>>* InternationalizationGroup::leaves(const std::string& key) {
  start();
  auto it = dictionary.find(key);
  return it == dictionary.end() ? nullptr : &it->second;
}

bool InternationalizationGroup::match(const std::string& key, const Language* language, const Tags* tags) {
  if (auto* list = leaves(key))
    for (const auto& leaf : *list)
      if (leaf && leaf->match(key, language, tags)) return true;
  return false;
}

// When no leaf matches, the first living one is asked a second time and its own non-matching
// record is returned, so the caller still learns which leaf stood in.
InternationalizationBase::Parameters InternationalizationGroup::genericParameters(const std::string& key,
                                                                                  const Language* language,
                                                                                  const Tags* tags) {
  InternationalizationNamed* first = nullptr;
  if (auto* list = leaves(key)) {
    for (const auto& ref : *list) {
      InternationalizationNamed* leaf = ref.get();
      if (!leaf) continue;
      Parameters p = leaf->genericParameters(key, language, tags);
      if (p.match) return p;
      if (!first) first = leaf;
    }
  }
  if (first) return first->genericParameters(key, language, tags);
  Parameters none;
  none.internationalizationComponent = this;
  return none;
}

std::optional<std::string> InternationalizationGroup::getValue(const std::string& key, const Language* language,
                                                               const Tags* tags) {
  return genericParameters(key, language, tags).value;
}

std::shared_ptr<engine::Material> InternationalizationGroup::getFont(const std::string& key, const Language* language,
                                                                     const Tags* tags) {
  // Makes the same choice as genericParameters, but by match() alone, without building a record.
  auto* list = leaves(key);
  if (!list) return nullptr;
  InternationalizationNamed* first = nullptr;
  for (const auto& ref : *list) {
    InternationalizationNamed* leaf = ref.get();
    if (!leaf) continue;
    if (leaf->match(key, language, tags)) return leaf->getFont(key, language, tags);
    if (!first) first = leaf;
  }
  return first ? first->getFont(key, language, tags) : nullptr;
}

}  // namespace game
