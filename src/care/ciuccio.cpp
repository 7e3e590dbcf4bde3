/*
 * Handles the pacifier from both ends. init() finds the mouth slot, points the games slot at it
 * and arms a timer that empties it again. On the placed model, instantiated() and deleted() work
 * as a pair: the first takes a calming request from the baby and the second returns it.
 * `holdsCalming_` records between them whether a request is still out.
 */
#include "care/ciuccio.h"

#include "baby/character_base.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "objects/object_viewer.h"
#include "objects/slot_positioning.h"
#include "scene/reference.h"

namespace game {

void Ciuccio::describe(engine::TypeBuilder<Ciuccio>& b) {
  b.field("baby", &Ciuccio::baby)
      .field("reference", &Ciuccio::reference)
      .field("viewer", &Ciuccio::viewer)
      .field("others", &Ciuccio::others)
      .field("minTime", &Ciuccio::minTime)
      .field("maxTime", &Ciuccio::maxTime)
      .method("delete", &Ciuccio::remove);
}

SlotPositioning* Ciuccio::mouthSlot() {
  // A found slot is kept; after a failed search the next call searches and logs again.
  if (SlotPositioning* s = slot.get()) return s;
  engine::Object* holder = baby.get();
  Reference* ref = holder ? Reference::find(*holder, reference) : nullptr;
  if (!ref) {
    engine::Log::error("pacifier " + object().path() + ": no Reference " + std::to_string(reference) + " under " +
                       (holder ? holder->path() : std::string("a missing baby")));
    return nullptr;
  }
  SlotPositioning* s = ref->object().getComponent<SlotPositioning>();
  if (!s)
    if (engine::Object* target = ref->referenced.get()) s = target->getComponent<SlotPositioning>();
  if (!s)
    engine::Log::error("pacifier " + object().path() + ": the Reference " + ref->object().path() +
                       " marks no SlotPositioning");
  slot = s;
  return s;
}

void Ciuccio::init(SlotPositioningGames* games) {
  for (auto& other : others)
    if (Ciuccio* c = other.get(); c && c != this) c->remove();
  SlotPositioning* mouth = mouthSlot();
  if (!mouth) return;
  mouth->viewer = viewer;
  mouth->withObject = true;
  if (games) games->slotPositioningRoute = mouth;
  // An earlier timer must go first, or it would take this pacifier out too early.
  cancelInvoke();
  // With 60 and 180 seconds, a draw of 0.25 gives 60 + 120 * 0.25 = 90 seconds.
  const double stay = minTime + (maxTime - minTime) * rand.nextDouble();
  invoke(std::string_view("delete"), stay);
}

void Ciuccio::remove() {
  cancelInvoke();
  // `slot` is read directly, not through mouthSlot(), so a pacifier whose slot was not yet looked
  // up does nothing here and logs no error.
  if (SlotPositioning* s = slot.get(); s && s->currentRealObject) s->removeObject();
}

// ---- The pacifier model ----

void OggettoCiuccio::describe(engine::TypeBuilder<OggettoCiuccio>& b) {
  b.field("objectiveName", &OggettoCiuccio::objectiveName)
      .method("instantiated", &OggettoCiuccio::instantiated)
      .method("deleted", &OggettoCiuccio::deleted);
}

void OggettoCiuccio::instantiated() {
  baby = object().getComponentInParent<CharacterBase>(true);
  CharacterBase* cb = baby.get();
  if (!cb) return;
  // Copied before stopCry(), so the objective is judged on whether the baby was crying when the
  // pacifier went in.
  const CharacterBase::State st = cb->state();
  if (st.crying && !st.sleeping && !objectiveName.empty())
    if (auto* engine = world().findObjectOfType<ObjectiveManager>()) {
      engine->initialize();
      if (Objective* o = engine->objective(objectiveName); o && o->current()) o->setDone(true);
    }
  if (cb->sleepNowActived) return;
  // Keeps the requests balanced: two placings in a row take one request, and one deleted() returns
  // it.
  if (!holdsCalming_) {
    holdsCalming_ = true;
    cb->stopCry();
  }
  if (!cb->state().pacifier) cb->changeState([](CharacterBase::State& s) { s.pacifier = true; });
}

void OggettoCiuccio::deleted() {
  CharacterBase* cb = baby.get();
  if (!cb) return;
  // What the placing took is always given back, a forced nap or not: otherwise the baby could never cry
  // again, and the mouth would read as full with nothing in it.
  if (holdsCalming_) {
    holdsCalming_ = false;
    cb->canStartCry();
  }
  if (!cb->state().pacifier) return;
  // Read after canStartCry(), so a change that call makes to the state is not overwritten by this
  // full write.
  CharacterBase::State s = cb->state();
  s.pacifier = false;
  // A full write during a forced nap would end the nap: the flag goes in with a store that does not.
  if (cb->sleepNowActived) cb->setFastState(s);
  else cb->setState(s);
}

}  // namespace game
