/*
 * Lets one objective stand for several others. A group works out its state by asking its members
 * at each call, and latches its done flag once they are all done. A random objective forwards
 * questions about its state to one drawn candidate through member(), which draws on demand, so a
 * mere question can make the draw. Its parameter text is the candidate's index, which lets the
 * same choice be restored later.
 */
#include "care/objective_group.h"

#include "engine/format.h"

namespace game {

void ObjectiveGroup::describe(engine::TypeBuilder<ObjectiveGroup>& b) {
  b.field("objectives", &ObjectiveGroup::objectives);
}

bool ObjectiveGroup::current() {
  for (auto& m : objectives)
    if (m && m->current()) return true;
  return false;
}

bool ObjectiveGroup::failed() {
  for (auto& m : objectives)
    if (m && m->failed()) return true;
  return false;
}

bool ObjectiveGroup::done() {
  testGoDone();
  for (auto& m : objectives)
    if (m && !m->done()) return _done;
  // A group with no members, or with null references alone, also gets here and counts as done.
  _done = true;
  return true;
}

void ObjectiveRandom::describe(engine::TypeBuilder<ObjectiveRandom>& b) {
  b.field("randomObjectives", &ObjectiveRandom::randomObjectives);
}

ObjectiveRandom::ObjectiveRandom() : random_(engine::Random::fromClock()) {}

void ObjectiveRandom::setup(bool force) {
  if (currentObjective && !force) return;
  std::vector<int> pool;
  for (size_t i = 0; i < randomObjectives.size(); ++i)
    if (Objective* o = randomObjectives[i].get())
      for (int w = o->weight(); w > 0; --w) pool.push_back(static_cast<int>(i));
  // With nothing to draw from, the previous choice stays, even when force is set.
  if (pool.empty()) return;
  currentIndex = pool[static_cast<size_t>(random_.next(static_cast<int>(pool.size())))];
  currentObjective = randomObjectives[static_cast<size_t>(currentIndex)];
}

Objective* ObjectiveRandom::member() {
  setup(false);
  return currentObjective.get();
}

Objective* ObjectiveRandom::showedObjective() {
  Objective* m = member();
  return m ? m->showedObjective() : this;
}

bool ObjectiveRandom::actived() {
  Objective* m = member();
  return m && m->actived();
}

void ObjectiveRandom::setActived(bool value) {
  if (Objective* m = member()) m->setActived(value);
}

bool ObjectiveRandom::done() {
  Objective* m = member();
  return m && m->done();
}

bool ObjectiveRandom::failed() {
  Objective* m = member();
  return m && m->failed();
}

bool ObjectiveRandom::current() {
  Objective* m = member();
  return m && m->current();
}

bool ObjectiveRandom::currentForSync() {
  Objective* m = member();
  return m && m->currentForSync();
}

bool ObjectiveRandom::shouldBeCurrent() {
  Objective* m = member();
  return m && m->shouldBeCurrent();
}

bool ObjectiveRandom::shouldBeCurrentInSync() {
  Objective* m = member();
  return m && m->shouldBeCurrentInSync();
}

bool ObjectiveRandom::inactive() {
  Objective* m = member();
  // Without a member the objective reads as inactive, so the engine's all-done scan does not wait
  // for it.
  return !m || m->inactive();
}

std::string ObjectiveRandom::ToString() {
  Objective* m = member();
  return m ? m->ToString() : "";
}

std::string ObjectiveRandom::ToString(int index) {
  Objective* m = member();
  return m ? m->ToString(index) : "";
}

std::string ObjectiveRandom::parameter() { return std::to_string(currentIndex); }

void ObjectiveRandom::setParameter(const std::string& text) {
  _param = text;
  std::optional<int> index = engine::parseInt(text);
  // An index that is unreadable, out of range or points at an empty slot falls through to
  // setup(false), which keeps an existing draw and makes one otherwise.
  if (index && *index >= 0 && static_cast<size_t>(*index) < randomObjectives.size() &&
      randomObjectives[static_cast<size_t>(*index)]) {
    currentIndex = *index;
    currentObjective = randomObjectives[static_cast<size_t>(*index)];
  } else {
    setup(false);
  }
}

}  // namespace game
