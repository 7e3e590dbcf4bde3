/*
 * Fills randomly ordered places with people, starts their walk when a start object gets a
 * dynamicCollision, and switches them to a hit animation on collided. PeopleGenerator gives each
 * new person the same baseAnim as second clip before calling initialize, which samples that clip
 * to work out where the start object goes. initialize also links the start object back to its
 * person, so dynamicCollision can find the clips to play. firstTime stays true until the first
 * hit; after that, dynamicCollision does nothing.
 */
#include "minigames/walking_person.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/random.h"
#include "engine/world.h"
#include "minigames/dynamic_collider.h"
#include "minigames/random_order.h"

namespace game {

namespace {
void setClipTime(engine::Animation* clip, float t) {
  if (!clip) return;
  // Setting the time alone moves nothing; sample applies the pose at once, so initialize can read
  // positions without waiting for a frame.
  for (engine::AnimationState* s : clip->states()) s->time = t;
  clip->sample();
}
}  // namespace

void WalkingPersonParameters::describe(engine::TypeBuilder<WalkingPersonParameters>& b) {
  b.field("time", &WalkingPersonParameters::time)
      .field("distanceMultiplier", &WalkingPersonParameters::distanceMultiplier);
}

void WalkingPerson::describe(engine::TypeBuilder<WalkingPerson>& b) {
  b.field("time", &WalkingPerson::time)
      .field("distanceMultiplier", &WalkingPerson::distanceMultiplier)
      .field("hitAnimation", &WalkingPerson::hitAnimation)
      .field("walkingPersonStart", &WalkingPerson::walkingPersonStart)
      .field("anim", &WalkingPerson::anim)
      .field("secondAnim", &WalkingPerson::secondAnim)
      .field("repeatEachTime", &WalkingPerson::repeatEachTime)
      .field("repeatOtherHits", &WalkingPerson::repeatOtherHits)
      .field("firstTime", &WalkingPerson::firstTime)
      .method("collided", &WalkingPerson::collided)
      .method("globalHit", &WalkingPerson::globalHit);
}

void WalkingPerson::initialize() {
  // Parameters found on a parent replace this person's own time and distanceMultiplier.
  if (auto* parameters = object().getComponentInParent<WalkingPersonParameters>(true)) {
    time = parameters->time;
    distanceMultiplier = parameters->distanceMultiplier;
  }
  WalkingPersonStart* start = walkingPersonStart.get();
  if (start) start->walkingPerson = this;
  firstTime = true;
  engine::Animation* clips[] = {anim.get(), secondAnim.get()};
  for (engine::Animation* clip : clips)
    if (clip) clip->play();
  // Both clips go to 0 before p0 is read, since either may move the start object.
  for (engine::Animation* clip : clips) setClipTime(clip, 0);
  const engine::Vec3 p0 = start ? start->transform().position() : engine::Vec3(0);
  for (engine::Animation* clip : clips) setClipTime(clip, time);
  if (start) {
    engine::Transform& t = start->transform();
    // Continues the line from p0 through the position at time by distanceMultiplier times that
    // distance. With p0 at z 0, a sampled z of 3 and a multiplier of 1, the start lands at z 6; a
    // multiplier of 0 leaves it at 3.
    t.setPosition(t.position() - (p0 - t.position()) * distanceMultiplier);
  }
  for (engine::Animation* clip : clips) {
    setClipTime(clip, 0);
    if (clip) clip->stop();
  }
}

void WalkingPerson::collided() {
  if (!firstTime && !repeatEachTime) return;
  if (engine::Animation* clip = anim.get()) {
    clip->rewind();
    clip->play(hitAnimation);
  }
  // Speed 0 holds the walk at the point it had reached. For generated people this clip is the
  // shared baseAnim.
  if (engine::Animation* walk = secondAnim.get())
    for (engine::AnimationState* s : walk->states()) s->speed = 0;
  firstTime = false;
}

void WalkingPerson::globalHit() {
  // A person not yet hit reacts only with repeatOtherHits; one already hit passes here, but
  // collided still requires repeatEachTime.
  if (!firstTime || repeatOtherHits) collided();
}

void WalkingPersonStart::describe(engine::TypeBuilder<WalkingPersonStart>& b) {
  b.field("walkingPerson", &WalkingPersonStart::walkingPerson)
      .field("walkingPersonTarget", &WalkingPersonStart::walkingPersonTarget)
      .field("destroyTime", &WalkingPersonStart::destroyTime)
      .method("dynamicCollision", &WalkingPersonStart::dynamicCollision)
      .method("destroyPerson", &WalkingPersonStart::destroyPerson);
}

void WalkingPersonStart::dynamicCollision(DynamicCollider*) {
  WalkingPerson* person = walkingPerson.get();
  if (!person || !person->firstTime) return;
  if (engine::Animation* clip = person->anim.get()) clip->play();
  if (engine::Animation* clip = person->secondAnim.get()) clip->play();
  // The delayed call goes by name, so the string must match the one registered in describe.
  invoke(std::string_view("destroyPerson"), destroyTime);
}

void WalkingPersonStart::destroyPerson() {
  // The target is only deactivated, not deleted.
  if (engine::Object* target = walkingPersonTarget.get()) target->setActive(false);
}

void PeopleGenerator::describe(engine::TypeBuilder<PeopleGenerator>& b) {
  b.field("peopleReferences", &PeopleGenerator::peopleReferences)
      .field("people", &PeopleGenerator::people)
      .field("numberOfPeople", &PeopleGenerator::numberOfPeople)
      .field("baseAnim", &PeopleGenerator::baseAnim);
}

void PeopleGenerator::start() {
  engine::Random random = engine::Random::fromClock();
  std::vector<engine::Object*> places;
  for (const auto& ref : peopleReferences)
    if (engine::Object* o = ref.get()) places.push_back(o);
  orderByRandomKeys(places, random);
  // With 5 places and numberOfPeople 3, the first 3 of the random order remain; a negative number
  // gives none.
  if (static_cast<int>(places.size()) > numberOfPeople) places.resize(std::max(numberOfPeople, 0));
  std::vector<std::shared_ptr<engine::TemplateResource>> templates;
  for (const auto& t : people)
    if (t) templates.push_back(t);
  // choice.front() below needs at least one template.
  if (templates.empty()) return;
  for (engine::Object* place : places) {
    // Each place draws from a fresh copy of the full list, so the same template can appear more
    // than once.
    std::vector<std::shared_ptr<engine::TemplateResource>> choice = templates;
    orderByRandomKeys(choice, random);
    engine::Object* person = world().instantiate(*choice.front(), place);
    if (!person) continue;
    person->setActive(true);
    placed.push_back(person);
    for (WalkingPerson* walker : person->getComponentsInChildren<WalkingPerson>(true)) {
      walker->secondAnim = baseAnim.get();
      walker->initialize();
    }
  }
}

}  // namespace game
