/*
 * Enters two component types in the registry and adds a world setup step that gives the world's
 * resources the clip loader.
 */
#include "engine/services/services_types.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/registry.h"
#include "engine/services/video_player.h"
#include "engine/world.h"

namespace engine {

void registerServiceTypes(Registry& r) {
  r.add<NavMeshAgent>("NavMeshAgent");
  r.add<VideoPlayer>("VideoPlayer");
  r.addWorldSetup([](World& w) { w.resources().addKind("videoClip", loadVideoClip); });
}

}  // namespace engine
