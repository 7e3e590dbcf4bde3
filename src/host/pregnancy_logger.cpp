/*
 * Polls the objects of the scenes before the birth and writes a line when a reading differs from
 * the one kept from the frame before. start takes the first readings of the echography and the
 * feto, so their initial state does not pass for a change. lateUpdate then runs the three
 * watchers, which skip references that are not set.
 */
#include "host/pregnancy_logger.h"

#include <cstdio>

#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"

namespace host {

namespace {
// Gives x and y to three decimals, as in "(1.500, -0.250)", and leaves z out; a text too long for
// the buffer is cut.
std::string place(engine::Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3f, %.3f)", p.x, p.y);
  return text;
}
}  // namespace

void PregnancyLogger::describe(engine::TypeBuilder<PregnancyLogger>& b) {
  b.field("echography", &PregnancyLogger::echography)
      .field("feto", &PregnancyLogger::feto)
      .field("sequence", &PregnancyLogger::sequence)
      .field("texts", &PregnancyLogger::texts);
}

void PregnancyLogger::start() {
  if (const game::echographyInput* e = echography.get()) hidden_ = e->hidden;
  if (const game::InputFeto* f = feto.get()) fetoStep_ = f->stepCounter;
}

void PregnancyLogger::lateUpdate() {
  watchEchography();
  watchFeto();
  watchSequence();
}

void PregnancyLogger::watchEchography() {
  const game::echographyInput* e = echography.get();
  if (!e) return;
  if (e->hidden && !hidden_) engine::Log::info("ultrasound: the logo fades away");
  // hidden turning false marks the end of the gesture. Without a picture the place is written as
  // the origin.
  if (!e->hidden && hidden_) {
    const engine::Object* picture = e->dragging.get();
    engine::Log::info("ultrasound: gesture over, the picture at " +
                      place(picture ? picture->transform().localPosition() : engine::Vec3(0)) + ", zoom step " +
                      std::to_string(e->currentZoom));
  }
  hidden_ = e->hidden;
  const engine::Animation* clip = e->clip.get();
  // A missing clip counts as stopped. Since clipPlaying_ begins as true, the clip has to be seen
  // stopped once before its return is reported.
  const bool playing = clip && clip->isPlaying();
  if (playing && !clipPlaying_) engine::Log::info("ultrasound: the logo is back");
  clipPlaying_ = playing;
}

void PregnancyLogger::watchFeto() {
  const game::InputFeto* f = feto.get();
  if (!f) return;
  if (f->stepCounter != fetoStep_) engine::Log::info("feto: zoom step " + std::to_string(f->stepCounter));
  fetoStep_ = f->stepCounter;
  // Counts touches anywhere on the device, so the line is written when the last finger leaves,
  // wherever it was.
  const bool touch = world().service<engine::Input>().touchCount() > 0;
  if (fetoTouch_ && !touch) engine::Log::info("feto: lifted, the picture at " + place(f->transform().position()));
  fetoTouch_ = touch;
}

void PregnancyLogger::watchSequence() {
  if (const game::foetus2* s = sequence.get()) {
    const engine::VideoPlayer* movie = s->movie();
    const bool playing = movie && movie->isPlaying();
    if (playing && !videoPlaying_) engine::Log::info("foetus: the video plays");
    // videoPlaying_ still holds the previous frame's reading here and picks the wording, so it
    // must be updated after this test.
    if (s->finished && !finished_)
      engine::Log::info(videoPlaying_ ? "foetus: the video is over" : "foetus: the video did not play, going on");
    videoPlaying_ = playing;
    finished_ = s->finished;
  }
  if (const game::foetus3* t = texts.get()) {
    // One text of either kind with an alpha below 1 is enough to make this false. textsShown_
    // begins as true, so texts that are opaque from the start stay unreported until they have been
    // seen faded.
    bool shown = true;
    for (const engine::ScreenText* text : t->object().getComponentsInChildren<engine::ScreenText>(true))
      if (text->color.a < 1) shown = false;
    for (const engine::RichText* text : t->object().getComponentsInChildren<engine::RichText>(true))
      if (text->color.a < 1) shown = false;
    if (shown && !textsShown_) engine::Log::info("foetus: the texts are shown");
    textsShown_ = shown;
  }
}

}  // namespace host
