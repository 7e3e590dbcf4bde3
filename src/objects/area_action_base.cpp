/*
 * Filters the action components on one object by dragged kind, then calls act for a release or
 * partialAct for a hover change. Lighting is separate: the selector settles on one object and
 * passes each renderer below it to applyHighlight, which writes the colour and factor into the
 * materials. PlayAction and PlayAnimationAction skip the filter and call act on a single
 * referenced component.
 */
#include "objects/area_action_base.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"
#include "objects/highlight.h"
#include "objects/play_animation.h"
#include "scene/reference.h"
#include "scene/setup_order.h"

namespace game {

namespace {
const std::string kHighlightColor = "_HighlightColor";
const std::string kHighlightFactor = "_HighlightFactor";
}  // namespace

void applyHighlight(engine::Renderer& renderer, engine::Color color, float factor) {
  // Empty slots are skipped but stay in the list, so the list handed back keeps its length and
  // slot order. A material with only one of the two properties still gets that one.
  auto materials = renderer.materials();
  for (auto& m : materials) {
    if (!m) continue;
    if (m->hasProperty(kHighlightColor)) m->setColor(kHighlightColor, color);
    if (m->hasProperty(kHighlightFactor)) m->setFloat(kHighlightFactor, factor);
  }
  renderer.setMaterials(materials);
}

void AreaActionBase::describe(engine::TypeBuilder<AreaActionBase>& b) {
  b.field("activedArea", &AreaActionBase::activedArea)
      .field("skipInEnumerations", &AreaActionBase::skipInEnumerations)
      .method("act", &AreaActionBase::act)
      .method("partialAct", &AreaActionBase::partialAct);
}

void AreaActionDispatcher::describe(engine::TypeBuilder<AreaActionDispatcher>& b) {
  b.method("dispatchAction", &AreaActionDispatcher::dispatchAction);
}

std::vector<AreaActionBase*> AreaActionDispatcher::matching(DraggingType type) const {
  std::vector<AreaActionBase*> out;
  // alwaysEnable replaces only the enabled test; such an action still needs activedArea and the
  // right type.
  for (AreaActionBase* a : object().getComponents<AreaActionBase>())
    if (a->type() == type && (a->enabled() || a->alwaysEnable()) && a->activedArea) out.push_back(a);
  return out;
}

void AreaActionDispatcher::dispatchAction(DraggingType type) {
  // The list is taken first: an action may add or remove components of this object.
  for (AreaActionBase* a : matching(type)) a->act();
}

void AreaActionDispatcher::dispatchPartialAction(DraggingType type, bool highlight) {
  // The list is taken before any partialAct runs and serves again for the sound test, so an action
  // that switches itself off while hovering still counts.
  auto actions = matching(type);
  for (AreaActionBase* a : actions) a->partialAct(highlight);
  if (!actions.empty() && highlight)
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
}

void AreaSelector::describe(engine::TypeBuilder<AreaSelector>& b) {
  b.field("highlightColor", &AreaSelector::highlightColor)
      .field("highlightFactor", &AreaSelector::highlightFactor)
      .field("target", &AreaSelector::target)
      .field("highlightTypes", &AreaSelector::highlightTypes)
      .field("onParent", &AreaSelector::onParent)
      .field("reference", &AreaSelector::reference);
}

bool AreaSelector::lightsFor(DraggingType type) const {
  return std::find(highlightTypes.begin(), highlightTypes.end(), type) != highlightTypes.end();
}

void AreaSelector::selectArea(bool sel, engine::Object* b) {
  // The object found is stored in target, so later calls search from there. When nothing is found,
  // target stays as it was.
  if (engine::Object* t = target.get())
    if (Reference* r = Reference::find(*t, reference)) target = &r->object();
  // An object passed in wins over target. With neither, onParent on an object without a parent
  // falls back to the object itself.
  if (!b) {
    b = target.get();
    if (!b) b = onParent && object().parent() ? object().parent() : &object();
  }
  for (engine::Renderer* r : b->getComponentsInChildren<engine::Renderer>(true))
    if (!r->getComponent<SkipMaterialSettings>()) applyHighlight(*r, highlightColor, sel ? highlightFactor : 0);
}

void PlayAction::describe(engine::TypeBuilder<PlayAction>& b) {
  b.field("receiver", &PlayAction::receiver).method("objectSelected", &PlayAction::objectSelected);
}

void PlayAction::objectSelected() {
  // Unlike in matching, the action's enabled state, activedArea and type are not checked here.
  if (AreaActionBase* a = receiver.get()) a->act();
}

void PlayAnimationAction::describe(engine::TypeBuilder<PlayAnimationAction>& b) {
  b.field("playAnimation", &PlayAnimationAction::playAnimation)
      .method("ActionSelected", &PlayAnimationAction::ActionSelected);
}

void PlayAnimationAction::ActionSelected() {
  if (PlayAnimation* p = playAnimation.get()) p->act();
}

}  // namespace game
