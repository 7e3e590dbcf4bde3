/*
 * Wraps text by measuring it: a first pass marks whitespace entries to drop or to follow with a
 * line feed, and a second rebuilds the list and shifts start and stop. setRawText() calls
 * globalFilter() between parsing and the next build of the strings, so emission sees the broken
 * lines. The marks are indexes into the old list, so chars must stay unchanged until the second
 * pass ends.
 */
#include "text/font_break_formatter.h"

#include "engine/component_log.h"
#include "engine/ui/text/font_metric.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"

namespace game {
namespace {

bool isPlain(const FontFormatter::SingleChar& e, bool (*test)(char32_t)) { return !e.tag && test(e.c); }
bool isLineFeed(char32_t c) { return c == '\n'; }

}  // namespace

void FontBreakFormatter::describe(engine::TypeBuilder<FontBreakFormatter>& b) {
  b.field("maxWidth", &FontBreakFormatter::maxWidth)
      .field("baseHeight", &FontBreakFormatter::baseHeight)
      .field("utilityText", &FontBreakFormatter::utilityText);
}

void FontBreakFormatter::globalFilter() {
  engine::TextMesh* measure = utilityText.get();
  if (!measure) {
    if (!reportedNoUtility_) engine::logError(*this, "has no measuring text; lines are not broken");
    reportedNoUtility_ = true;
    return;
  }
  if (const engine::TextMesh* own = text3D.get()) {
    measure->fontSize = own->fontSize;
    measure->fontStyle = own->fontStyle;
    measure->characterSize = own->characterSize;
    measure->lineSpacing = own->lineSpacing;
    measure->tabSize = own->tabSize;
    measure->richText = own->richText;
  }
  const int screenHeight = world().app().screenHeight;
  // With maxWidth 200, baseHeight 480 and a screen 960 high, the limit is 100.
  const float limit = screenHeight > 0 ? baseHeight * maxWidth / static_cast<float>(screenHeight) : 0;

  const size_t n = chars.size();
  std::vector<char> dropped(n, 0), breaks(n, 0);
  const std::span<const SingleChar> all(chars);
  size_t lineStart = 0;
  long candidate = -1;  // the last whitespace of the line, where a break may go
  for (size_t j = 1; j < n; ++j) {
    measure->text = setupText(all.subspan(lineStart, j - lineStart), false);
    const bool overflow = measure->worldBounds().size().x > limit;
    if (isPlain(chars[j], isLineFeed)) {
      if (overflow && candidate >= 0 && !dropped[candidate]) breaks[candidate] = 1;
      lineStart = j + 1;
      candidate = -1;
      continue;
    }
    const bool white = isPlain(chars[j], engine::FontMetric::isWhitespace);
    if (white) candidate = static_cast<long>(j);
    if (!overflow) continue;
    if (white) {
      // No feed is set yet: this whitespace is now the candidate, so the next non-white entry,
      // still overflowing, puts the break here. If only two letters fit, "abc d" drops index 3 and
      // then breaks there when d is reached, which leaves "abc" and "d" on two lines.
      dropped[j] = 1;
    } else if (candidate >= 0) {
      breaks[candidate] = 1;
      // The candidate stays set, so a long word that keeps overflowing marks the same break again
      // and changes nothing.
      lineStart = static_cast<size_t>(candidate) + 1;
    }
  }

  std::vector<SingleChar> rebuilt;
  rebuilt.reserve(n + n / 8);
  int newStart = start, newStop = stop;
  for (size_t i = 0; i < n; ++i) {
    const int index = static_cast<int>(i);
    // A break after a kept whitespace adds one entry, a dropped whitespace with a break adds none,
    // and a dropped one alone removes one.
    const int shift = (breaks[i] ? 1 : 0) - (dropped[i] ? 1 : 0);
    if (start >= 0 && index < start) newStart += shift;
    if (stop >= 0 && index < stop) newStop += shift;
    if (!dropped[i]) rebuilt.push_back(chars[i]);
    if (breaks[i]) {
      SingleChar feed = chars[i];
      feed.c = '\n';
      rebuilt.push_back(std::move(feed));
    }
  }
  chars = std::move(rebuilt);
  start = newStart;
  stop = newStop;
}

}  // namespace game
