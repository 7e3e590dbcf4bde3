#include "engine/engine_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/device/gestures.h"
#include "engine/physics/physics_types.h"
#include "engine/registry.h"
#include "engine/render/render_types.h"
#include "engine/services/services_types.h"
#include "engine/ui/text/text_types.h"
#include "engine/ui/ui_types.h"

namespace engine {
// Component and Behaviour are registered by the registry itself; the media areas add theirs here.
void registerEngineTypes(Registry& r) {
  r.add<GestureManager>("GestureManager");
  registerRenderTypes(r);
  registerTextTypes(r);
  registerUiTypes(r);
  registerAudioTypes(r);
  registerAnimationTypes(r);
  registerServiceTypes(r);
  registerPhysicsTypes(r);
}
}  // namespace engine
