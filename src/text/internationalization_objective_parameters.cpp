/*
 * Turns objectives into text and, for the action text and the done count, repaints the objective's
 * marks as a side effect of ToString. Each ToString first gets the engine from manager(). The
 * single-objective kinds then go through resolve(), which keeps the objective between calls and
 * tells when it has changed; the count asks the engine for each name anew. Painting therefore
 * happens only when the text is read, and a change of state shows at the next read.
 */
#include "text/internationalization_objective_parameters.h"

#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/object.h"
#include "engine/render/render_codecs.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"
#include "text/font_stroke.h"

namespace game {

// The colour is set even when the stroke is being hidden. A stroke without a bar is only switched
// on or off.
void ObjectiveColorSet::paintStroke(Objective& objective, bool shown, engine::Color color) {
  FontStroke* stroke = objective.stroke.get();
  if (!stroke) return;
  stroke->setEnabled(shown);
  if (engine::Renderer* bar = stroke->line.get()) bar->material()->setColor(color);
}

void ObjectiveColorSet::paintTexts(Objective& objective, engine::Color color, bool withPro,
                                   const std::vector<engine::Ref<engine::RichText>>& extra) {
  for (const auto& r : objective.renderers)
    if (engine::Renderer* renderer = r.get()) renderer->material()->setColor(color);
  for (const auto& t : objective.texts)
    if (engine::TextMesh* text = t.get()) text->color = color;
  if (!withPro) return;
  using RichTexts = std::vector<engine::Ref<engine::RichText>>;
  // The list holds pointers, so the two vectors are walked in one loop without being copied.
  for (const RichTexts* list : std::initializer_list<const RichTexts*>{&objective.textsPro, &extra})
    for (const auto& t : *list)
      if (engine::RichText* text = t.get()) text->color = color;
}

void InternationalizationObjectiveColors::describe(engine::TypeBuilder<InternationalizationObjectiveColors>& b) {
  describeColors(b);
}

void InternationalizationObjectiveParameter::describe(engine::TypeBuilder<InternationalizationObjectiveParameter>& b) {
  b.field("managerReference", &InternationalizationObjectiveParameter::managerReference);
}

// A failed search leaves the reference null, so the next call searches again; a scene root or
// Reference that appears later is still found.
ObjectiveManager* InternationalizationObjectiveParameter::manager() {
  if (!manager_) {
    SwapScene* root = sceneRoot();
    Reference* ref = root ? Reference::find(root->object(), managerReference) : nullptr;
    engine::Object* target = ref ? ref->referenced.get() : nullptr;
    manager_ = target ? target->getComponent<ObjectiveManager>() : nullptr;
  }
  ObjectiveManager* engine = manager_.get();
  if (engine) engine->initialize();
  return engine;
}

// With nothing kept and dynamic 2, the entry comes from the drawn list or the pool, and name is
// ignored; name counts only when dynamic is negative. Once an objective is kept, changing name or
// dynamic has no effect while it lives, except for entries of the drawn list.
Objective* InternationalizationObjectiveParameter::resolve(ObjectiveManager& engine, const std::string& name,
                                                           int dynamic, bool drawn, bool& fresh) {
  Objective* kept = objective_.get();
  Objective* found = nullptr;
  // A null from the drawn list does not fall back to the kept objective: it clears it, so the next
  // one found counts as fresh.
  if (dynamic >= 0 && drawn) found = ObjectiveManager::at(engine.currentDynamicObjectives, dynamic);
  else if (kept) found = kept;
  else if (dynamic >= 0) found = ObjectiveManager::at(engine.dynamicObjectives, dynamic);
  else found = engine.objective(name);
  // Must be compared before objective_ is overwritten. A null answer is not fresh.
  fresh = found && found != kept;
  objective_ = found;
  return found;
}

// ---- Value and string kinds ----

void InternationalizationStringParameterFromObjectiveValue::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObjectiveValue>& b) {
  b.field("objectiveName", &InternationalizationStringParameterFromObjectiveValue::objectiveName)
      .field("dynamic", &InternationalizationStringParameterFromObjectiveValue::dynamic);
}

std::string InternationalizationStringParameterFromObjectiveValue::ToString() {
  ObjectiveManager* engine = manager();
  bool fresh = false;
  // Passes drawn as false, so dynamic counts in the pool and the objective stays the same after a
  // new day's draw.
  Objective* o = engine ? resolve(*engine, objectiveName, dynamic, false, fresh) : nullptr;
  return o ? o->ToString() : std::string();
}

void InternationalizationStringParameterFromObjectiveString::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObjectiveString>& b) {
  b.field("objectiveName", &InternationalizationStringParameterFromObjectiveString::objectiveName)
      .field("dynamic", &InternationalizationStringParameterFromObjectiveString::dynamic)
      .field("stringIndex", &InternationalizationStringParameterFromObjectiveString::stringIndex);
}

std::string InternationalizationStringParameterFromObjectiveString::ToString() {
  ObjectiveManager* engine = manager();
  bool fresh = false;
  Objective* o = engine ? resolve(*engine, objectiveName, dynamic, false, fresh) : nullptr;
  if (!o) return {};
  // An index of 0 already asks for an indexed text; only a negative one gives the whole text form.
  return stringIndex < 0 ? o->ToString() : o->ToString(stringIndex);
}

// ---- Action text ----

void InternationalizationStringParameterFromObjective::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObjective>& b) {
  b.field("objectiveName", &InternationalizationStringParameterFromObjective::objectiveName)
      .field("dynamic", &InternationalizationStringParameterFromObjective::dynamic)
      .field("overrideColors", &InternationalizationStringParameterFromObjective::overrideColors);
  describeColors(b);
}

std::string InternationalizationStringParameterFromObjective::ToString() {
  ObjectiveManager* engine = manager();
  bool fresh = false;
  Objective* o = engine ? resolve(*engine, objectiveName, dynamic, true, fresh) : nullptr;
  if (!o) return {};
  // Page colours and the texts under the stroke are fetched only when the objective changes. Later
  // changes to either are not seen while the same objective is kept.
  if (fresh) {
    // The page's set is copied over this component's own five colours; without a page above, the
    // own ones stay.
    if (!overrideColors)
      if (auto* page = object().getComponentInParent<InternationalizationObjectiveColors>(true))
        colors() = page->colors();
    // Emptied first, or the texts of the previous objective would be painted along with the new
    // one's.
    advancedTexts.clear();
    if (FontStroke* stroke = o->stroke.get())
      for (engine::RichText* t : stroke->object().getComponentsInChildren<engine::RichText>(true))
        advancedTexts.emplace_back(t);
  }
  // The words may come from another objective, but the state and the marks below are those of o
  // itself.
  Objective* shown = o->showedObjective();
  std::string text = translate(shown ? shown->actionString : o->actionString);
  // Without a stroke nothing is painted, not even the texts.
  if (!o->stroke) return text;

  const bool active = !o->inactive();
  // Done is tested before failed, so it wins if both hold. An inactive objective gets no stroke
  // and the early text colour even when done.
  const bool done = o->done(), failed = o->failed();
  if (done && active) paintStroke(*o, true, endedColor);
  else if (failed && active) paintStroke(*o, true, failedColor);
  else paintStroke(*o, false, normalColor);
  const bool underWay = (o->current() || failed || done) && active;
  paintTexts(*o, underWay ? normalColorText : earlyColorText, true, advancedTexts);
  return text;
}

// ---- Done count ----

void InternationalizationStringParameterFromObjectiveNumeric::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObjectiveNumeric>& b) {
  b.field("objectiveNames", &InternationalizationStringParameterFromObjectiveNumeric::objectiveNames);
  describeColors(b);
}

// Counts in one pass over the names, then paints by comparing the counts with the length of the
// list. With three names, two done and one failed, done is 2, failed 1 and started 3: the stroke
// is hidden, since neither done nor failed reaches 3, and the text is "2".
std::string InternationalizationStringParameterFromObjectiveNumeric::ToString() {
  ObjectiveManager* engine = manager();
  if (!engine || objectiveNames.empty()) return "0";
  size_t done = 0, failed = 0, started = 0;
  Objective* last = nullptr;
  for (const std::string& name : objectiveNames) {
    // Ends as the result for the last name, even if null. If that name is unknown nothing is
    // painted, though earlier objectives still count.
    last = engine->objective(name);
    if (!last) continue;
    const bool isDone = last->done(), isFailed = last->failed();
    done += isDone;
    failed += isFailed;
    started += last->current() || isFailed || isDone;
  }
  if (last) {
    // Unknown names are part of this number, so a single one keeps all three counts below it.
    const size_t n = objectiveNames.size();
    if (done == n) paintStroke(*last, true, endedColor);
    else if (failed == n) paintStroke(*last, true, failedColor);
    else paintStroke(*last, false, normalColor);
    // Early colour once every listed objective has begun: the colours of a count are set the other way round.
    paintTexts(*last, started == n ? earlyColorText : normalColorText, false);
  }
  return std::to_string(done);
}

}  // namespace game
