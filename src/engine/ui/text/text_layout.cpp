/*
 * Turns parsed elements into positioned characters, lines, words and pages. Layout first measures
 * each element, breaks the sequence into index ranges and stacks the lines downwards from y = 0.
 * Placement then shifts those lines into a box and records pages, and visibility is marked last
 * because it depends on the page's line range. The steps after layout change the same TextInfo in
 * place, while the block's width and height keep their values for fit tests. The size search knows
 * nothing of text and relies on a caller's test.
 */
#include "engine/ui/text/text_layout.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/ui/text/font_metric.h"

namespace engine {
namespace {

// Widths and heights are compared with an allowance for float rounding.
bool within(float value, float limit) { return value <= limit + 1e-4f + 1e-5f * std::fabs(limit); }

// Whitespace marked noBreak fails here, yet breakLines still lets it hang past the edge like other
// whitespace.
bool isBreakable(const TextElement& e) {
  return e.kind == ElementKind::Character && !e.noBreak && e.codePoint != '\n' && FontMetric::isWhitespace(e.codePoint);
}

bool isSpace(const CharacterInfo& c) {
  return c.kind == ElementKind::Character && FontMetric::isWhitespace(c.character);
}

CharacterInfo describeCharacter(const TextElement& e, const LayoutParams& p, float advance) {
  CharacterInfo c;
  c.character = e.codePoint;
  c.kind = e.kind;
  c.spriteIndex = e.spriteIndex;
  c.materialIndex = e.material;
  c.width = advance;
  c.pointSize = e.sizeAt(p.fontSize);
  c.bold = e.bold;
  c.italic = e.italic;
  if (e.kind != ElementKind::Character) {
    c.color = Color{1, 1, 1, p.color.a};
  } else if (e.color) {
    c.color = *e.color;
    // The component's alpha is a ceiling: a tag alpha of 0.8 under a component alpha of 0.5 gives
    // 0.5, so fading the component also fades tagged text.
    c.color.a = std::min(c.color.a, p.color.a);
  } else {
    c.color = p.color;
  }
  return c;
}

// Splits the characters into lines: [first, last] ranges, last = first - 1 for an empty line.
std::vector<std::pair<int, int>> breakLines(const std::vector<TextElement>& elements,
                                            const std::vector<float>& advances, const LayoutParams& p,
                                            bool& wordBroken) {
  std::vector<std::pair<int, int>> lines;
  const int n = static_cast<int>(elements.size());
  // lastBreak is the index of the latest breakable whitespace on the current line; a value below
  // lineStart means there is none.
  int lineStart = 0, lastBreak = -1;
  float x = 0;
  for (int i = 0; i < n; ++i) {
    const TextElement& e = elements[i];
    if (e.kind == ElementKind::Character && e.codePoint == '\n') {
      lines.emplace_back(lineStart, i);
      lineStart = i + 1;
      lastBreak = -1;
      x = 0;
      continue;
    }
    bool space = e.kind == ElementKind::Character && FontMetric::isWhitespace(e.codePoint);
    // Requiring i > lineStart keeps at least one element on a wrapped line, so a width too small
    // for even one character still makes progress.
    if (p.wordWrap && !space && i > lineStart && !within(x + advances[i], p.maxWidth)) {
      // Goes back to the last whitespace and sums again what moves down. With advances of 10 and a
      // width of 50, "one two" overflows at index 5: the line becomes [0, 3], the next starts at 4
      // and x restarts at 10.
      if (lastBreak >= lineStart) {
        lines.emplace_back(lineStart, lastBreak);
        lineStart = lastBreak + 1;
        lastBreak = -1;
        x = 0;
        for (int k = lineStart; k < i; ++k) x += advances[k];
      }
      // Tested again because the part moved down may still leave no room for a wide element, or
      // there was no whitespace to break at.
      if (i > lineStart && !within(x + advances[i], p.maxWidth)) {
        lines.emplace_back(lineStart, i - 1);
        lineStart = i;
        x = 0;
        wordBroken = true;
      }
    }
    if (isBreakable(e)) lastBreak = i;
    x += advances[i];
  }
  // After a final line feed lineStart equals n, which yields the empty last line: "a" and a line
  // feed give [0, 1] and [2, 1].
  if (n > 0) lines.emplace_back(lineStart, n - 1);
  return lines;
}

void collectWords(TextInfo& info) {
  int start = -1;
  // Runs one step past the end so that a word reaching the last character is closed too.
  for (int i = 0; i <= info.characterCount(); ++i) {
    bool inWord = i < info.characterCount() && !isSpace(info.characters[i]);
    if (inWord && start < 0) start = i;
    if (!inWord && start >= 0) {
      info.words.push_back({start, i - 1});
      start = -1;
    }
  }
}

}  // namespace

// These rely on the enumerators' order, three columns per row. MiddleRight is 5: 5 % 3 = 2 gives 1
// across, and 5 / 3 = 1 in integer division gives 0.5 down.
float horizontalFactor(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
float horizontalFactor(TextAlignment a) { return static_cast<int>(a) * 0.5f; }
float verticalFactor(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

int TextInfo::spriteCount() const {
  return static_cast<int>(std::count_if(characters.begin(), characters.end(),
                                        [](const CharacterInfo& c) { return c.kind == ElementKind::Sprite; }));
}

std::string TextInfo::wordText(int word) const {
  std::string out;
  if (word < 0 || word >= wordCount()) return out;
  for (int i = words[word].firstCharacterIndex; i <= words[word].lastCharacterIndex; ++i)
    utf8::append(static_cast<std::uint32_t>(characters[i].character), std::back_inserter(out));
  return out;
}

// Only adds styles, never removes those set by tags. Call it before layoutBlock, since bold is an
// input to the advance.
void applyFontStyle(std::vector<TextElement>& elements, FontStyle style) {
  const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
  const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
  for (TextElement& e : elements) {
    e.bold = e.bold || bold;
    e.italic = e.italic || italic;
  }
}

float elementAdvance(const TextElement& e, const LayoutParams& p) {
  const float size = e.sizeAt(p.fontSize);
  float em = 0;
  switch (e.kind) {
    case ElementKind::Character:
      // A tab is a fixed advance, not a jump to the next tab stop.
      if (e.codePoint == '\t') return p.tabSpaces * FontMetric::advance(' ', size, e.bold) * p.unitScale;
      return FontMetric::advance(e.codePoint, size, e.bold) * p.unitScale;
    case ElementKind::Sprite: em = FontMetric::kSpriteEm; break;
    case ElementKind::Quad:
      // A quad is one em high and its width follows the aspect ratio: 2 by 1 at size 36 advances
      // 72 font units. The checks also avoid dividing by zero.
      if (e.quadRect.width <= 0) em = 0;
      else if (e.quadRect.height <= 0) em = 1;
      else em = e.quadRect.width / e.quadRect.height;
      break;
  }
  return em * size * p.unitScale;
}

BlockLayout layoutBlock(const std::vector<TextElement>& elements, const LayoutParams& p) {
  BlockLayout out;
  TextInfo& info = out.info;
  const int n = static_cast<int>(elements.size());
  std::vector<float> advances(n);
  info.characters.reserve(n);
  for (int i = 0; i < n; ++i) {
    advances[i] = elementAdvance(elements[i], p);
    info.characters.push_back(describeCharacter(elements[i], p, advances[i]));
  }

  float top = 0;
  for (auto [first, last] : breakLines(elements, advances, p, out.wordBroken)) {
    LineInfo line;
    line.firstCharacterIndex = first;
    line.lastCharacterIndex = last;
    line.characterCount = last - first + 1;
    line.pageNumber = 0;
    float size = 0;
    for (int i = first; i <= last; ++i) size = std::max(size, info.characters[i].pointSize);
    // An empty line has no characters to take a size from and would otherwise have no height.
    if (line.characterCount == 0) size = p.fontSize;
    const float height = FontMetric::lineHeight(size) * p.unitScale;
    line.ascender = top;
    line.baseline = top - FontMetric::ascender(size) * p.unitScale;
    line.descender = top - height;

    const int lineNumber = info.lineCount();
    float x = 0;
    for (int i = first; i <= last; ++i) {
      CharacterInfo& c = info.characters[i];
      c.lineNumber = lineNumber;
      c.origin = {x, line.baseline};
      c.bottomLeft = {x, line.baseline - FontMetric::descender(c.pointSize) * p.unitScale};
      c.topRight = {x + c.width, line.baseline + FontMetric::ascender(c.pointSize) * p.unitScale};
      x += c.width;
      // Updated only at non-whitespace, so inner spaces count towards the width and trailing ones
      // do not.
      if (!isSpace(c)) line.width = x;
    }
    out.width = std::max(out.width, line.width);
    out.height = -line.descender;
    info.lines.push_back(line);
    top -= height * p.lineSpacingScale + p.lineGap;
  }
  collectWords(info);
  return out;
}

void placeLines(TextInfo& info, int first, int last, const Rect& box, float hFactor, float vFactor, int heightLast) {
  if (first > last) return;
  const float groupTop = info.lines[first].ascender;
  const float groupHeight = groupTop - info.lines[heightLast < 0 ? last : heightLast].descender;
  // One shift for the whole group keeps the line spacing. With the box top at 25, height 50, a
  // group 43.2 high and factor 0.5, the group's top lands at 21.6.
  const float dy = box.yMax() - vFactor * (box.height - groupHeight) - groupTop;
  for (int l = first; l <= last; ++l) {
    LineInfo& line = info.lines[l];
    // Measured from the line's current left, so placing a line again does not add up shifts.
    const float dx = box.x + hFactor * (box.width - line.width) - line.left;
    line.left += dx;
    line.ascender += dy;
    line.baseline += dy;
    line.descender += dy;
    for (int i = line.firstCharacterIndex; i <= line.lastCharacterIndex; ++i) {
      CharacterInfo& c = info.characters[i];
      c.origin += Vec2(dx, dy);
      c.bottomLeft += Vec2(dx, dy);
      c.topRight += Vec2(dx, dy);
    }
  }
}

void arrangeInBox(TextInfo& info, const Rect& box, TextAnchor anchor, TextOverflow overflow) {
  const float h = horizontalFactor(anchor), v = verticalFactor(anchor);
  const int n = info.lineCount();
  auto addPage = [&](int first, int last) {
    const int number = info.pageCount();
    PageInfo page;
    page.firstLine = first;
    page.lastLine = last;
    if (first <= last) {
      page.firstCharacterIndex = info.lines[first].firstCharacterIndex;
      page.lastCharacterIndex = info.lines[last].lastCharacterIndex;
    }
    for (int l = first; l <= last; ++l) {
      info.lines[l].pageNumber = number;
      for (int i = info.lines[l].firstCharacterIndex; i <= info.lines[l].lastCharacterIndex; ++i)
        info.characters[i].pageNumber = number;
    }
    info.pages.push_back(page);
  };
  // Lines first..last fit the box's height (read before they are placed).
  auto fitsFrom = [&](int first, int last) {
    return within(info.lines[first].ascender - info.lines[last].descender, box.height);
  };

  if (n == 0) {
    addPage(0, -1);
  } else if (overflow == TextOverflow::Page) {
    for (int first = 0; first < n;) {
      int last = first;
      while (last + 1 < n && fitsFrom(first, last + 1)) ++last;
      placeLines(info, first, last, box, h, v);
      addPage(first, last);
      first = last + 1;
    }
  } else if (overflow == TextOverflow::Truncate) {
    int kept = -1;
    while (kept + 1 < n && fitsFrom(0, kept + 1)) ++kept;
    // Only the kept lines count for the anchor, but the rest move along with them. Those are on no
    // page, so markVisible hides them; when none is kept, the page is empty.
    placeLines(info, 0, n - 1, box, h, v, kept >= 0 ? kept : n - 1);
    addPage(0, kept);
  } else {
    placeLines(info, 0, n - 1, box, h, v);
    addPage(0, n - 1);
  }
}

bool fitsBox(const BlockLayout& block, const Rect& box) {
  // Breaking a word can make every line fit the width, so the flag is needed to reject that size.
  return !block.wordBroken && within(block.width, box.width) && within(block.height, box.height);
}

void markVisible(TextInfo& info, int page, int maxVisible) {
  if (info.pages.empty()) return;
  const PageInfo& shown = info.pages[std::clamp(page, 0, info.pageCount() - 1)];
  for (int i = 0; i < info.characterCount(); ++i) {
    CharacterInfo& c = info.characters[i];
    const bool drawn = c.kind != ElementKind::Character ||
                       (!FontMetric::isWhitespace(c.character) && c.character >= 0x20 && c.character != 0x7F);
    // The limit counts whitespace and runs over the whole text, not from the start of the shown
    // page.
    c.isVisible = drawn && i < maxVisible && c.lineNumber >= shown.firstLine && c.lineNumber <= shown.lastLine;
  }
}

float largestFitting(float lo, float hi, float step, const std::function<bool(float)>& fits) {
  lo = std::min(lo, hi);
  if (fits(hi)) return hi;
  // Searches for the smallest step count that fits. The 1e-3 keeps lo itself a candidate when the
  // division rounds just below a whole number. From 72 down to 18 by 1/16, b is 864; if 40 is the
  // largest that fits, found ends at 512.
  int a = 1, b = static_cast<int>(std::floor((hi - lo) / step + 1e-3f)), found = -1;
  while (a <= b) {
    const int m = (a + b) / 2;
    if (fits(hi - m * step)) {
      found = m;
      b = m - 1;
    } else {
      a = m + 1;
    }
  }
  return found >= 0 ? hi - found * step : lo;
}

Bounds visibleBounds(const TextInfo& info) {
  bool any = false;
  Vec3 lo(0), hi(0);
  for (const CharacterInfo& c : info.characters) {
    if (!c.isVisible) continue;
    Vec3 a(c.bottomLeft, 0), b(c.topRight, 0);
    // The first visible box seeds the result, so the origin is not pulled in.
    lo = any ? glm::min(lo, a) : a;
    hi = any ? glm::max(hi, b) : b;
    any = true;
  }
  return any ? Bounds::fromMinMax(lo, hi) : Bounds{};
}

}  // namespace engine
