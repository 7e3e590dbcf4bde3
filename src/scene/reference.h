#pragma once
// A numbered pointer placed in a model: code that knows the number looks among an object's descendants
// for the Reference carrying it and uses the object it points at.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class Reference : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Reference>& b) {
    b.field("reference", &Reference::reference).field("referenced", &Reference::referenced);
  }
  int reference = 0;
  engine::Ref<engine::Object> referenced;

  // The first Reference with `number` on `root` or its descendants (inactive ones included), depth first;
  // null when there is none.
  static Reference* find(engine::Object& root, int number) {
    for (Reference* r : root.getComponentsInChildren<Reference>(true))
      if (r->reference == number) return r;
    return nullptr;
  }
};

}  // namespace game
