#pragma once
// Talking to the baby. The player presses and holds the talk button and speaks into the microphone (every game
// sound muted while it records); on release the baby answers a little later by playing the recording back
// through its own voice: forwards when it talks right, backwards otherwise. The chance of a right answer grows
// with the baby's talking ability, which each right answer raises (saved in the "baby" record) while completing
// the talk objective. While the baby answers it neither cries nor falls asleep; a state change that makes
// talking impossible (feeding, pacifier, music box, plush toy, rattle, quilt up, illness) cuts the answer short,
// without any gain.
//
// The press takes a calming request of the baby and its release gives it back; an answer holds one more, with
// the cry and sleep blocks, until it ends. The recording never blocks a frame: without a microphone or its
// permission the press records nothing and its release gives no answer.
#include <memory>
#include <optional>
#include <string>

#include "controls/editor_event.h"
#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/following_gesture.h"

namespace engine {
class AudioSource;
class PitchDetector;
class ScreenPicture;
class Texture;
}  // namespace engine

namespace game {

class BabyData;
class CharacterBase;
class InputObject;
class Objective;
class SwapScene;

class Talk : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Talk>& b);
  Talk();
  ~Talk() override;

  static constexpr int kFrequency = 44100;  // samples per second of the recording

  // ---- Configured ----
  int maximumSeconds = 10;                               // longest recording
  float waitForSecondsBeforeTalk = 2;                    // from the release to the answer
  float timeShow = 1;                                    // fade of the button picture when shown or hidden
  std::shared_ptr<engine::Texture> pushSprite;           // the picture while pressed
  float startingPercentage = 0.1f;                       // chance of a right answer at ability 0
  int maxSteps = 30;                                     // the highest talking ability
  engine::Ref<engine::Object> babyReference;             // the baby's behaviour is found under it
  std::string ObjectiveName = "talk";                    // completed by a right answer
  EditorEvent<> startRecording;                          // a press started (the scene binds AudioPlay here)
  EditorEvent<> stopRecording;                           // the recording stopped
  bool interactive = true;                               // the button takes input (while enabled)
  engine::Ref<engine::AudioSource> audioSourcePlayback;  // receives the microphone recording
  std::string babyDataString = "baby";                   // the record holding talkingAbility
  std::string device;                                    // the microphone; "" the first one

  // ---- Found at creation ----
  engine::Ref<engine::AudioSource> audioSource;  // the baby's voice, on this object
  engine::Ref<InputObject> inputs;
  engine::Ref<engine::ScreenPicture> graphic;
  engine::Ref<SwapScene> scene;
  mutable BabyData* babyData = nullptr;  // the record last found
  // ---- Found when first needed ----
  engine::Ref<CharacterBase> baby;
  engine::Ref<Objective> objective;

  // ---- Run time ----
  bool pressed = false;
  bool canStartPlay = false;  // a press is on and may start recording
  bool playing = false;       // the microphone records
  bool talking = false;       // an answer is under way
  bool talkingRight = false;
  bool completeObjective = false;
  float startTime = 0;  // game time of the press
  float alpha = 0;      // the picture's look, 0 (hidden) to 1 (full)
  std::shared_ptr<engine::AudioClip> recording;
  int recordedSamples = 0;  // the length of the last recording

  void drag(const FollowingGesture::DragInfo& info) override;
  // Starts the recording; only while a press may.
  void AudioPlay();
  // Ends the recording and starts the answer.
  void Stop();
  // The end of an answer; a right answer raises the ability and completes the objective.
  void StopTalking();
  // Ends an answer still under way, without gain.
  void TerminateTalking();
  void SetupAnimation();
  // Writes the talk flags: answering (with whether right) or, without a value, not.
  void SetupCharacter(std::optional<bool> talkingRight);
  // The baby's state forbids talking.
  bool DontTalk();
  void Interactive(bool b);
  // The chance of a right answer at the present ability.
  float Percentage();
  // The named text parameter "talkingAbility": the ability as a whole percentage of maxSteps.
  void CalculateTalking();
  // The talking ability in the baby record (0 without one).
  int ability() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  CharacterBase* findBaby();
  BabyData* findBabyData() const;
  Objective* findObjective();
  void onStateChanged();
  void fade(float target);
  void writeAlpha();
  void showPicture(bool pushed);
  engine::Routine fading(float target);
  engine::Routine waitFirstSample();
  void releasePress();
  engine::Random& random();

  std::shared_ptr<engine::Texture> normalSprite_;
  std::unique_ptr<engine::PitchDetector> pitchDetector_;  // made with the component; its results are unused
  std::optional<engine::Random> random_;                  // seeded at its first draw
  int stateHandler_ = -1;
  bool pressCalming_ = false;   // the press holds a calming request
  bool answerCalming_ = false;  // the answer holds one (with the cry and sleep blocks)
};

}  // namespace game
