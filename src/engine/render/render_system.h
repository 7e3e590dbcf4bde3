#pragma once
// The rendering of one world: the resource kinds of the render area, the frame's rendering pass (visibility,
// then each enabled camera's post-render event in depth order), and the software picture a render paints:
// the camera's rectangle cleared with the background colour (Skybox and SolidColor; Depth and Nothing keep
// what was there), then every enabled renderer on a drawn layer and in view, back to front by the distance of
// its bounds' centre, as the filled box of its projected world bounds in its paint colour (alpha-blended),
// then the screen pictures on drawn layers by ascending z. A pixel is covered when its centre is in the box.
#include <memory>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Renderer;
class World;

class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // What cameras without a target texture draw into: the application's screen size.
  Texture2D& screen();
  // Enabled cameras and renderers on active objects, in the order they were enabled.
  std::vector<Camera*> cameras() const;
  std::vector<Renderer*> renderers() const;
  void add(Camera* c);
  void remove(Camera* c);
  void add(Renderer* r);
  void remove(Renderer* r);

  // The rendering phase's pass; the world runs it every frame.
  void renderFrame();
  // Paints what the camera sees into `out`, which is made the size of the camera's target.
  void paint(const Camera& camera, Texture2D& out);

 private:
  void updateVisibility();
  World& world_;
  int handler_ = 0;
  Texture2D screen_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Renderer>> renderers_;
};

// Makes the world's render system (idempotent): the resource kinds "texture", "renderTexture", "sprite",
// "shader", "material", "mesh" and "shaderVariantCollection", the rendering pass and the immediate-mode
// drawing pass. Call it once a world exists, before loading data that uses those kinds; render components
// also make it when first enabled.
RenderSystem& installRender(World& world);

// Renders one camera into a new texture (default: the size of the camera's target) through a temporary
// render texture, leaving the camera's own target as it was.
std::shared_ptr<Texture2D> renderToTexture(Camera& camera, int width = 0, int height = 0);

}  // namespace engine
