#pragma once
// A block of texts below a viewer's text area that shows only for the items it matches: a condition over the
// current item's descriptor decides, and integer values computed for that item fill named text parameters
// before the texts are shown.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "state/info_value.h"

namespace game {

class ObjectViewerInfo;
class SyncronizeOverText;

class ExtraText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ExtraText>& b);

  engine::Ref<InfoBoolValue> matchCondition;  // none: every item matches
  std::vector<engine::Ref<InfoValue>> values;
  std::vector<std::string> parameters;  // the named text parameter each value is written to
  std::vector<engine::Ref<engine::Renderer>> renderers;
  std::vector<engine::Ref<engine::RichText>> textMeshesPro;
  engine::Ref<SyncronizeOverText> syncronizer;

  engine::Ref<ObjectViewerInfo> currentInfo;  // run time

  bool matched() const { return matched_; }
  // Takes the item, decides whether the block matches it and shows or hides the texts accordingly.
  bool match(ObjectViewerInfo* info);
  // Shows (after refreshing the values) or hides the texts; shown only while matched.
  void activate(bool on);
  // Writes each value for the current item into its parameter, as plain decimal digits.
  void update();

 private:
  bool matched_ = false;
};

}  // namespace game
