#pragma once
// Pieces of the input framework's test screens, not of the game: InputTest, a typed-event controller that
// takes every event type and writes what it receives to the engine log, and GuiElement, a screen-space
// picture on an object of its own, placed in screen fractions and sized in pixels.
#include <any>
#include <memory>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/input_controller.h"

namespace engine {
class Object;
class ScreenPicture;
class Texture;
class Transform;
class World;
}  // namespace engine

namespace game {

class InputTest : public InputController {
 public:
  using Base = InputController;
  static void describe(engine::TypeBuilder<InputTest>&) {}

  // "Acceleration (x, y, z)".
  Mask acceleration(engine::Vec3 a) override;
  // "PartialTouch N END" for partial and final touches alike.
  Mask touch(const InputTypes::TouchInfo& info, bool end) override;
  // "Drag".
  Mask drag(const InputTypes::DragInfo& info, bool end) override;
  // The name of the strongest behaviour: "Rotation", "Translation", "Scale" or "None".
  Mask rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info, bool end) override;

  void awake() override;
};

class GuiElement {
 public:
  // A new object (a child of `parent` when given) with a screen picture, shown when `visible`; the object's
  // scale is (0, 0, 1), so the picture is drawn at its pixel inset. The banks are kept for derived elements.
  GuiElement(engine::World& world, engine::Transform* parent, std::vector<std::any> inputBanks, bool visible);
  virtual ~GuiElement() = default;
  GuiElement(const GuiElement&) = delete;
  GuiElement& operator=(const GuiElement&) = delete;

  engine::Ref<engine::ScreenPicture> guitex;
  std::vector<std::any> banks;

  void setVisibility(bool visible);
  // Shows the texture at its own size.
  void setTexture(const std::shared_ptr<engine::Texture>& texture);
  // A pixel inset of that size centred on the object's position.
  void setSize(float width, float height);
  // Moves the object to the point (screen fractions from the bottom left), keeping its depth.
  void setPosition(engine::Vec2 position);
  // The depth, which orders the pictures on screen (higher on top).
  void setLayer(float layer);
  engine::Object* object() const;
};

}  // namespace game
