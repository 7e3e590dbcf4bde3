/*
 * Shows or hides a block of texts for the current item. match() stores the item and the verdict,
 * then activate() writes the values into their parameters before switching the objects, and the
 * synchronizer updates its text last.
 */
#include "objects/extra_text.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/world.h"
#include "state/info_values.h"
#include "state/object_viewer_info.h"
#include "text/internationalization_named_parameter.h"
#include "text/syncronize_text.h"

namespace game {

void ExtraText::describe(engine::TypeBuilder<ExtraText>& b) {
  b.field("matchCondition", &ExtraText::matchCondition)
      .field("values", &ExtraText::values)
      .field("parameters", &ExtraText::parameters)
      .field("renderers", &ExtraText::renderers)
      .field("textMeshesPro", &ExtraText::textMeshesPro)
      .field("syncronizer", &ExtraText::syncronizer);
}

bool ExtraText::match(ObjectViewerInfo* info) {
  currentInfo = info;
  matched_ = matchCondition ? operandValue(*this, "matchCondition", matchCondition, info) : true;
  // Runs on a mismatch too: the values are refreshed and the broadcast is sent, but the texts end
  // up hidden because matched_ is false.
  activate(true);
  return matched_;
}

void ExtraText::activate(bool on) {
  if (on) {
    update();
    world().broadcast(&object(), "setupOverlayText", {});
  }
  const bool shown = on && matched_;
  for (auto& r : renderers)
    if (engine::Renderer* rr = r.get()) rr->object().setActive(shown);
  for (auto& t : textMeshesPro)
    if (engine::RichText* tt = t.get()) tt->object().setActive(shown);
  if (SyncronizeOverText* s = syncronizer.get()) s->updateText();
}

void ExtraText::update() {
  // Values and parameter names pair up by position; with three values and two names the third
  // value is ignored.
  const size_t n = std::min(values.size(), parameters.size());
  for (size_t i = 0; i < n; ++i)
    InternationalizationNamedParameter::setupValue(
        parameters[i], std::to_string(operandValue(*this, "values", values[i], currentInfo.get())));
  if (SyncronizeOverText* s = syncronizer.get()) s->updateText();
}

}  // namespace game
