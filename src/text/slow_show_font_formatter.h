#pragma once
// The line-breaking formatter with a typewriter reveal: after every new raw text (and every enabling) the
// entries become visible one by one, each "speed" seconds after the one before, where the speed is that of
// the innermost "<speed=S>" tag around the entry (S seconds, a decimal number with a point) or defaultSpeed.
// Several entries due within one frame show together and the time left over is carried on, so the pace
// does not drift with the frame rate. The arrow is wrapped in a speed tag of arrowTime. When everything
// is shown, or showAll cuts the reveal short, `anim.finished` is set.
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "text/font_break_formatter.h"

namespace game {

class SkipFontAnimation;

class SlowShowFontFormatter : public FontBreakFormatter {
 public:
  using Base = FontBreakFormatter;
  static void describe(engine::TypeBuilder<SlowShowFontFormatter>& b);

  float defaultSpeed = 0.1f;            // seconds per entry outside any speed tag
  engine::Ref<SkipFontAnimation> anim;  // told when the reveal ends; may be empty
  bool setArrowTime = true;             // wrap the arrow in a speed tag
  float arrowTime = 1;                  // seconds before the arrow shows
  std::vector<float> speeds;            // the speeds of the speed tags open during an emission

  void showAll() override;
  std::string arrow() override;
  // "speed" tags are never written: opening one pushes its speed, closing it pops (but for the closings
  // that end an emission). A speed that is not a finite decimal number keeps the enclosing speed.
  void openCloseFilteredTag(const Tag& tag, bool open, bool outline, bool ending, std::string& out) override;
  void globalFilter() override;
  void onEnable() override;

  engine::Routine reveal();

 private:
  float popSpeed();
};

}  // namespace game
