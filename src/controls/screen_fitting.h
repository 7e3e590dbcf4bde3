#pragma once
// Fitting interface and scene elements to the screen. Most act once (at creation or when first active) and
// several then switch themselves off. W and H are the screen's pixel size; "round" is to the nearest integer,
// halves to even.
//   ScreenTextureScale          a screen-space picture's pixel inset scaled from a design resolution
//   RepositionScreenTexture     local x, y divided by the parent's scale
//   ResizeScreenTexture         local y scale times W / H
//   screenPosition              an object placed at a screen fraction in front of a camera
//   scaleDimension              one local scale component stretched by the screen's proportion
//   scaleDimensionPlanePercent  a backdrop plane that covers (or fits) the screen
//   ResizeToScreen              a box centred on the screen and scaled to fill it, again after a size change
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace game {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
float roundHalfEven(float v);

class ScreenTextureScale : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ScreenTextureScale>& b);
  float baseWidth = 800;
  float baseHeight = 600;
  bool fixedRatio = true;  // both axes scale by the height
  void awake() override;
};

class RepositionScreenTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RepositionScreenTexture>&) {}
  void start() override;
};

class ResizeScreenTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ResizeScreenTexture>&) {}
  void start() override;
};

class screenPosition : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<screenPosition>& b);
  engine::Ref<engine::Camera> referenceCamera;  // required
  float x = 0, y = 0, z = 0;
  engine::Vec3 deltaPoint{0};
  bool positionOnlyWithHeight = true;  // x counts in screen heights
  float lateralSwipe = 0, verticalSwipe = 0;
  bool continueUpdate = false;
  bool centerHorizontal = false;
  float centerHorizontalFactor = 0.5f;
  bool centerVertical = false;
  float centerVerticalFactor = 0.5f;
  bool correctionAvoided = false;  // deltaPoint in pixels rather than screen fractions

  void changeLateralSwipe(float h, float v);
  // Places the object; false (after an error line) without a camera.
  bool place();

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  bool reported_ = false;
};

class scaleDimension : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<scaleDimension>& b);
  enum class Direction { Width = 0, Height = 1 };
  enum class Skip { X = 0, Y = 1, Z = 2 };
  Direction direction = Direction::Height;
  float normalWidth = 16, normalHeight = 9;
  float minimumRatio = -1, maximumRatio = -1;  // H / W bounds; negative: none
  Skip skip = Skip::Z;
  bool invert = false;
  void update() override;
};

class scaleDimensionPlanePercent : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<scaleDimensionPlanePercent>& b);
  enum class ResizeMode { Fit = 0, Full = 1 };
  ResizeMode resizeMode = ResizeMode::Fit;
  engine::Ref<engine::Camera> referenceCamera;  // default: the main camera
  float naturalSizeX = 16, naturalSizeY = 9;
  float resizePlane = 1;
  void awake() override;
};

class ResizeToScreen : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ResizeToScreen>& b);
  engine::Ref<engine::Camera> referenceCamera;         // default: the main camera
  engine::Ref<engine::BoxCollider> referenceCollider;  // default: the one on the object
  engine::Vec2 savedScreenSize{0};                     // the screen size of the last fitting
  void fit();
  void start() override { fit(); }
  void lateUpdate() override;
};

}  // namespace game
