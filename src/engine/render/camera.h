#pragma once
// Cameras with real projection. Screen points are pixels from the bottom left of the camera's target (the
// screen of the application object, or its target texture); viewport points are 0..1 from the bottom left of
// the camera's own rectangle; the z of a screen or viewport point is the distance in front of the camera along
// its forward axis, in world units. The camera looks along its local +z. The main camera is the first enabled
// camera on an active object tagged "MainCamera", in load order.
// The view follows the transform's position and rotation (its scale is ignored). The viewport rectangle is
// clamped to the target. Rays through screen points start on the near plane.
// Every frame, in the rendering phase, each enabled camera raises onPostRender in depth order (ties in the
// order they were enabled); frames do not paint pictures: render() does, on demand.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace engine {

class RenderTexture;
class Shader;
class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// Scene data names the clear flags ("SolidColor") or gives their number.
bool readClearFlags(const Json& j, CameraClearFlags& v, LoadContext& ctx);
template <>
struct FieldCodec<CameraClearFlags> : CopyByValue<CameraClearFlags> {
  static bool read(const Json& j, CameraClearFlags& v, LoadContext& ctx) { return readClearFlags(j, v, ctx); }
};

class Camera : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Camera>& b);
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the vertical size of the view, world units
  Rect rect{0, 0, 1, 1};       // the viewport rectangle on the target
  float depth = 0;             // drawing order among cameras
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int cullingMask = -1;  // layers drawn, one bit a layer
  std::shared_ptr<RenderTexture> targetTexture;

  int targetWidth() const;  // pixels of the whole target
  int targetHeight() const;
  Rect pixelRect() const;
  void setPixelRect(Rect r);  // sets rect from pixels of the target
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;  // the set aspect, else pixelWidth / pixelHeight
  // Fixes the aspect until resetAspect (a later viewport change no longer alters it); 0 or less resets.
  void setAspect(float a) { aspect_ = a; }
  void resetAspect() { aspect_ = 0; }

  Mat4 worldToCameraMatrix() const;  // camera space: x right, y up, z forward
  // Overrides the matrix until reset (the transform no longer moves the view).
  void setWorldToCameraMatrix(const Mat4& m);
  void resetWorldToCameraMatrix();
  Mat4 cameraToWorldMatrix() const;
  // Camera space to clip space; depth 0 on the near plane, 1 on the far plane.
  Mat4 projectionMatrix() const;

  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  Ray screenPointToRay(Vec2 screen) const;
  Ray viewportPointToRay(Vec2 viewport) const;
  // Whether some of the world box lies inside the view volume (a conservative test).
  bool inFrustum(const Bounds& worldBounds) const;
  // The same test against a precomputed projectionMatrix() * worldToCameraMatrix().
  static bool inFrustum(const Mat4& viewProjection, const Bounds& worldBounds);
  bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }

  // Draws what the camera sees into its target texture now (a software picture; without a target texture,
  // into the world's screen picture) and raises onPostRender.
  void render();
  // render() with every object drawn by `shader` (the software picture paints the same colours); a non-empty
  // tag would limit it to shaders with that tag. The last shader used is kept for tests and tools.
  void renderWithShader(std::shared_ptr<Shader> shader, const std::string& replacementTag);
  const std::shared_ptr<Shader>& lastReplacementShader() const { return lastReplacement_; }
  // Raised after each render of this camera.
  Event<Camera&> onPostRender;

  static Camera* main(const World& world);

  void onEnable() override;
  void onDisable() override;

 private:
  float aspect_ = 0;  // above 0: set by setAspect
  std::shared_ptr<Shader> lastReplacement_;
  bool customView_ = false;
  Mat4 customWorldToCamera_{1};
};

}  // namespace engine
