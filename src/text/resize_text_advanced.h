#pragma once
// A font size proportional to the on-screen height of an interface text's rectangle: the text keeps its
// proportion to its rectangle on every screen. resize(f) scales it further by up to resizeFactor (the coin
// and point counters pulse through it).
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class RichText;
}  // namespace engine

namespace game {

class ResizeTextAdvanced : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ResizeTextAdvanced>& b);

  // Configured.
  float naturalSizeRect = 1;  // the rectangle's on-screen height at which the text has its own font size
  float resizeFactor = 1.3f;  // the factor at resize(1)

  // Run time (set when first enabled).
  engine::Ref<engine::RichText> text;
  engine::Ref<engine::RectTransform> rect;
  float fontSize = 0;  // the text's own font size
  float factor = 1;
  engine::Ref<engine::Camera> canvasCamera;
  float distance = 0;
  engine::Ref<engine::Canvas> canvas;
  engine::Vec2 oldSize{0};
  engine::Vec3 oldCanvasSize{0};
  float param = 0;  // the rectangle's height on screen, with its sign

  // factor = lerp(1, resizeFactor, f clamped to 0..1), then the font size is set again; starts the component
  // first when it has not started.
  void resize(float f);

  void onEnable() override;
  void update() override;

 private:
  void setup();
  void completeUpdate();
  void setSize();
};

}  // namespace game
