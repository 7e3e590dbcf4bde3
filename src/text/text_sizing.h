#pragma once
// Small components that fit a text to the phone's screen, each on the object of the text it serves:
//   ResizeTextElements     at creation, shrinks a 3D (else advanced) text on screens narrower than a ratio
//   AdvancedTextUIScaler   an interface text's auto-size limits from its canvas's scale or a reference rectangle
//   TextResizer            after each emission of the formatter, scales the text down to a maximum width
//   Text3DSharpener        when first enabled, draws a 3D text at screen resolution keeping its visible size
//   TextPosition           at creation, scales the line-break width of a FontBreakFormatter with the screen height
//   scaleFont              at creation, scales a screen-space text's font size with a screen dimension
// None keeps state across scenes.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {
class Canvas;
class RectTransform;
class RichText;
class Transform;
}  // namespace engine

namespace game {

class ResizeTextElements : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ResizeTextElements>& b);

  float resizeWithRatio = 1.7f;  // the width : height ratio at which the text keeps its size
  float minimumResizeWithRatio = 0.5f;
  float maximumResizeWithRatio = 1;
  engine::Ref<engine::Object> child;  // optional: scaled by the same factor

  void awake() override;
};

class AdvancedTextUIScaler : public engine::UIBehaviour {
 public:
  using Base = engine::UIBehaviour;
  static void describe(engine::TypeBuilder<AdvancedTextUIScaler>& b);

  float size = 10;                               // the text's size in canvas units at scale 1
  engine::Ref<engine::RectTransform> reference;  // optional: its pixel size gives the scale instead of the canvas's
  float referenceWidhtOrHeight = 0;              // 0: the reference's width, 1: its height, between: interpolated
  bool resizeable = false;                       // auto-size down to 0, else a fixed size
  engine::Ref<engine::RichText> advancedText;
  engine::Ref<engine::Canvas> canvas;

  // Sets the text's auto-size limits again.
  void Setup();
  void OnStart() { Setup(); }

  void onRectTransformDimensionsChange() override { Setup(); }
  void onCanvasGroupChanged() override { Setup(); }
};

class TextResizer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextResizer>& b);

  float maxHeight = 10;  // the largest width of the text's drawing, in world units

  // Answers the formatter's "setupSubStringMessage": unit scale, then shrunk uniformly in x and y to maxHeight.
  void setupSubStringMessage();
};

class Text3DSharpener : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Text3DSharpener>& b);

  void onEnable() override;

 private:
  bool done_ = false;
};

class TextPosition : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextPosition>& b);

  float baseHeight = 800;  // the screen height the width was designed for

  void awake() override;
};

class scaleFont : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class Direction { Width = 0, Height = 1, Minimum = 2, Maximum = 3 };
  static void describe(engine::TypeBuilder<scaleFont>& b);

  Direction direction = Direction::Height;
  float baseSize = 480;  // the screen dimension the font size was designed for

  void awake() override;
};

}  // namespace game
