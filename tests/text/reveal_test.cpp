// The typewriter reveals: speed tags, the carried-over time, cutting short, restarting, the advanced text's
// evenly timed reveal and its paging.
#include <map>

#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "sequences/skip_font_animation.h"
#include "text/font_formatter_advanced.h"
#include "text/slow_show_font_formatter.h"
#include "text_fixture.h"

namespace {

using namespace texttest;

// Frames of a length that due times do not fall on, so that each entry shows in one well-defined frame.
constexpr double kFrame = 0.013;

class SlowReveal : public TextTest {
 protected:
  game::SlowShowFontFormatter* make(const std::string& fields) {
    loadScene(R"({"objects": [
        {"name": "Text", "components": [{"type": "TextMesh", "fontSize": 10},
            {"type": "SlowShowFontFormatter", "skipFormatting": true, "maxWidth": 100000, "utilityText": "Measure",
             "anim": "Wait")" +
              fields + R"(}]},
        {"name": "Measure", "components": [{"type": "TextMesh"}]},
        {"name": "Wait", "components": [{"type": "SkipFontAnimation"}]}]})");
    return world().find("Text")->getComponent<game::SlowShowFontFormatter>();
  }
  game::SkipFontAnimation* wait() { return world().find("Wait")->getComponent<game::SkipFontAnimation>(); }
  static int shown(game::SlowShowFontFormatter* f) {
    return f->stopString() < 0 ? static_cast<int>(f->chars.size()) : f->stopString();
  }
  // Runs frames until everything is shown; the time at which each count of entries was first shown.
  std::map<int, double> timeline(game::SlowShowFontFormatter* f, double seconds = 10) {
    std::map<int, double> when;
    for (double t = 0; t < seconds && !wait()->finished; t += kFrame) {
      world().step(kFrame);
      when.emplace(shown(f), world().time());
    }
    return when;
  }
};

TEST_F(SlowReveal, eachEntryShowsItsSpeedAfterTheOneBeforeAndTheArrowLast) {
  game::SlowShowFontFormatter* f = make(R"(, "addArrow": true, "baseText": "ab<speed=0.5>cd</speed>e")");
  ASSERT_NE(f, nullptr);
  const double begin = world().time() + kFrame;  // the frame after the start
  const std::map<int, double> when = timeline(f);
  ASSERT_TRUE(wait()->finished);
  EXPECT_EQ(f->text(), "abcde<quad material=1 size=5 x=0 y=0 width=1 height=1/>");
  // Entry k is due at the sum of the speeds up to it; it shows in the first frame at or after that.
  const double due[] = {0.1, 0.2, 0.7, 1.2, 1.3, 2.3};
  for (int k = 0; k < 6; ++k) {
    ASSERT_TRUE(when.count(k + 1)) << k;
    EXPECT_GE(when.at(k + 1), begin + due[k] - 1e-6) << k;
    EXPECT_LT(when.at(k + 1), begin + due[k] + kFrame) << k;  // no drift with the frame rate
  }
}

TEST_F(SlowReveal, entriesInsideASpeedOfZeroShowWithTheOneBefore) {
  game::SlowShowFontFormatter* f = make(R"(, "baseText": "a<speed=0>bc</speed>d<speed=x>e</speed>")");
  ASSERT_NE(f, nullptr);
  const double begin = world().time() + kFrame;
  const std::map<int, double> when = timeline(f);
  EXPECT_EQ(when.count(1), 0u);
  EXPECT_EQ(when.count(2), 0u);
  ASSERT_TRUE(when.count(3) && when.count(4) && when.count(5));
  EXPECT_NEAR(when.at(3) - begin, 0.1, kFrame);
  EXPECT_NEAR(when.at(4) - when.at(3), 0.1, kFrame);
  EXPECT_NEAR(when.at(5) - when.at(4), 0.1, kFrame);  // a speed that is no number keeps the one around it
}

TEST_F(SlowReveal, showAllCutsTheRevealShortReportsOnceAndAnEnablingStartsAgain) {
  game::SlowShowFontFormatter* f = make(R"(, "baseText": "abcdefghij")");
  ASSERT_NE(f, nullptr);
  world().advance(0.35);
  EXPECT_GT(shown(f), 0);
  EXPECT_LT(shown(f), 10);
  f->showAll();
  EXPECT_TRUE(wait()->finished);
  world().step();
  EXPECT_EQ(f->text(), "abcdefghij");
  wait()->finished = false;
  world().advance(2);
  EXPECT_FALSE(wait()->finished);  // the reveal is over, nothing reports again
  EXPECT_EQ(f->stopString(), -1);

  f->setEnabled(false);
  f->setEnabled(true);
  world().step();
  EXPECT_EQ(f->text(), "");
  timeline(f);
  EXPECT_TRUE(wait()->finished);
  EXPECT_EQ(f->text(), "abcdefghij");
}

TEST_F(SlowReveal, anEmptyTextReportsAtTheFirstFrameAndTheWaitClearsTheFlagWhenEnabled) {
  game::SlowShowFontFormatter* f = make("");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(wait()->finished);
  world().step();
  EXPECT_TRUE(wait()->finished);
  wait()->setEnabled(false);
  wait()->setEnabled(true);
  EXPECT_FALSE(wait()->finished);
}

class AdvancedText : public TextTest {
 protected:
  // Rich text of font size 10: lower-case letters 5 units wide, a space 2.5, lines 12 high.
  game::FontFormatterAdvanced* make(const std::string& fields, const std::string& textFields = "") {
    loadScene(R"({"objects": [
        {"name": "Text", "components": [{"type": "RichText", "fontSize": 10)" +
              textFields + R"(},
            {"type": "FontFormatterAdvanced", "anim": "Wait", "arrowNumbers": [7, 8, 9])" +
              fields + R"(}]},
        {"name": "Wait", "components": [{"type": "SkipFontAnimation"}]}]})");
    return world().find("Text")->getComponent<game::FontFormatterAdvanced>();
  }
  engine::RichText* rich() { return world().find("Text")->getComponent<engine::RichText>(); }
  game::SkipFontAnimation* wait() { return world().find("Wait")->getComponent<game::SkipFontAnimation>(); }
};

TEST_F(AdvancedText, charactersAreDueEvenlyFromTheStartAndTheArrowLater) {
  game::FontFormatterAdvanced* f = make(R"(, "teleType": true, "addArrow": true)");
  ASSERT_NE(f, nullptr);
  f->setRawText("abcdefghijklmnopqrst");
  EXPECT_EQ(f->rawText(), "abcdefghijklmnopqrst<sprite=8>");
  EXPECT_EQ(rich()->maxVisibleCharacters, 0);
  const double t0 = world().time();
  constexpr double kStep = 0.001;
  std::map<int, double> when;
  for (int i = 0; i < 400 && !wait()->finished; ++i) {
    world().step(kStep);
    when.emplace(rich()->maxVisibleCharacters, world().time());
  }
  ASSERT_TRUE(wait()->finished);
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(when.count(i)) << i;
    EXPECT_NEAR(when.at(i) - t0, 0.01 * i, kStep + 1e-6) << i;
  }
  auto last = when.rbegin();
  EXPECT_NEAR(last->second - t0, 0.22, kStep + 1e-6);
  EXPECT_GE(rich()->maxVisibleCharacters, rich()->characterCount());
}

TEST_F(AdvancedText, withoutTeleTypeTheTextShowsWholeAndShowAllReports) {
  game::FontFormatterAdvanced* f = make("");
  ASSERT_NE(f, nullptr);
  f->setRawText("all at once");
  EXPECT_EQ(rich()->text, "all at once");
  EXPECT_GE(rich()->maxVisibleCharacters, rich()->characterCount());
  f->setTextColor(engine::Color::red);
  EXPECT_EQ(f->textColor(), engine::Color::red);
  f->showAll();
  EXPECT_TRUE(wait()->finished);
}

class Paging : public AdvancedText {
 protected:
  // Two lines of four words of four letters per page; the continue arrow is arrow number 2.
  game::FontFormatterAdvanced* pager(int height = 25, float width = 100) {
    return make(R"(, "addArrow": true, "arrowNumber": 0, "continueArrow": 2)",
                R"(, "overflowMode": 2, "rectWidth": )" + std::to_string(width) + R"(, "rectHeight": )" +
                    std::to_string(height));
  }
};

TEST_F(Paging, theFirstPageTakesTheLeadingWordsThatFitWithTheContinueArrow) {
  game::FontFormatterAdvanced* f = pager();
  ASSERT_NE(f, nullptr);
  f->setRawText("shown before");
  const std::string twelve = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
  struct Case {
    std::string str, first, last;
  } cases[] = {
      {"aaaa bbbb  cccc\ndddd", "aaaa bbbb  cccc\ndddd", ""},  // fits: unchanged
      {twelve, "aaaa bbbb cccc dddd eeee ffff gggg hhhh", "iiii jjjj kkkk llll"},
      // With the arrow after it the last word of the page no longer fits.
      {"aaaa bbbb cccc dddd eeee ffff gggg hhhhhh iiii", "aaaa bbbb cccc dddd eeee ffff gggg", "hhhhhh iiii"},
      // Whitespace runs: an empty word goes with the page; the rest is joined by single spaces.
      {"aaaa bbbb cccc dddd eeee ffff ggg hhhh  iiii\njjjj", "aaaa bbbb cccc dddd eeee ffff ggg hhhh ", "iiii jjjj"},
  };
  for (const Case& c : cases) {
    game::FontFormatterAdvanced::SplitData split = f->splitInPage(c.str);
    EXPECT_EQ(split.first, c.first) << c.str;
    EXPECT_EQ(split.last, c.last) << c.str;
    EXPECT_EQ(f->arrowNumber, 0);
    EXPECT_EQ(f->rawText(), "shown before<sprite=7>");
  }
}

TEST_F(Paging, theNextPageReopensTheTagsOpenAtTheCut) {
  game::FontFormatterAdvanced* f = pager();
  ASSERT_NE(f, nullptr);
  struct Case {
    std::string str, first, last;
  } cases[] = {
      {"aaaa bbbb <color=red>cccc dddd eeee ffff gggg hhhh iiii jjjj</color> kkkk",
       "aaaa bbbb <color=red>cccc dddd eeee ffff gggg hhhh", "<color=red>iiii jjjj</color> kkkk"},
      // Nested tags come back outermost first; a tag closed before the cut does not.
      {"<b>aaaa</b> bbbb <material=1>cccc dddd <i>eeee ffff gggg hhhh iiii</i> jjjj</material>",
       "<b>aaaa</b> bbbb <material=1>cccc dddd <i>eeee ffff gggg hhhh", "<material=1><i>iiii</i> jjjj</material>"},
      // Text shown as it stands opens no tag.
      {"aaaa bbbb cccc dddd eeee ffff gggg " + engine::literalMarkup("<b>h") + " iiii",
       "aaaa bbbb cccc dddd eeee ffff gggg " + engine::literalMarkup("<b>h"), "iiii"},
  };
  for (const Case& c : cases) {
    game::FontFormatterAdvanced::SplitData split = f->splitInPage(c.str);
    EXPECT_EQ(split.first, c.first) << c.str;
    EXPECT_EQ(split.last, c.last) << c.str;
  }
  // The rest shows in the colour it had, and the colour ends where the text closes it.
  const auto rest = engine::parseMarkup(f->splitInPage(cases[0].str).last, true);
  ASSERT_EQ(rest.size(), 14u);
  EXPECT_EQ(rest.front().color, engine::Color::red);
  EXPECT_EQ(rest.back().color, std::nullopt);
}

TEST_F(Paging, aWordThatFitsNoPageIsAPageOfItsOwnSoPagingMovesOn) {
  game::FontFormatterAdvanced* f = pager(13, 50);
  ASSERT_NE(f, nullptr);
  std::string rest = "aaaaaaaaaaaaaaaaaaaaaaaaaaaa bb cc";
  std::vector<std::string> pages;
  while (!rest.empty() && pages.size() < 10) {
    game::FontFormatterAdvanced::SplitData split = f->splitInPage(rest);
    pages.push_back(split.first);
    rest = split.last;
  }
  EXPECT_THAT(pages, testing::ElementsAre("aaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bb cc"));
}

}  // namespace
