#pragma once
// Save records looked up by section name for the room and growth components, with the section kept as a
// weak handle: a store that goes away makes the lookup answer none instead of a dangling record.
#include <string>

#include "engine/ref.h"
#include "scene/extended_behaviour.h"
#include "state/data.h"
#include "state/data_field.h"

namespace game {

// The record of the section `name` of the owner's store as a T; none without a store, a section of that
// name or a record of that type. The section found is kept in `cache`.
template <class T>
T* namedRecord(ExtendedBehaviour& owner, const std::string& name, engine::Ref<DataField>& cache) {
  if (!cache)
    if (Data* store = owner.data().data.get())
      if (DataField* field = (*store)[name]) cache = field;
  DataField* field = cache.get();
  return field ? field->dataAs<T>() : nullptr;
}

// The record held by an already found section, or none.
template <class T>
T* cachedRecord(const engine::Ref<DataField>& cache) {
  DataField* field = cache.get();
  return field ? field->dataAs<T>() : nullptr;
}

}  // namespace game
