/*
 * Keeps the state of one-event objectives as text: reset() and doneTrigger() write it, and
 * parameterSet() turns it back into the done flag. The store kind instead looks at its viewers and
 * sets the flag itself. The placing kind writes its drawn item's index before the flag and,
 * through link(), keeps objective and item pointing at each other.
 */
#include "care/objective_simple.h"

#include "engine/format.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"
#include "text/language_selector.h"

namespace game {

void ObjectiveSimple::reset(int numDays) {
  Objective::reset(numDays);
  setParameter("0");
}

// Any number but 0 means done; a text that is not a number leaves _done as it was.
void ObjectiveSimple::parameterSet() {
  if (std::optional<int> value = engine::parseInt(_param)) _done = *value != 0;
}

void ObjectiveSimple::doneTrigger() {
  Objective::doneTrigger();
  setParameter("1");
}

void ObjectiveStore::describe(engine::TypeBuilder<ObjectiveStore>& b) { b.field("viewers", &ObjectiveStore::viewers); }

void ObjectiveStore::testGoDone() {
  // A viewer with no item left to show is empty.
  for (auto& v : viewers)
    if (v && v->currentItem()) return;
  // Set directly and not through doneTrigger(), so the parameter text is not rewritten here.
  goDone = true;
  _done = true;
}

void ObjectivePlaceObject::describe(engine::TypeBuilder<ObjectivePlaceObject>& b) {
  b.field("objects", &ObjectivePlaceObject::objects)
      .field("basePlace", &ObjectivePlaceObject::basePlace)
      .field("baseObject", &ObjectivePlaceObject::baseObject);
}

ObjectivePlaceObject::ObjectivePlaceObject() : random_(engine::Random::fromClock()) {}

int ObjectivePlaceObject::weight() {
  int n = 0;
  for (auto& item : objects)
    if (item && item->forBaby()) ++n;
  return n;
}

void ObjectivePlaceObject::link(ObjectViewerInfo* item) {
  // The back link is cleared only while it still names this objective: another one may have linked
  // the item since.
  if (ObjectViewerInfo* previous = obj.get())
    if (previous->objective.get() == this) previous->objective = nullptr;
  obj = item;
  if (item) item->objective = this;
}

void ObjectivePlaceObject::reset(int numDays) {
  ObjectiveSimple::reset(numDays);
  // Unlinked before the draw, so that a day without a suitable item does not keep the previous
  // one.
  link(nullptr);
  std::vector<ObjectViewerInfo*> suitable;
  for (auto& item : objects)
    if (item && item->forBaby()) suitable.push_back(item.get());
  if (suitable.empty()) return;  // nothing to draw: no item today
  ObjectViewerInfo* drawn = suitable[static_cast<size_t>(random_.next(static_cast<int>(suitable.size())))];
  link(drawn);
  setParameter(drawn->index + " 0");
}

// "3 1" links the first candidate whose index is "3" and sets done. An index that matches no
// candidate unlinks and clears done; a missing or unreadable flag leaves done unchanged.
void ObjectivePlaceObject::parameterSet() {
  const std::vector<std::string_view> f = fields(_param);
  ObjectViewerInfo* found = nullptr;
  if (!f.empty())
    for (auto& item : objects)
      if (item && item->index == f[0]) {
        found = item.get();
        break;
      }
  link(found);
  if (!found) {
    _done = false;
    return;
  }
  if (f.size() > 1)
    if (std::optional<int> value = engine::parseInt(f[1])) _done = *value != 0;
}

void ObjectivePlaceObject::doneTrigger() {
  // The simple completion rewrites the text to "1": the item's index is read before it.
  const std::vector<std::string_view> f = fields(_param);
  // Copied, because f holds only views, which must not be used once the text is rewritten.
  const std::string index = f.empty() ? std::string() : std::string(f[0]);
  ObjectiveSimple::doneTrigger();
  setParameter(index + " 1");
}

std::string ObjectivePlaceObject::ToString(int index) {
  ObjectViewerInfo* item = obj.get();
  if (!item) return "";
  return Internationalize::TranslatedString(index == 0 ? basePlace + item->placeIndex : baseObject + item->index);
}

}  // namespace game
