/*
 * Both loggers find the component beside them each frame and compare its flags with copies from
 * the frame before, so a line is written on a change and not while a state lasts. For an answer,
 * the talk logger also notes on its first frame when it should end and the ability at that time,
 * and uses both to word its ending.
 */
#include "host/talk_logger.h"

#include "care/music_boxes.h"
#include "care/talk.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/world.h"

namespace host {

void TalkLogger::describe(engine::TypeBuilder<TalkLogger>& b) { b.field("label", &TalkLogger::label); }

void TalkLogger::lateUpdate() {
  const game::Talk* talk = getComponent<game::Talk>();
  if (!talk) return;
  const double now = world().time();
  if (talk->playing && !playing_) {
    engine::Log::info(label + ": recording");
    recorded_ = true;
  }
  if (talk->pressed && !pressed_) recorded_ = false;
  // A release counts as unanswered only if no answer has begun and no recording started during the
  // press.
  if (!talk->pressed && pressed_ && !talk->talking && !recorded_)
    engine::Log::info(label + ": no recording, no answer");
  if (talk->talking && !talking_) {
    engine::Log::info(label + (talk->talkingRight ? ": answer right" : ": answer backwards"));
    // The answer is taken to last as long as the time since startTime, plus the wait. With
    // startTime 10, now 12 and a wait of 0.5, it ends at 14.5.
    answerEnd_ = now + (now - talk->startTime) + talk->waitForSecondsBeforeTalk;
    ability_ = talk->ability();
  }
  if (!talk->talking && talking_) {
    // The margin allows for frame timing: with an end of 14.5, stopping at 14.47 is complete, at
    // 14.3 cut short.
    if (now + 0.05 < answerEnd_) engine::Log::info(label + ": cut short");
    else if (talk->ability() != ability_ || talk->ability() >= talk->maxSteps)
      engine::Log::info(label + ": talking ability " + std::to_string(talk->ability()) + " of " +
                        std::to_string(talk->maxSteps));
    else engine::Log::info(label + ": answered");
  }
  // The copies are updated last, since the checks above need the previous frame's values.
  pressed_ = talk->pressed;
  playing_ = talk->playing;
  talking_ = talk->talking;
}

void MusicBoxLogger::describe(engine::TypeBuilder<MusicBoxLogger>& b) { b.field("label", &MusicBoxLogger::label); }

void MusicBoxLogger::lateUpdate() {
  const game::MusicToy* toy = getComponent<game::MusicToy>();
  const engine::AudioSource* tune = getComponent<engine::AudioSource>();
  if (!toy) return;
  const bool playing = tune && tune->isPlaying();
  if (playing && !playing_) engine::Log::info(label + ": playing");
  const bool calmed = toy->babyFlag();
  if (calmed && !calmed_) engine::Log::info(label + ": the baby is calmed");
  playing_ = playing;
  calmed_ = calmed;
}

}  // namespace host
