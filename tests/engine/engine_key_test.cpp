// The engine's own operations take an EngineKey, and code outside the engine (this file stands for game
// code) cannot make one, so it cannot call them. Checked at compile time.
#include <memory>
#include <type_traits>

#include "engine/world.h"

namespace {

using namespace engine;

template <class Key>
concept Makeable = requires {
  Key{};
}
|| std::is_default_constructible_v<Key>;

// Attaching a component by hand, with a key made on the spot or with one already held.
template <class Key>
concept AttachesWithNewKey = requires(Object& o, std::unique_ptr<Component> c) {
  o.attach(Key{}, std::move(c));
};
template <class Key>
concept AttachesWithHeldKey = requires(Object& o, std::unique_ptr<Component> c, const Key& key) {
  o.attach(key, std::move(c));
};

static_assert(!Makeable<EngineKey>);
static_assert(std::is_final_v<EngineKey>, "a class derived from the key could be made outside the engine");
static_assert(AttachesWithHeldKey<EngineKey>, "the checks below must fail only for want of a key");
static_assert(!AttachesWithNewKey<EngineKey>);

}  // namespace
