#pragma once
// The rich text component: markup (see markup.h) laid out in a rectangle on the font metric. Its rectangle's
// size and pivot are fed by the interface toolkit (setRectSize, setRectPivot); positions are local, relative
// to the pivot, y up. Layout is synchronous: every result below is valid right after any field changes (it
// lays the text out on demand), so game code may set several fields and read at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/render/material.h"
#include "engine/ui/text/text_layout.h"

namespace engine {

class RichText : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<RichText>& b);
  ~RichText() override;

  std::string text;
  bool richText = true;  // off: markup is literal text
  Color color = Color::white;
  float fontSize = 36;  // font units: local units per em
  // Auto size: the largest size max − k/16 (k = 0, 1, ...) not below the minimum at which the whole text
  // fits the rectangle without breaking a word; the minimum when none does. Relative <size> tags follow it.
  bool enableAutoSizing = false;
  float fontSizeMin = 18;
  float fontSizeMax = 72;
  bool enableWordWrapping = true;
  Vec4 margin{0};  // left, top, right, bottom, inside the rectangle
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 0;  // added between lines, in hundredths of the font size in use
  TextOverflow overflowMode = TextOverflow::Overflow;
  int maxVisibleCharacters = 99999;  // characters from this index on are not drawn
  int pageToDisplay = 1;             // 1-based, clamped to the pages there are
  float rectWidth = 200;
  float rectHeight = 50;
  Vec2 rectPivot{0.5f, 0.5f};                        // the local origin in the rectangle, 0..1 from its lower left
  std::vector<std::shared_ptr<Material>> materials;  // [0] the font's, [1] the one "<quad material=1>" uses

  void setRectSize(Vec2 size);
  void setRectPivot(Vec2 pivot) { rectPivot = pivot; }
  Vec2 rectSize() const { return {rectWidth, rectHeight}; }
  Rect rect() const;         // local
  Rect contentRect() const;  // the rectangle less the margins

  // Layout results.
  float currentFontSize() const;  // fontSize, or the auto-size result
  const TextInfo& textInfo() const;
  int characterCount() const { return textInfo().characterCount(); }
  int lineCount() const { return textInfo().lineCount(); }
  int pageCount() const { return textInfo().pageCount(); }  // at least 1
  int wordCount() const { return textInfo().wordCount(); }
  // The drawn characters' boxes enclosed; a zero box at the origin when none is drawn.
  Bounds bounds() const;
  // The widest line without wrapping, plus the side margins, at the font size in use.
  float preferredWidth() const;
  // The height of the lines as laid out in the rectangle, plus the top and bottom margins.
  float preferredHeight() const;
  Vec2 preferredValues() const { return {preferredWidth(), preferredHeight()}; }
  // The text does not fit the rectangle at the size in use (too high, too wide or a broken word).
  bool isTextOverflowing() const;

  // Changes not yet drawn: set by any change of a field, cleared by forceMeshUpdate and by the rendering phase.
  bool havePropertiesChanged() const;
  // Lays the text out now and counts it as drawn.
  void forceMeshUpdate();

  void onEnable() override;

 private:
  struct Inputs {
    std::string text;
    bool richText = true;
    Color color;
    float fontSize = 0, fontSizeMin = 0, fontSizeMax = 0;
    bool autoSize = false, wordWrap = false;
    Vec4 margin{0};
    TextAnchor alignment{};
    float lineSpacing = 0;
    TextOverflow overflow{};
    int maxVisible = 0, page = 0;
    float width = 0, height = 0;
    Vec2 pivot{0};
    bool operator==(const Inputs&) const = default;
  };
  Inputs inputs() const;
  void ensureLayout() const;
  BlockLayout layoutAt(float size, bool wrap) const;

  mutable Inputs laidOut_;
  mutable bool valid_ = false;
  mutable std::string parsedText_;
  mutable bool parsedRich_ = true;
  mutable std::vector<TextElement> elements_;
  mutable BlockLayout layout_;
  mutable float size_ = 0;
  Inputs drawn_;
  bool drawnValid_ = false;
  bool listed_ = false;
};

}  // namespace engine
