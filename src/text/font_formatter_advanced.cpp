/*
 * Passes raw text straight to the rich text component and drives how much of it is visible.
 * Setting the text or enabling the component stops a running reveal and, with teleType on an
 * active object, starts a new one, which finishes through showAll. Page splitting borrows the same
 * rich text component for trial layouts, so it puts the original text back before returning. The
 * arrow is appended in one place, which lets trial layouts include its width.
 */
#include "text/font_formatter_advanced.h"

#include <utf8.h>

#include <limits>

#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/ui/text/font_metric.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "sequences/skip_font_animation.h"

namespace game {
namespace {

constexpr const char* kReveal = "reveal";
constexpr int kAllVisible = std::numeric_limits<int>::max();

bool isSpace(char32_t c) { return engine::FontMetric::isWhitespace(c) || c == '\r'; }

// The words of a text split at every whitespace character; runs of whitespace give empty words.
std::vector<std::string> splitWords(const std::string& str) {
  // Starts with one empty word, so the list is never empty: "" gives one empty word, and "a  b"
  // with two spaces gives "a", "", "b".
  std::vector<std::string> words(1);
  const std::string valid = utf8::replace_invalid(str);
  for (auto it = valid.begin(); it != valid.end();) {
    auto begin = it;
    char32_t c = utf8::unchecked::next(it);
    if (isSpace(c)) words.emplace_back();
    else words.back().append(begin, it);
  }
  return words;
}

// Joins words from `from` up to but not including `to`. Empty words still get their separator, so
// "a", "", "b" becomes "a  b" again and runs of spaces keep their length; equal limits give an
// empty string.
std::string join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (i > from) out.push_back(' ');
    out += words[i];
  }
  return out;
}

}  // namespace

void FontFormatterAdvanced::describe(engine::TypeBuilder<FontFormatterAdvanced>& b) {
  b.field("anim", &FontFormatterAdvanced::anim)
      .field("teleType", &FontFormatterAdvanced::teleType)
      .field("characterTime", &FontFormatterAdvanced::characterTime)
      .field("arrowTime", &FontFormatterAdvanced::arrowTime)
      .field("arrowNumbers", &FontFormatterAdvanced::arrowNumbers)
      .field("continueArrow", &FontFormatterAdvanced::continueArrow)
      .field("advancedText", &FontFormatterAdvanced::advancedText)
      .routine("reveal", &FontFormatterAdvanced::reveal);
}

engine::RichText* FontFormatterAdvanced::text() const {
  if (!advancedText) const_cast<FontFormatterAdvanced*>(this)->advancedText = getComponent<engine::RichText>();
  return advancedText.get();
}

engine::Color FontFormatterAdvanced::textColor() const {
  const engine::RichText* t = text();
  return t ? t->color : engine::Color::black;
}

void FontFormatterAdvanced::setTextColor(engine::Color color) {
  if (engine::RichText* t = text()) t->color = color;
}

std::string FontFormatterAdvanced::rawText() const {
  const engine::RichText* t = text();
  return t ? t->text : std::string();
}

std::string FontFormatterAdvanced::arrowSprite() const {
  // With arrowNumbers {5, 9}, arrowNumber 1 gives "<sprite=9>", while -1 or 2 falls through to the
  // error and adds no arrow.
  if (arrowNumber >= 0 && static_cast<size_t>(arrowNumber) < arrowNumbers.size())
    return engine::format("<sprite={0}>", arrowNumbers[arrowNumber]);
  engine::logError(*this, "arrow number " + std::to_string(arrowNumber) + " has no sprite (" +
                              std::to_string(arrowNumbers.size()) + " configured)");
  return {};
}

std::string FontFormatterAdvanced::withArrow(const std::string& str) const {
  return addArrow ? str + arrowSprite() : str;
}

void FontFormatterAdvanced::setRawText(const std::string& value) {
  if (engine::RichText* t = text()) t->text = withArrow(value);
  restartReveal();
}

void FontFormatterAdvanced::restartReveal() {
  // Stops the old reveal first, so that two routines never compete over the visible character
  // count.
  stopRoutine(kReveal);
  if (teleType && object().activeInHierarchy()) startRoutine(std::string(kReveal), reveal());
}

void FontFormatterAdvanced::onEnable() { restartReveal(); }

void FontFormatterAdvanced::showAll() {
  stopRoutine(kReveal);
  if (SkipFontAnimation* a = anim.get()) a->finished = true;
  if (engine::RichText* t = text()) t->maxVisibleCharacters = kAllVisible;
}

engine::Routine FontFormatterAdvanced::reveal() {
  engine::RichText* t = text();
  if (t) {
    t->forceMeshUpdate();
    const int total = t->characterCount();
    // Due times are counted from this one moment, so a late frame delays a character without
    // pushing back those after it.
    const double t0 = world().time();
    t->maxVisibleCharacters = 0;
    // The arrow is the last character and takes no characterTime of its own. With 4 characters
    // including the arrow, characterTime 0.01 and arrowTime 0.02, the third is due at 0.03 s and
    // the arrow at 0.03 + 0.02 = 0.05 s.
    const int lastTimed = addArrow ? total - 1 : total;
    for (int i = 1; i <= total; ++i) {
      double due = t0 + characterTime * std::min(i, lastTimed);
      if (addArrow && i == total) due += arrowTime;
      if (due > world().time()) co_yield engine::WaitSeconds{due - world().time()};
      // The component may have gone during the wait, so it is looked up again before use.
      if (!(t = text())) co_return;
      t->maxVisibleCharacters = i;
    }
  }
  showAll();
}

FontFormatterAdvanced::SplitData FontFormatterAdvanced::splitInPage(const std::string& str) {
  engine::RichText* t = text();
  if (!t) return {str, ""};
  const std::string kept = t->text;
  const auto pages = [&](const std::string& candidate) {
    t->text = withArrow(candidate);
    return t->pageCount();
  };
  // This lays out the whole string, and the word and character data read below belong to that
  // layout, so no other trial may come in between.
  const int shownPages = pages(str);
  const std::vector<std::string> words = splitWords(str);

  // The words whose last character lies on the first page; empty words have no characters and go along.
  const engine::TextInfo& info = t->textInfo();
  size_t taken = 0, laidOut = 0;
  for (; taken < words.size(); ++taken) {
    if (words[taken].empty()) continue;
    if (laidOut >= info.words.size()) break;
    const int last = info.words[laidOut++].lastCharacterIndex;
    // Breaking here leaves `taken` as the count of words before this one. If "b" in "a", "", "b"
    // ends on the second page, taken is 2 and the empty word stays with the first part.
    if (info.characters[last].pageNumber != 0) break;
  }

  SplitData result{str, ""};
  size_t firstWord = 0;
  while (firstWord < words.size() && words[firstWord].empty()) ++firstWord;
  // Text that fits one page, or holds only whitespace, is returned unchanged with an empty rest.
  if (shownPages > 1 && firstWord < words.size()) {
    const int keptArrow = arrowNumber;
    // withArrow reads arrowNumber, so the continue arrow is swapped in for the trials below and
    // the kept number is restored afterwards.
    arrowNumber = continueArrow;
    // Never fewer than the first word: a page that does not fit is better than no progress.
    const size_t minimum = firstWord + 1;
    if (taken < minimum) taken = minimum;
    // The estimate came from a layout with the ordinary arrow. The loop lays out the candidate
    // with the continue arrow and drops one word at a time until it fits or only the minimum is
    // left.
    std::string candidate = join(words, 0, taken);
    while (taken > minimum && (candidate.empty() || pages(candidate) > 1)) candidate = join(words, 0, --taken);
    // The rest starts again with the tags open at the cut, so that it keeps its style and its closing tags
    // find what they close.
    std::string rest = join(words, taken, words.size());
    if (!rest.empty()) rest.insert(0, engine::openTagsAtEnd(candidate));
    result = {candidate, std::move(rest)};
    arrowNumber = keptArrow;
  }
  t->text = kept;
  return result;
}

}  // namespace game
