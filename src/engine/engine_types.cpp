#include "engine/engine_types.h"

#include "engine/device/gestures.h"
#include "engine/registry.h"

namespace engine {
// Component and Behaviour are registered by the registry itself; the media areas add theirs here.
void registerEngineTypes(Registry& r) { r.add<GestureManager, Behaviour>("GestureManager"); }
}  // namespace engine
