/*
 * Four loggers that poll what they watch in lateUpdate and write a line where a reading differs
 * from the one kept before. The first three look their components up on their own object each
 * frame and stop when one is missing. SlidesLogger keeps a reference instead and can also be told
 * of a closing through slides. Either way of closing sets shown_ back to -1, so one closing gives
 * one line.
 */
#include "host/sequence_logger.h"

#include <cmath>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "host/text_view.h"
#include "minigames/buggy_mover.h"
#include "sequences/help_slides.h"
#include "sequences/sequence.h"

namespace host {

void SequenceLogger::describe(engine::TypeBuilder<SequenceLogger>& b) { b.field("label", &SequenceLogger::label); }

void SequenceLogger::lateUpdate() {
  auto* runner = getComponent<game::Sequence>();
  if (!runner) return;
  if (runner->tutorial != tutorial_)
    engine::Log::info(label + (runner->tutorial ? ": tutorial on" : ": tutorial over"));
  tutorial_ = runner->tutorial;
  if (runner->inExecution != help_) engine::Log::info(label + (runner->inExecution ? ": help plays" : ": help ends"));
  help_ = runner->inExecution;
  engine::Object* stage = runner->runningStage();
  // No running stage writes nothing but is still stored, so the same stage is reported again when
  // it starts after a gap. The step below works alike.
  if (stage && stage != stage_.get()) engine::Log::info(label + ": stage " + stage->name());
  stage_ = stage;
  game::SequenceAction* step = runner->runningStep();
  if (step && step != step_.get()) engine::Log::info(label + ": " + step->typeName());
  step_ = step;
}

void TextLogger::describe(engine::TypeBuilder<TextLogger>& b) { b.field("label", &TextLogger::label); }

void TextLogger::lateUpdate() {
  auto* text = getComponent<engine::RichText>();
  if (!text) return;
  const engine::TextInfo& info = text->textInfo();
  // Compares the whole text, not the part drawn so far, so a gradual reveal does not pass for a
  // series of new texts.
  const std::string whole = visibleText(info, true);
  if (whole != text_) {
    text_ = whole;
    complete_ = false;
    if (!whole.empty()) engine::Log::info(label + ": \"" + whole + "\"");
  }
  // An empty text is never complete, so clearing the text writes no line.
  const bool complete = !whole.empty() && visibleText(info) == whole;
  if (complete && !complete_) engine::Log::info(label + ": shown in full");
  complete_ = complete;
}

void HandLogger::describe(engine::TypeBuilder<HandLogger>& b) { b.field("label", &HandLogger::label); }

void HandLogger::lateUpdate() {
  auto* image = getComponent<engine::Image>();
  auto* rect = getComponent<engine::RectTransform>();
  if (!image || !rect) return;
  const bool shown = image->enabled() && object().activeInHierarchy();
  const engine::App& app = world().app();
  // Anchors are fractions of the screen: 0.25 on a width of 800 gives 200.
  const engine::Vec2 at{std::round(rect->anchorMin().x * app.screenWidth),
                        std::round(rect->anchorMin().y * app.screenHeight)};
  auto where = [](engine::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y));
  };
  if (shown && !shown_) engine::Log::info(label + ": shown at " + where(at));
  // Uses the place kept from the frame before, when the hand was still shown, as it may have moved
  // on being hidden.
  if (!shown && shown_) engine::Log::info(label + ": hidden at " + where(at_));
  shown_ = shown;
  at_ = at;
}

}  // namespace host

namespace host {

void SlidesLogger::describe(engine::TypeBuilder<SlidesLogger>& b) {
  b.field("label", &SlidesLogger::label).field("show", &SlidesLogger::show).method("slides", &SlidesLogger::slides);
}

// Searches this object only while show is unset, then keeps what it found.
game::HelpSlides* SlidesLogger::watched() {
  if (!show) show = getComponent<game::HelpSlides>();
  return show.get();
}

void SlidesLogger::slides(bool open) {
  if (open || shown_ < 0) return;  // told before the show sets up: the opening is written once it shows
  shown_ = -1;
  engine::Log::info(label + ": closed");
}

void SlidesLogger::lateUpdate() {
  game::HelpSlides* s = watched();
  // Waits for both the show to be closed and the walk to be released; a walk that was not paused
  // at the opening is never announced here.
  if (heldWalk_ && s && s->buggy && !s->buggy->pause() && !s->showed) {
    heldWalk_ = false;
    engine::Log::info(label + ": the walk goes on");
  }
  // A show whose receiver is another object closes without telling this one.
  if (s && !s->showed && !s->inTransition && shown_ >= 0) {
    shown_ = -1;
    engine::Log::info(label + ": closed");
  }
  // shown_ holds the index of the picture last written, or -1 while closed, so even index 0 of a
  // newly opened show differs: with 5 slides it writes "picture 1 of 5".
  if (!s || !s->showed || s->currentSlide == shown_) return;
  if (shown_ < 0) {
    // The show holds its walk as it sets up, before its first picture.
    const game::BuggyMover* walk = s->buggy.get();
    heldWalk_ = walk && walk->pause();
    engine::Log::info(label + ": open" + (!walk ? "" : heldWalk_ ? ", the walk paused" : ", the walk goes on"));
  }
  shown_ = s->currentSlide;
  engine::Log::info(label + ": picture " + std::to_string(shown_ + 1) + " of " + std::to_string(s->slides.size()));
}

}  // namespace host
