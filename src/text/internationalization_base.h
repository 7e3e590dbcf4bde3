#pragma once
// A node of the localisation tree: answers lookups by key, language and tags. The node kinds below the root
// and the walk of a lookup come with the tree; this is the interface every node and the scene framework share.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Material;
}

namespace game {

class Language;

class InternationalizationBase : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<InternationalizationBase>& b);
  using Tags = std::vector<std::string>;

  // The answer record of a lookup.
  struct Parameters {
    bool match = false;
    std::optional<std::string> value;  // none when not matched
    bool newPage = false;              // a dialogue page ends after the answered text
    engine::Ref<InternationalizationBase> internationalizationComponent;
  };

  // The font material for texts answered by this node (may be none).
  std::shared_ptr<engine::Material> font;

  // The text for the key, or none.
  virtual std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                              const Tags* tags) = 0;
  // Whether this node answers the key for that language.
  virtual bool match(const std::string& propertyName, const Language* language, const Tags* tags) = 0;
  virtual Parameters genericParameters(const std::string& propertyName, const Language* language, const Tags* tags);
  virtual std::shared_ptr<engine::Material> getFont(const std::string& propertyName, const Language* language,
                                                    const Tags* tags) = 0;
};

}  // namespace game
