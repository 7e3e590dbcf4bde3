/*
 * Components that apply a growth event's progress to the scene: a face deformation, a model and
 * its colour, a place between two objects, a text or a tooth. Each compares the event's name with
 * its own before it applies anything, so many receivers can share one broadcast. Results are
 * worked out from the progress alone and not added up, so an event sent again in a new scene gives
 * the same state. GrowthTooth also keeps a random draw in the baby's record.
 */
#include "baby/growth_receivers.h"

#include <limits>

#include "baby/character_deformations.h"
#include "baby/growth_records.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/render/material.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"
#include "state/baby_data.h"
#include "text/syncronize_text.h"

namespace game {

// Both switches are needed, as an inactive object hides an enabled renderer. Parents are not
// activated.
void showRenderer(engine::Renderer& renderer) {
  renderer.object().setActive(true);
  renderer.setEnabled(true);
}

// ---- GrowthDeform ----

void GrowthDeform::describe(engine::TypeBuilder<GrowthDeform>& b) {
  b.field("eventName", &GrowthDeform::eventName)
      .field("deformator", &GrowthDeform::deformator)
      .field("deformation", &GrowthDeform::deformation)
      .method("growthSimpleEvent", &GrowthDeform::growthSimpleEvent);
}

// The values are filled up with zeros before the name is compared, so an event meant for another
// receiver also brings the list to full length.
void GrowthDeform::growthSimpleEvent(const GrowthEventSimple::Event& evt) {
  CharacterDeformations* d = deformator.get();
  if (!d) return;
  std::vector<float>& values = d->values();
  if (values.size() < d->deformations.size()) values.resize(d->deformations.size(), 0.f);
  if (evt.name != eventName) return;
  // Checked against the list after it was filled up, and only for a matching event, so a wrong
  // index is not logged for the others.
  if (deformation < 0 || deformation >= static_cast<int>(values.size())) {
    engine::logError(*this, "no deformation " + std::to_string(deformation));
    return;
  }
  // Moves progress 0 to 1 onto -0.5 to 0.5: 0.75 becomes 0.25, and the middle of the window leaves
  // the face undeformed by this entry.
  values[deformation] = evt.parameter - 0.5f;
  d->update(false);
}

// ---- GrowthShowModel ----

void GrowthShowModel::describe(engine::TypeBuilder<GrowthShowModel>& b) {
  b.field("eventName", &GrowthShowModel::eventName)
      .field("target", &GrowthShowModel::target)
      .field("changeMaterials", &GrowthShowModel::changeMaterials)
      .field("startColor", &GrowthShowModel::startColor)
      .field("endColor", &GrowthShowModel::endColor)
      .method("growthSimpleEvent", &GrowthShowModel::growthSimpleEvent);
}

// The model appears with the first matching event, even at progress 0, and nothing here hides it
// again. The colour follows the progress only with changeMaterials: a channel going from 0.2 to
// 0.8 is 0.5 halfway.
void GrowthShowModel::growthSimpleEvent(const GrowthEventSimple::Event& evt) {
  engine::Renderer* rend = target.get();
  if (evt.name != eventName || !rend) return;
  showRenderer(*rend);
  if (!changeMaterials) return;
  engine::Color c = engine::maths::lerpUnclamped(startColor, endColor, evt.parameter);
  for (auto& m : rend->materials())
    if (m) m->setColor(c);
}

// ---- GrowthTransformation ----

void GrowthTransformation::describe(engine::TypeBuilder<GrowthTransformation>& b) {
  b.field("eventName", &GrowthTransformation::eventName)
      .field("start", &GrowthTransformation::start)
      .field("stop", &GrowthTransformation::stop)
      .method("growthSimpleEvent", &GrowthTransformation::growthSimpleEvent);
}

// Here start and stop are objects to move between, not ages. Going from x = 2 to x = 6, progress
// 0.25 gives 3.
void GrowthTransformation::growthSimpleEvent(const GrowthEventSimple::Event& evt) {
  engine::Object* from = start.get();
  engine::Object* to = stop.get();
  if (evt.name != eventName || !from || !to) return;
  const float p = evt.parameter;
  engine::Transform& self = transform();
  self.setPosition(engine::maths::lerpUnclamped(from->transform().position(), to->transform().position(), p));
  self.setRotation(engine::maths::slerpUnclamped(from->transform().rotation(), to->transform().rotation(), p));
  // Position and rotation are blended in world space but scale is local, so the size matches the
  // two objects only under parents of equal scale.
  self.setLocalScale(engine::maths::lerpUnclamped(from->transform().localScale(), to->transform().localScale(), p));
}

// ---- GrowthChangeSyncronizeText ----

void GrowthChangeSyncronizeText::describe(engine::TypeBuilder<GrowthChangeSyncronizeText>& b) {
  b.field("eventName", &GrowthChangeSyncronizeText::eventName)
      .field("newString", &GrowthChangeSyncronizeText::newString)
      .field("target", &GrowthChangeSyncronizeText::target)
      .method("growthSimpleEvent", &GrowthChangeSyncronizeText::growthSimpleEvent);
}

// The progress is ignored: any matching event sets the new string. The text is searched for at the
// first match and then kept in `target`.
void GrowthChangeSyncronizeText::growthSimpleEvent(const GrowthEventSimple::Event& evt) {
  if (evt.name != eventName) return;
  if (!target) target = object().getComponentInChildren<SyncronizeText>(true);
  SyncronizeText* text = target.get();
  if (!text) {
    engine::logError(*this, "no SyncronizeText below it");
    return;
  }
  text->baseString = newString;
  text->updateText();
}

// ---- GrowthTooth ----

void GrowthTooth::describe(engine::TypeBuilder<GrowthTooth>& b) {
  b.field("eventName", &GrowthTooth::eventName)
      .field("babyDataString", &GrowthTooth::babyDataString)
      .field("teethEventBase", &GrowthTooth::teethEventBase)
      .field("increment", &GrowthTooth::increment)
      .field("target", &GrowthTooth::target)
      .field("couple", &GrowthTooth::couple)
      .method("growthSimpleEvent", &GrowthTooth::growthSimpleEvent);
}

BabyData* GrowthTooth::babyData() { return namedRecord<BabyData>(*this, babyDataString, babyField_); }

// Which tooth of the couple came first is drawn once in the baby's life and kept in the record.
void GrowthTooth::initializeTooth() {
  initialized_ = true;
  engine::checkConfigured(*this, "couple", couple, kCouple, std::numeric_limits<int>::min(), kMaxCouple);
  BabyData* record = babyData();
  if (!record) {
    tooth = r.next(2);
    return;
  }
  // Couple 0 and below use firstTooth; couple 1 and up use teethNextCouples, with couple 1 at
  // entry 0.
  if (couple <= 0) {
    // Any value but 0 and 1 counts as not drawn yet. The record is changed only when a draw is
    // made, so later scenes read the same result.
    if (record->firstTooth != 0 && record->firstTooth != 1) {
      record->firstTooth = r.next(2);
      record->change();
    }
    tooth = record->firstTooth;
    return;
  }
  std::vector<int>& couples = record->teethNextCouples;
  // New entries get -1, which the test below takes as not drawn. Growing the list has to come
  // before the reference to the entry is taken, as a resize could leave it dangling.
  if (static_cast<int>(couples.size()) < couple) couples.resize(couple, -1);
  int& entry = couples[couple - 1];
  if (entry != 0 && entry != 1) {
    entry = r.next(2);
    record->change();
  }
  tooth = entry;
}

// The first simple event of any name triggers the draw, once per component. The name to match is
// built from the numbers: increment 1 and couple 2 give teethEventBase followed by 5.
void GrowthTooth::growthSimpleEvent(const GrowthEventSimple::Event& evt) {
  if (!initialized_) initializeTooth();
  if (evt.name != teethEventBase + std::to_string(increment + 2 * couple)) return;
  if (engine::Renderer* rend = target.get()) showRenderer(*rend);
}

}  // namespace game
