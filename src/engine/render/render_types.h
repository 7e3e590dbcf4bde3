#pragma once
namespace engine {
class Registry;
// Registers the render area's component classes: Camera, Renderer, MeshFilter, MeshRenderer,
// SkinnedMeshRenderer, SpriteRenderer, Light, LightProbeGroup, ScreenPicture, ScreenText.
void registerRenderTypes(Registry& registry);
}  // namespace engine
