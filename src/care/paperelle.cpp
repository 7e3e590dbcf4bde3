/*
 * Marks one free bath place for a duck, and makes a duck squeak when tapped. Paperelle::init draws
 * the place and leaves a link to itself on it; a duck reaches the game through the link it was
 * handed, or by a search through the places. A tap then asks objectiveSetup to complete the
 * objective. A duck gathers its sounds when placed, and act gathers them again if the list is
 * empty.
 */
#include "care/paperelle.h"

#include <algorithm>
#include <utility>

#include "care/objective.h"
#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/slot_positioning.h"

namespace game {

void Paperelle::describe(engine::TypeBuilder<Paperelle>& b) {
  b.field("slots", &Paperelle::slots)
      .field("objective", &Paperelle::objective)
      .method("objectiveSetup", &Paperelle::objectiveSetup);
}

void Paperelle::init(SlotPositioningGames* games) {
  // The free places in an order drawn at random: each gets a key in 0..count-1, equal keys keep list order.
  std::vector<std::pair<int, SlotPositioning*>> free;
  // The range is the number of all places, not just the free ones; inside the loop it is at least
  // 1.
  const int count = static_cast<int>(slots.size());
  for (auto& ref : slots)
    if (SlotPositioning* s = ref.get(); s && !s->currentRealObject) free.emplace_back(r.next(count), s);
  if (free.empty()) return;
  std::stable_sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Only the lowest key counts: with keys 2, 0, 0 the second place wins, ahead of the third.
  SlotPositioning* place = free.front().second;
  place->withObject = true;
  place->paperelle = this;
  if (games) games->slotPositioningRoute = place;
}

void Paperelle::objectiveSetup() {
  if (Objective* o = objective.get(); o && o->current()) o->setDone(true);
}

// ---- A duck ----

void Paperella::describe(engine::TypeBuilder<Paperella>& b) {
  b.field("paperelle", &Paperella::paperelle)
      .field("withObjective", &Paperella::withObjective)
      .method("instantiated", &Paperella::instantiated)
      .method("deleted", &Paperella::deleted);
}

void Paperella::instantiated() {
  if (auto* input = getComponent<InputObject>()) input->setEnabled(true);
  collectSounds();
  if (!paperelle) paperelle = ducks();
}

void Paperella::deleted() {
  if (auto* input = getComponent<InputObject>()) input->setEnabled(false);
  sendMessageUpwards("rescanInputStackFast");
}

void Paperella::collectSounds() {
  audioSources.clear();
  for (engine::AudioSource* a : object().getComponents<engine::AudioSource>()) audioSources.emplace_back(a);
}

Paperelle* Paperella::ducks() {
  if (Paperelle* p = paperelle.get()) return p;
  engine::Object* place = object().parent();
  if (!place) return nullptr;
  // Matches the parent object itself, so only a duck directly under a place finds the game that
  // lists it.
  for (Paperelle* p : world().findObjectsOfType<Paperelle>(true))
    for (auto& s : p->slots)
      if (s && &s->object() == place) return p;
  return nullptr;
}

void Paperella::act() {
  if (audioSources.empty()) collectSounds();
  // Only the first sound blocks a tap, and it blocks the objective too; another one still playing
  // is cut off below.
  if (!audioSources.empty())
    if (engine::AudioSource* first = audioSources.front().get(); first && first->isPlaying()) return;
  if (withObjective)
    if (Paperelle* p = ducks()) p->objectiveSetup();
  for (auto& a : audioSources)
    if (engine::AudioSource* s = a.get()) s->stop();
  if (audioSources.empty()) return;
  const int pick = random.next(static_cast<int>(audioSources.size()));
  if (engine::AudioSource* s = audioSources[pick].get()) s->play();
}

}  // namespace game
