#pragma once
// The legacy interface text: markup (see markup.h) laid out in a rectangle on the font metric, one local
// unit per font unit. Its rectangle's size and pivot are fed by the interface toolkit. Results are valid right
// after any field changes (laid out on demand).
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/ui/text/text_layout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class LegacyText : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<LegacyText>& b);

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Color color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  // Best fit: the largest whole size from resizeTextMaxSize down to resizeTextMinSize at which the text fits
  // the rectangle without breaking a word; the minimum when none does.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;  // multiplies the pitch of the lines
  float rectWidth = 160;
  float rectHeight = 30;
  Vec2 rectPivot{0.5f, 0.5f};  // the local origin in the rectangle, 0..1 from its lower left

  void setRectSize(Vec2 size);
  void setRectPivot(Vec2 pivot) { rectPivot = pivot; }
  Rect rect() const;

  int fontSizeUsed() const;  // fontSize, or the best-fit result
  const TextInfo& textInfo() const;
  int lineCount() const { return textInfo().lineCount(); }
  // The widest line without wrapping, at fontSize.
  float preferredWidth() const;
  // The lines' height wrapped (when wrapping) at the rectangle's width, at fontSize.
  float preferredHeight() const;

 private:
  struct Inputs {
    std::string text;
    int fontSize = 0;
    FontStyle fontStyle{};
    Color color;
    TextAnchor alignment{};
    bool rich = true, bestFit = false;
    int minSize = 0, maxSize = 0;
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    float lineSpacing = 0, width = 0, height = 0;
    Vec2 pivot{0};
    bool operator==(const Inputs&) const = default;
  };
  Inputs inputs() const;
  void ensureLayout() const;
  BlockLayout layoutAt(float size, bool wrap) const;

  mutable Inputs laidOut_;
  mutable bool valid_ = false;
  mutable std::vector<TextElement> elements_;
  mutable BlockLayout layout_;
  mutable int size_ = 0;
};

}  // namespace engine
