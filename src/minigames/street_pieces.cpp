/*
 * Small independent pieces of the street scene, most of them driven by trigger and collision
 * events. They tell the pram, passers-by and cars apart by object tag, then act on what they find
 * around the arriving object: the pram's extra brake, a sound, or an animator's trigger or speed.
 * Two pieces work without contacts and prepare the street itself, by spawning people at intervals
 * and by opening random sewer covers at awake. MoveTo just sends its object off to a goal.
 */
#include "minigames/street_pieces.h"

#include <numeric>
#include <utility>

#include "baby/baby.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"
#include "minigames/move_pram.h"
#include "scene/enable_objects.h"

namespace game {

namespace {

// The animator of a person or car: on it or above it, else below it.
engine::Animator* animatorOf(engine::Object& o) {
  if (engine::Animator* a = o.getComponentInParent<engine::Animator>()) return a;
  return o.getComponentInChildren<engine::Animator>();
}

// Seeds the generator at the first draw and keeps it, so later draws continue one sequence instead
// of starting again from the clock.
engine::Random& drawn(std::optional<engine::Random>& r) {
  if (!r) r = engine::Random::fromClock();
  return *r;
}

}  // namespace

// ---- BrakePramWhenEntering ----

void BrakePramWhenEntering::describe(engine::TypeBuilder<BrakePramWhenEntering>& b) {
  b.field("tagName", &BrakePramWhenEntering::tagName).field("brake", &BrakePramWhenEntering::brake);
}

// Adds to a sum that other zones share, and leaving takes the same amount off again: inside zones
// of 2 and 3 the pram has 5, and 3 after leaving the first. brake must therefore not change while
// the pram is inside.
void BrakePramWhenEntering::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(tagName)) return;
  if (MovePram* p = other.object().getComponentInParent<MovePram>()) p->extraBrake += brake;
}

void BrakePramWhenEntering::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag(tagName)) return;
  if (MovePram* p = other.object().getComponentInParent<MovePram>()) p->extraBrake -= brake;
}

// ---- PlaySoundWhenEntering ----

void PlaySoundWhenEntering::describe(engine::TypeBuilder<PlaySoundWhenEntering>& b) {
  b.field("tagName", &PlaySoundWhenEntering::tagName)
      .field("audioSource", &PlaySoundWhenEntering::audioSource)
      .field("hitOnlyWhenLoseCoin", &PlaySoundWhenEntering::hitOnlyWhenLoseCoin);
}

void PlaySoundWhenEntering::onTriggerEnter(engine::Collider& other) { arrived(other.object(), false); }

void PlaySoundWhenEntering::onCollisionEnter(const engine::Collision& collision) {
  if (collision.object) arrived(*collision.object, true);
}

void PlaySoundWhenEntering::arrived(engine::Object& other, bool collision) {
  // played turns true at the first contact, whatever its tag, and limits just the search for a
  // source. The sound itself plays again at each matching arrival.
  if (!played) {
    played = true;
    if (!audioSource) audioSource = object().getComponent<engine::AudioSource>();
  }
  engine::AudioSource* sound = audioSource.get();
  if (!sound || !other.compareTag(tagName)) return;
  // The speed condition holds for collisions alone; a trigger contact plays at any speed.
  // Something without a MovePram above it stays silent here.
  if (collision && hitOnlyWhenLoseCoin) {
    MovePram* p = other.getComponentInParent<MovePram>();
    if (!p || !p->HasHitSpeed()) return;
  }
  sound->play();
}

// ---- TriggerBabyInPramWhenEntering ----

void TriggerBabyInPramWhenEntering::describe(engine::TypeBuilder<TriggerBabyInPramWhenEntering>& b) {
  b.field("triggerId", &TriggerBabyInPramWhenEntering::triggerId)
      .field("animator", &TriggerBabyInPramWhenEntering::animator);
}

void TriggerBabyInPramWhenEntering::onTriggerEnter(engine::Collider& other) { arrived(other.object()); }

void TriggerBabyInPramWhenEntering::onCollisionEnter(const engine::Collision& collision) {
  if (collision.object) arrived(*collision.object);
}

void TriggerBabyInPramWhenEntering::arrived(engine::Object& other) {
  // Searches up from the arriving object to the pram, then down to the baby and its animator. A
  // result is kept for later contacts; after a failure the next contact searches again.
  if (!animator) {
    MovePram* pram = other.getComponentInParent<MovePram>();
    Baby* baby = pram ? pram->object().getComponentInChildren<Baby>() : nullptr;
    if (baby) animator = baby->object().getComponentInChildren<engine::Animator>();
  }
  engine::Animator* a = animator.get();
  if (!a || !other.compareTag("Pram")) return;
  a->setTrigger(triggerId);
  played = true;
}

// ---- TurnPeople ----

void TurnPeople::describe(engine::TypeBuilder<TurnPeople>& b) { b.field("direzione", &TurnPeople::direzione); }

void TurnPeople::onTriggerEnter(engine::Collider& other) {
  engine::Object& person = other.object();
  if (!person.compareTag("Uomo") && !person.compareTag("Donna")) return;
  if (direzione.empty()) return;
  // The entries of direzione are animator trigger names, and one is drawn with equal chance. The
  // empty list is turned away above, as there would be no index to draw.
  const std::string& d = direzione[static_cast<size_t>(drawn(random_).next(static_cast<int>(direzione.size())))];
  ScalaHuman* human = person.getComponentInParent<ScalaHuman>();
  if (!human) {
    engine::logWarning(*this, "the passer-by \"" + person.name() + "\" has no ScalaHuman; it does not turn");
    return;
  }
  if (human->hit) return;  // a person turns once
  // The mark sits on the person, so it counts for the other turning zones too: the first one
  // reached decides. It is set even when no animator is found.
  human->hit = true;
  if (engine::Animator* a = animatorOf(person)) a->setTrigger(d);
}

// ---- PeopleTriggerScale ----

void PeopleTriggerScale::describe(engine::TypeBuilder<PeopleTriggerScale>& b) {
  b.field("animMan", &PeopleTriggerScale::animMan);
}

// An animator set in the scene wins. People made by RNDPeopleScale get this component at run time
// with none set, so they find their own here.
void PeopleTriggerScale::start() {
  if (!animMan) animMan = object().getComponent<engine::Animator>();
}

void PeopleTriggerScale::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Scale")) return;
  if (engine::Animator* a = animMan.get()) a->setTrigger("Scale");
}

void PeopleTriggerScale::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag("Scale")) return;
  if (engine::Animator* a = animMan.get()) a->setTrigger("Walk");
}

// ---- PeopleTriggerStriscie ----

void PeopleTriggerStriscie::describe(engine::TypeBuilder<PeopleTriggerStriscie>& b) {
  b.field("peopleSuStriscie", &PeopleTriggerStriscie::peopleSuStriscie);
}

// Stops a car that arrives while someone is inside. A car already inside when a person arrives is
// not stopped by this.
void PeopleTriggerStriscie::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Auto") || !peopleSuStriscie) return;
  if (engine::Animator* a = other.object().getComponentInParent<engine::Animator>()) a->setFloat("Speed", 0);
}

void PeopleTriggerStriscie::onTriggerStay(engine::Collider& other) {
  if (!other.object().compareTag("Auto")) {
    // Set again at each stay event, not at entry. If two people are inside and one leaves, the
    // exit clears the flag and the other's next stay restores it.
    peopleSuStriscie = true;
    return;
  }
  if (peopleSuStriscie) return;
  // Cars inside get their speed back here, once the last person has left and the flag stays false.
  if (engine::Animator* a = other.object().getComponentInParent<engine::Animator>()) a->setFloat("Speed", 1);
}

void PeopleTriggerStriscie::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag("Auto")) peopleSuStriscie = false;
}

// ---- RNDPeopleScale ----

void RNDPeopleScale::describe(engine::TypeBuilder<RNDPeopleScale>& b) {
  b.field("templatePeople", &RNDPeopleScale::templatePeople)
      .field("placeFolderPeopleScale", &RNDPeopleScale::placeFolderPeopleScale)
      .field("peopleUomo", &RNDPeopleScale::peopleUomo)
      .field("peopleDonna", &RNDPeopleScale::peopleDonna)
      .field("rndTime", &RNDPeopleScale::rndTime)
      .method("RndItems", &RNDPeopleScale::RndItems);
}

void RNDPeopleScale::start() {
  if (rndTime <= 0) {
    engine::logError(*this, "rndTime: " + std::to_string(rndTime) + " is not above 0; nobody takes the stairs");
    return;
  }
  // The first person comes without delay, then one attempt follows every rndTime seconds.
  invokeRepeating("RndItems", 0, rndTime, [this] { RndItems(); });
}

void RNDPeopleScale::RndItems() {
  if (templatePeople.empty() || placeFolderPeopleScale.empty()) return;
  engine::Random& r = drawn(random_);
  const auto& t = templatePeople[static_cast<size_t>(r.next(static_cast<int>(templatePeople.size())))];
  engine::Object* place =
      placeFolderPeopleScale[static_cast<size_t>(r.next(static_cast<int>(placeFolderPeopleScale.size())))].get();
  // An empty entry in either list makes this round pass without a person; the next round draws
  // afresh.
  if (!t || !place) return;
  engine::Object* person = world().instantiate(*t, place);
  if (!person) return;
  person->addComponent<PeopleTriggerScale>();
  auto* body = person->getComponent<engine::Rigidbody>();
  if (!body) body = person->addComponent<engine::Rigidbody>();
  // Kinematic, so gravity and collisions do not push the person about. A body that the template
  // already has is reused.
  body->isKinematic = true;
  if (engine::Animator* a = person->getComponent<engine::Animator>())
    a->setController(person->compareTag("Uomo") ? peopleUomo : peopleDonna);
  // Removal is booked at birth, which keeps the number of people bounded although the spawning
  // never ends by itself.
  world().destroy(person, kPersonLife);
}

// ---- SewerCoverGenerator ----

void SewerCoverGenerator::describe(engine::TypeBuilder<SewerCoverGenerator>& b) {
  b.field("covers", &SewerCoverGenerator::covers)
      .field("workers", &SewerCoverGenerator::workers)
      .field("numberOfWorkers", &SewerCoverGenerator::numberOfWorkers);
}

void SewerCoverGenerator::awake() {
  std::vector<int> order(covers.size());
  std::iota(order.begin(), order.end(), 0);
  engine::Random r = engine::Random::fromClock();
  // Shuffles the indices from the back. The draw runs from 0 to k inclusive, so an entry may stay
  // where it is; without that, some orders could not occur.
  for (int k = static_cast<int>(order.size()) - 1; k >= 1; --k) std::swap(order[k], order[r.next(k + 1)]);
  // Taking the first n of a shuffled order picks n different covers. More workers than covers
  // means all covers, and 0 or less opens none.
  const int n = std::min(numberOfWorkers, static_cast<int>(order.size()));
  for (int i = 0; i < n; ++i) {
    const size_t c = static_cast<size_t>(order[i]);
    if (engine::Object* cover = covers[c].get()) cover->setActive(false);
    // Cover and worker belong together by index: if the order starts 3, 0 and n is 2, covers 3 and
    // 0 go off and workers 3 and 0 come on. A cover beyond the workers list opens without a
    // worker.
    if (c < workers.size())
      if (engine::Object* worker = workers[c].get()) worker->setActive(true);
  }
}

// ---- MoveTo ----

void MoveTo::describe(engine::TypeBuilder<MoveTo>& b) { b.field("goal", &MoveTo::goal); }

void MoveTo::start() {
  auto* agent = object().getComponent<engine::NavMeshAgent>();
  engine::Object* g = goal.get();
  if (!agent || !g) {
    engine::logWarning(*this, agent ? "goal: not set; the extra stays" : "no NavMeshAgent; the extra stays");
    return;
  }
  // The goal's position is read once, so the extra does not follow a goal that moves later.
  agent->setDestination(g->transform().position());
}

}  // namespace game
