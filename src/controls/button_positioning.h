#pragma once
// Buttons placed from other things: an extra button that sits beside a reference button of an item bar and
// slides out beside it as the bar opens, and a button placed at the screen point of an object in the world.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Camera;
}

namespace game {

class MyButton;

class ButtonPositioning : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonPositioning>& b);

  engine::Ref<MyButton> reference;  // the bar button it slides out from
  float selfSize = 0.5f;            // its own widths in the slide
  float refSize = 0.5f;             // the reference's icon widths in the slide
  float interSize = 1;              // inter-spaces in the slide
  float multiplier = 1;             // scales the whole slide (negative: to the left)
  bool enableInStart = false;       // take the reference and ask for the interface sizes when first active
  engine::Ref<engine::Object> copyPositionOnDisabling;  // takes this object's position when it is disabled
  bool directPosition = false;                          // work in transform positions rather than pixels

  engine::Ref<MyButton> button;  // its own
  engine::Vec2 refPosition{0};
  engine::Rect iconSize;  // the reference's icon rectangle
  float iconInterSpace = 0;
  float lastExpansion = 1;

  // Takes its own button and the reference's position and size.
  void setup();
  // Places the button along the slide for the bar's expansion e.
  void expansion(float e);
  void resizeIconInterSpace(float space);

  void start() override;
  void onDisable() override;
};

class ButtonPositioningReference : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonPositioningReference>& b);

  engine::Ref<engine::Object> reference;        // the point in the world
  engine::Ref<engine::Camera> referenceCamera;  // the main camera when unset at creation

  // Its own button.
  MyButton* button() const;
  // Puts the button's pixel position at the screen point of `reference`, keeping its depth.
  void setup();

  void awake() override;
};

}  // namespace game
