#pragma once
// Planes stretched over the screen in front of their camera (the camera on the component's own object).
// FullscreenPlane: a coloured plane whose transparency the object viewer drives, placed and scaled when its
// first frame begins. FullscreenPlaneBackground: a plane fitted to the camera once.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"

namespace game {

class FullscreenPlane : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FullscreenPlane>& b);

  engine::Ref<engine::Renderer> plane;  // the plane to place, scale and make transparent
  bool flip = false;                    // mirror the plane on both axes it stretches
  bool extraSize = true;                // measure the half size times 1.95 instead of 2: slightly over the screen
  float heightPercent = -1;             // below 0: cover the whole screen; else the fitted size's fraction
  float widthPercent = 0.9f;
  float ratio = 1.3333334f;
  float maxAlpha = 1;    // the material's alpha at first use: transparency 1 means this alpha
  bool started = false;  // maxAlpha has been read

  // 0 invisible, 1 at maxAlpha; a negative value also hides the plane's object.
  float transparence();
  void setTransparence(float value);

  void start() override;

 private:
  void readMaxAlpha();
  void place();
};

class FullscreenPlaneBackground : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FullscreenPlaneBackground>& b);
  engine::Ref<engine::Renderer> plane;
  void start() override;
};

}  // namespace game
