#pragma once
// Branch nodes of the localisation tree. A group indexes the leaves on its own object, a node those on its
// direct child objects (not deeper), by key, in component order; the index is built once, at the start or
// at the first lookup, and never rebuilt. A key's leaves are asked in order: the first that matches answers,
// else the first of the list.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "text/internationalization_base.h"

namespace game {

class InternationalizationNamed;

class InternationalizationGroup : public InternationalizationBase {
 public:
  using Base = InternationalizationBase;
  static void describe(engine::TypeBuilder<InternationalizationGroup>& b);

  std::unordered_map<std::string, std::vector<engine::Ref<InternationalizationNamed>>> dictionary;
  bool started = false;  // the index is built

  std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                      const Tags* tags) override;
  bool match(const std::string& propertyName, const Language* language, const Tags* tags) override;
  Parameters genericParameters(const std::string& propertyName, const Language* language, const Tags* tags) override;
  std::shared_ptr<engine::Material> getFont(const std::string& propertyName, const Language* language,
                                            const Tags* tags) override;
  // Builds the index once.
  void start() override;

 protected:
  void index(engine::Object& holder);

 private:
  // The key's leaves (the index built first), or null.
  const std::vector<engine::Ref<InternationalizationNamed>>* leaves(const std::string& propertyName);
};

class InternationalizationNode : public InternationalizationGroup {
 public:
  using Base = InternationalizationGroup;
  void start() override;
};

}  // namespace game
