#pragma once
// Two shared helpers that other subsystems call directly: ShowObjects shows one object in place of the
// children of its own object; SeedGenerator is a scene's shared source of seeds for other generators.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/registry.h"

namespace game {

class ShowObjects : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShowObjects>& b) { b.method("showOnly", &ShowObjects::showOnly); }
  // Deactivates every direct child but obj (by identity), then activates obj, which need not be a child.
  void showOnly(engine::Object* obj) {
    for (engine::Object* child : object().children())
      if (child != obj) child->setActive(false);
    if (obj) obj->setActive(true);
  }
};

class SeedGenerator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SeedGenerator>&) {}
  engine::Random rand = engine::Random::fromClock();  // seeded when the component is made
  // The next integer in [0, 2^31 - 1).
  int getSeed() { return rand.next(); }
};

}  // namespace game
