#pragma once
// The formatter over the rich text ("advanced text") on the same object: the raw text goes to the rich
// text as it is, with the arrow as an inline sprite; with teleType the characters are revealed one by one,
// evenly timed from the start of the reveal, the arrow arrowTime later than the last character. splitInPage
// cuts a long text into the part that fits the first page of the text's box and the rest.
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "text/font_formatter_base.h"

namespace engine {
class RichText;
}

namespace game {

class SkipFontAnimation;

class FontFormatterAdvanced : public FontFormatterBase {
 public:
  using Base = FontFormatterBase;
  static void describe(engine::TypeBuilder<FontFormatterAdvanced>& b);

  struct SplitData {
    std::string first;  // the text of the first page
    std::string last;   // the remaining text; empty when everything fits
  };

  engine::Ref<SkipFontAnimation> anim;         // told when the reveal ends; may be empty
  bool teleType = false;                       // reveal character by character
  float characterTime = 0.01f;                 // seconds per character
  float arrowTime = 0.02f;                     // extra seconds before the arrow
  std::vector<int> arrowNumbers;               // the sprite of each arrow number
  int continueArrow = 0;                       // the arrow number of a page that continues
  engine::Ref<engine::RichText> advancedText;  // the same object's, found on first use

  engine::Color textColor() const override;
  void setTextColor(engine::Color color) override;
  // The rich text's text, arrow included.
  std::string rawText() const override;
  void setRawText(const std::string& value) override;
  void showAll() override;
  // The words of str that fit the first page with the continue arrow, and the rest (words joined by single
  // spaces, after the tags open at the cut). At least the first word is taken, even when it alone does not
  // fit, so paging always moves on.
  SplitData splitInPage(const std::string& str);

  void onEnable() override;
  engine::Routine reveal();

 private:
  engine::RichText* text() const;
  // The arrow's sprite markup for the current arrowNumber, or empty (with an error line) when it has none.
  std::string arrowSprite() const;
  std::string withArrow(const std::string& str) const;
  void restartReveal();
};

}  // namespace game
