#pragma once
// 3D text: markup (see markup.h) laid out on the font metric as a block of lines with no width limit (only
// line feeds break lines), in local units: one em is characterSize × size ÷ 10 units. The anchor puts the
// local origin on the block (upper left: the origin is the block's top left corner); the alignment lines the
// lines up inside it. The bounds are valid right after any field changes (laid out on demand).
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/render/material.h"
#include "engine/ui/text/text_layout.h"

namespace engine {

class TextMesh : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<TextMesh>& b);
  static constexpr int kFontOwnSize = 16;  // the size a font size of 0 stands for

  std::string text;
  int fontSize = 0;  // font units; 0: the font's own size
  FontStyle fontStyle = FontStyle::Normal;
  float characterSize = 1;
  float lineSpacing = 1;  // multiplies the pitch of the lines
  float tabSize = 4;      // a tab advances this many spaces
  TextAlignment alignment = TextAlignment::Left;
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool richText = true;  // off: markup is literal text
  Color color = Color::white;
  float offsetZ = 0;  // the block's local z
  // [0] the font's material, [1] the second ("<material=1>", "<quad material=1>"); game code sets named
  // floats on them ("_TextSize", "_FontSize").
  std::vector<std::shared_ptr<Material>> materials;

  int effectiveFontSize() const { return fontSize > 0 ? fontSize : kFontOwnSize; }
  float unitsPerFontUnit() const { return characterSize / 10.0f; }
  const TextInfo& textInfo() const;
  int characterCount() const { return textInfo().characterCount(); }
  int lineCount() const { return textInfo().lineCount(); }
  // Local: the whole block, widest line by the lines' height, placed by the anchor, at z = offsetZ.
  Bounds bounds() const;
  // The local bounds' corners through the object's transform, enclosed.
  Bounds worldBounds() const;

 private:
  struct Inputs {
    std::string text;
    int fontSize = 0;
    FontStyle fontStyle{};
    float characterSize = 0, lineSpacing = 0, tabSize = 0;
    TextAlignment alignment{};
    TextAnchor anchor{};
    bool richText = true;
    Color color;
    bool operator==(const Inputs&) const = default;
  };
  Inputs inputs() const;
  void ensureLayout() const;

  mutable Inputs laidOut_;
  mutable bool valid_ = false;
  mutable BlockLayout layout_;
  mutable Rect block_;
};

}  // namespace engine
