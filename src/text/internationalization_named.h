#pragma once
// A leaf of the localisation tree, named by the key it answers.
#include <string>

#include "engine/registry.h"
#include "text/internationalization_base.h"

namespace game {

class InternationalizationNamed : public InternationalizationBase {
 public:
  using Base = InternationalizationBase;
  static void describe(engine::TypeBuilder<InternationalizationNamed>& b);

  std::string propertyName;  // the key this leaf answers
  std::string comment;       // a note for whoever edits the tree; never read

  // The leaf's own font.
  std::shared_ptr<engine::Material> getFont(const std::string& propertyName, const Language* language,
                                            const Tags* tags) override;
};

}  // namespace game
