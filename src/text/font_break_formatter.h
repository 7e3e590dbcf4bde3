#pragma once
// The formatter that breaks the lines of its 3D text at maxWidth (pixels of a screen baseHeight pixels
// high). After each parse it measures the line up to each entry on a hidden 3D text; once the line has
// grown past the limit, a line feed goes after the line's last whitespace, or, when the entry is itself a
// whitespace, that whitespace becomes the line feed (the word before it stays on its line). A word longer
// than a line overflows it; line feeds in the text start new lines. The range moves with the change so that
// it keeps pointing at the same characters.
#include "engine/ref.h"
#include "engine/registry.h"
#include "text/font_formatter.h"

namespace game {

class FontBreakFormatter : public FontFormatter {
 public:
  using Base = FontFormatter;
  static void describe(engine::TypeBuilder<FontBreakFormatter>& b);

  float maxWidth = 0;
  float baseHeight = 480;
  engine::Ref<engine::TextMesh> utilityText;  // the measuring text

  void globalFilter() override;

 private:
  bool reportedNoUtility_ = false;
};

}  // namespace game
