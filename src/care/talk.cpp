/*
 * Records the player while the button is held and lets the baby answer with the recording,
 * forwards or backwards by a chance that grows with the saved talking ability. drag opens the
 * press, AudioPlay starts the microphone, and Stop, reached by release or time limit, cuts the
 * recording and schedules SetupAnimation and StopTalking. The flags pressed, canStartPlay, playing
 * and talking mark how far this has come. The press and the answer each hold a calming request of
 * their own, which must be given back once.
 */
#include "care/talk.h"

#include <algorithm>
#include <cmath>

#include "baby/character_base.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "text/internationalization_named_parameter.h"

namespace game {

void Talk::describe(engine::TypeBuilder<Talk>& b) {
  b.field("maximumSeconds", &Talk::maximumSeconds)
      .field("waitForSecondsBeforeTalk", &Talk::waitForSecondsBeforeTalk)
      .field("timeShow", &Talk::timeShow)
      .field("pushSprite", &Talk::pushSprite)
      .field("startingPercentage", &Talk::startingPercentage)
      .field("maxSteps", &Talk::maxSteps)
      .field("babyReference", &Talk::babyReference)
      .field("ObjectiveName", &Talk::ObjectiveName)
      .field("startRecording", &Talk::startRecording)
      .field("stopRecording", &Talk::stopRecording)
      .field("interactive", &Talk::interactive)
      .field("audioSourcePlayback", &Talk::audioSourcePlayback)
      .field("babyDataString", &Talk::babyDataString)
      .field("device", &Talk::device)
      .method("AudioPlay", &Talk::AudioPlay)
      .method("Stop", &Talk::Stop)
      .method("StopTalking", &Talk::StopTalking)
      .method("TerminateTalking", &Talk::TerminateTalking)
      .method("SetupAnimation", &Talk::SetupAnimation)
      .method("Interactive", &Talk::Interactive)
      .method("CalculateTalking", &Talk::CalculateTalking);
}

Talk::Talk() : pitchDetector_(std::make_unique<engine::PitchDetector>()) {}
Talk::~Talk() = default;

engine::Random& Talk::random() {
  if (!random_) random_ = engine::Random::fromClock();
  return *random_;
}

// ---- Creation and the button's look ----

void Talk::awake() {
  audioSource = getComponent<engine::AudioSource>();
  inputs = getComponent<InputObject>();
  graphic = getComponent<engine::ScreenPicture>();
  // Kept so that showPicture can bring the normal look back after a press.
  if (engine::ScreenPicture* picture = graphic.get()) normalSprite_ = picture->texture;
  alpha = 0;
  writeAlpha();
  scene = SwapScene::GetScene();
  findBabyData();
}

BabyData* Talk::findBabyData() const {
  // Looked up at every use: the store may come after the button and outlive it.
  Data* store = SwapScene::GetData();
  babyData = store ? store->getData<BabyData>(babyDataString) : nullptr;
  return babyData;
}

void Talk::onEnable() {
  findBaby();
  findObjective();
  Interactive(interactive);
  fade(1);
  pressed = false;
  completeObjective = false;
  showPicture(false);
}

void Talk::onDisable() {
  Interactive(interactive);
  fade(0);
  completeObjective = false;
  // AudioPlay mutes the listener for the recording; without this a press cut off here would leave
  // the sound off.
  engine::AudioListener::setVolume(1);
  if (engine::AudioSource* playback = audioSourcePlayback.get()) playback->stop();
  // A press cut off by the button going away records nothing more and gives its calming request back.
  if (pressed || playing) world().service<engine::Microphone>().end(device);
  pressed = false;
  canStartPlay = false;
  playing = false;
  releasePress();
}

void Talk::onDestroy() {
  // The handler captures this object, so it must not outlive it on the baby.
  if (CharacterBase* cb = baby.get(); cb && stateHandler_ >= 0) cb->stateChanged.remove(stateHandler_);
  stateHandler_ = -1;
}

// The input is on only if both the flag and the component are. onEnable and onDisable pass the
// flag's own value just to have this worked out again.
void Talk::Interactive(bool b) {
  interactive = b;
  if (InputObject* input = inputs.get()) input->setEnabled(b && enabled());
}

void Talk::writeAlpha() {
  // On screen pictures alpha 0.5 is the full look.
  if (engine::ScreenPicture* picture = graphic.get()) picture->color.a = alpha * 0.5f;
}

void Talk::fade(float target) {
  // Routines need a live, active object: going away (or inactive), the picture takes its look at once.
  if (timeShow <= 0 || !isAlive() || !object().isAlive() || !object().activeInHierarchy()) {
    // A fade still running would go on changing alpha after the jump to the target.
    stopRoutine("fade");
    alpha = target;
    writeAlpha();
    return;
  }
  startRoutine("fade", [this, target] { return fading(target); });
}

engine::Routine Talk::fading(float target) {
  while (alpha != target) {
    const float step = static_cast<float>(world().deltaTime()) / timeShow;
    // min and max stop exactly on the target, which ends the loop and lets drag test alpha == 1.
    // With timeShow 0.5 and a frame of 0.1 s the step is 0.2, so 0.9 goes to 1 and not to 1.1.
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    writeAlpha();
    if (alpha != target) co_yield nullptr;
  }
}

void Talk::showPicture(bool pushed) {
  engine::ScreenPicture* picture = graphic.get();
  if (!picture) return;
  if (pushed && pushSprite) picture->texture = pushSprite;
  else if (!pushed) picture->texture = normalSprite_;
}

// ---- Links ----

CharacterBase* Talk::findBaby() {
  // The handler is added only when the link has just been filled, so repeated calls do not
  // register it twice on the same baby.
  if (!baby) {
    if (engine::Object* reference = babyReference.get()) baby = reference->getComponentInChildren<CharacterBase>(true);
    if (CharacterBase* cb = baby.get()) stateHandler_ = cb->stateChanged.add([this] { onStateChanged(); });
  }
  return baby.get();
}

Objective* Talk::findObjective() {
  if (!objective && !ObjectiveName.empty())
    if (auto* engine = world().findObjectOfType<ObjectiveManager>()) {
      engine->initialize();
      objective = engine->objective(ObjectiveName);
    }
  return objective.get();
}

int Talk::ability() const {
  const BabyData* record = findBabyData();
  return record ? record->talkingAbility : 0;
}

// ---- The press ----

void Talk::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  // A press counts only once the button has fully faded in.
  if (info.start && alpha == 1) {
    pressed = true;
    // Set before startRecording is raised, because AudioPlay does nothing without it and a
    // listener may call it at once.
    canStartPlay = true;
    startTime = static_cast<float>(world().time());
    showPicture(true);
    startRecording.raise();
    if (CharacterBase* cb = findBaby(); cb && !pressCalming_) {
      pressCalming_ = true;
      cb->stopCry();
    }
  }
  // Stop clears pressed, so letting go after the time limit has already ended the press does
  // nothing more.
  if (info.stop && pressed) {
    cancelInvoke("Stop");
    Stop();
  }
}

void Talk::AudioPlay() {
  if (!canStartPlay || playing) return;
  engine::AudioListener::setVolume(0);
  if (engine::AudioSource* voice = audioSource.get()) voice->stop();
  engine::Microphone& mic = world().service<engine::Microphone>();
  recording = mic.start(device, true, maximumSeconds, kFrequency);
  if (engine::AudioSource* playback = audioSourcePlayback.get()) {
    playback->clip = recording;
    playback->loop = true;
  }
  // Without a device or the permission nothing records: the press goes on silently and gives no answer.
  if (!recording || !mic.isRecording(device)) return;
  startRoutine("waitFirstSample", [this] { return waitFirstSample(); });
}

engine::Routine Talk::waitFirstSample() {
  engine::Microphone& mic = world().service<engine::Microphone>();
  while (canStartPlay && mic.isRecording(device) && mic.getPosition(device) <= 0) co_yield nullptr;
  if (!canStartPlay || !mic.isRecording(device)) co_return;
  // The time limit runs from the first recorded sample, not from the touch. playing is set only
  // here, so a press that ends earlier gets no answer.
  invoke("Stop", maximumSeconds, [this] { Stop(); });
  playing = true;
}

// The flag makes a second call harmless, and it is cleared even when the baby is gone.
void Talk::releasePress() {
  if (!pressCalming_) return;
  pressCalming_ = false;
  if (CharacterBase* cb = baby.get()) cb->canStartCry();
}

void Talk::Stop() {
  // 1. The recording ends and goes to the baby's voice.
  pressed = false;
  stopRoutine("waitFirstSample");
  if (engine::AudioSource* playback = audioSourcePlayback.get()) playback->stop();
  world().service<engine::Microphone>().end(device);
  engine::AudioSource* voice = audioSource.get();
  if (voice) voice->clip = recording;
  // 2. Its length, at most the clip's.
  const double held = static_cast<double>(world().time()) - startTime;
  // Held for 12 s with a maximum of 10, the length is cut to 10 * kFrequency - 1 samples. A press
  // of no length gives -1, which the test for an answer below turns away.
  recordedSamples =
      static_cast<int>(std::min<double>(static_cast<double>(maximumSeconds) * kFrequency - 1, held * kFrequency - 1));
  // 3.
  showPicture(false);
  engine::AudioListener::setVolume(1);
  stopRecording.raise();
  // Ends an answer still running and cancels the pending calls, so it must come before the new
  // answer is scheduled and completeObjective is set.
  TerminateTalking();
  canStartPlay = false;
  cancelInvoke("SetupAnimation");
  // 4. The answer.
  if (!DontTalk() && playing && recordedSamples > 0) {
    // With a chance of 0.6 a draw of 0.5 answers right and one of 0.7 wrong.
    talkingRight = random().nextFloat() < Percentage();
    if (CharacterBase* cb = findBaby()) {
      if (!answerCalming_) cb->stopCry();
      // Both counters are lowered again in StopTalking, under answerCalming_.
      ++cb->blockCry;
      ++cb->blockSleep;
      answerCalming_ = true;
    }
    invoke("SetupAnimation", waitForSecondsBeforeTalk, [this] { SetupAnimation(); });
    if (voice) {
      voice->pitch = talkingRight ? 1.0f : -1.0f;
      // At pitch -1 the clip plays backwards, so it has to start from the end of what was
      // recorded.
      voice->setTimeSamples(talkingRight ? 0 : recordedSamples - 1);
      voice->play(waitForSecondsBeforeTalk);
    }
    talking = true;
    completeObjective = talkingRight;
    // Held for 3 s with a wait of 0.5, the answer ends 3.5 s after the release.
    invoke("StopTalking", held + waitForSecondsBeforeTalk, [this] { StopTalking(); });
  }
  // 5.
  playing = false;
  // Given back only after the answer has taken its own request, so the baby is not without one in
  // between.
  releasePress();
}

// ---- The answer ----

float Talk::Percentage() {
  if (maxSteps <= 0 || ability() >= maxSteps) return 1;
  // With startingPercentage 0.2, maxSteps 10 and an ability of 5 the chance is 0.2 + 0.8 * 0.5 =
  // 0.6. The test above also keeps a maxSteps of 0 out of the division.
  return startingPercentage + (1 - startingPercentage) * static_cast<float>(ability()) / static_cast<float>(maxSteps);
}

void Talk::SetupAnimation() { SetupCharacter(talkingRight); }

void Talk::SetupCharacter(std::optional<bool> value) {
  CharacterBase* cb = findBaby();
  if (!cb || DontTalk()) return;
  // No value clears both flags, true sets both, and false sets talk alone.
  cb->changeState([&](CharacterBase::State& s) {
    s.talk = value.has_value();
    s.talkRight = value.value_or(false);
  });
}

bool Talk::DontTalk() {
  CharacterBase* cb = findBaby();
  // Without a baby nothing forbids the answer, so the voice still plays.
  if (!cb) return false;
  const CharacterBase::State& s = cb->record();
  return s.feeding || s.pacifier || s.musicBox || s.peluche || s.rattling || s.quiltUp || s.illness;
}

void Talk::StopTalking() {
  const bool wasTalking = talking;
  // Cleared before the write, so that the write's own state change does not end the answer a second time.
  talking = false;
  if (CharacterBase* cb = findBaby()) {
    if (!DontTalk()) {
      SetupCharacter(std::nullopt);
    } else if (cb->record().talk || cb->record().talkRight) {
      // An answer cut short by a state that forbids talking still takes its flags away.
      cb->changeState([](CharacterBase::State& s) { s.talk = s.talkRight = false; });
    }
    // Lowers the counters only for an answer that raised them, so a repeated call cannot take them
    // below their start.
    if (wasTalking && answerCalming_) {
      answerCalming_ = false;
      --cb->blockCry;
      --cb->blockSleep;
      cb->canStartCry();
    }
  }
  answerCalming_ = false;
  if (completeObjective) {
    Objective* o = findObjective();
    if (!o) {
      engine::logError(
          *this, "no objective \"" + ObjectiveName + "\" in the objectives engine: the answer counts for nothing");
    } else if (!o->done()) {
      if (BabyData* record = findBabyData(); !record) {
        engine::logError(*this, "the save store has no record \"" + babyDataString + "\": the talking ability stays");
      } else if (record->talkingAbility < maxSteps) {
        // Raised only while the objective is still open and only up to maxSteps; at the limit the
        // objective is still tried below.
        ++record->talkingAbility;
        record->change();
      }
      o->tryDone();
    }
  }
  completeObjective = false;
}

void Talk::TerminateTalking() {
  // Cleared before StopTalking, so that an answer broken off earns neither the objective nor any
  // ability.
  completeObjective = false;
  if (engine::AudioSource* voice = audioSource.get()) voice->stop();
  cancelInvoke();
  StopTalking();
}

void Talk::onStateChanged() {
  // Without the test of talking, a state change during a recording would cancel the pending Stop.
  if (talking && DontTalk()) TerminateTalking();
}

void Talk::CalculateTalking() {
  // The cast keeps the fraction: 3 of 12 gives 0.25, shown as a percentage without decimals, where
  // integer division would give 0.
  const double share = maxSteps > 0 ? static_cast<double>(ability()) / maxSteps : 0.0;
  InternationalizationNamedParameter::setupValue("talkingAbility", engine::format("{0:P0}", share));
}

}  // namespace game
