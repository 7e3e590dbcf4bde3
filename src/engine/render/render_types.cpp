/*
 * Ties the render component classes to the names data uses for them, and leaves the registry a
 * setup step that installs the render system in a world. installRender is idempotent, so a world
 * that already has one is fine.
 */
#include "engine/render/render_types.h"

#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"

namespace engine {

void registerRenderTypes(Registry& r) {
  r.add<Camera>("Camera");
  r.add<Renderer>("Renderer");
  r.add<MeshFilter>("MeshFilter");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<Light>("Light");
  r.add<LightProbeGroup>("LightProbeGroup");
  r.add<ScreenPicture>("ScreenPicture");
  r.add<ScreenText>("ScreenText");
  r.addWorldSetup([](World& w) { installRender(w); });
}

}  // namespace engine
