#include "engine/render/render_types.h"

#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"

namespace engine {

void registerRenderTypes(Registry& r) {
  r.add<Camera, Behaviour>("Camera");
  r.add<Renderer, Behaviour>("Renderer");
  r.add<MeshFilter, Component>("MeshFilter");
  r.add<MeshRenderer, Renderer>("MeshRenderer");
  r.add<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
  r.add<SpriteRenderer, Renderer>("SpriteRenderer");
  r.add<Light, Behaviour>("Light");
  r.add<LightProbeGroup, Component>("LightProbeGroup");
  r.add<ScreenPicture, Behaviour>("ScreenPicture");
  r.add<ScreenText, Behaviour>("ScreenText");
  r.addWorldSetup([](World& w) { installRender(w); });
}

}  // namespace engine
