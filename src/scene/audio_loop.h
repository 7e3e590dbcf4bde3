#pragma once
// Music made of an intro and an endless loop, joined on the audio clock so that no sample is lost or doubled.
// AudioLoop can centre a bridge clip on the join and cross-fade the volumes around it; AudioLoopSimple
// schedules intro and loop back to back once the scene is completely shown. Both start only when the music
// setting is on at that moment and never react to a later change of it.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"

namespace game {

class GameData;

// Whether the record `optionString` of the scene's save store has its music on. A store without that game
// record is an error line naming `who`, and the music counts as on.
bool musicSettingOn(ExtendedBehaviour& who, const std::string& optionString);

class AudioLoop : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<AudioLoop>& b);

  // Configured.
  bool playOnAwake = true;
  float playOnAwakeDelay = 2;                       // seconds after start before play()
  engine::Ref<engine::AudioSource> introClip;       // none: the loop alone
  engine::Ref<engine::AudioSource> interleaveClip;  // optional bridge centred on the join
  engine::Ref<engine::AudioSource> loopClip;
  double overlap = -1;        // seconds intro and loop overlap; negative: the bridge's length (0 without one)
  int introSamples = 0;       // intro samples up to the loop point; 0: the whole intro
  float guardTime = 0.2f;     // seconds the volume change lags behind the bridge's start
  bool instantChange = true;  // switch volumes at once rather than fade
  float syncroTime = -1;      // 0 or more: join only once the intro has played this far
  bool calculateShiftSamples = true;
  bool exceedInCalculation = false;
  int shiftSamples = 0;       // shift of the join, in intro samples
  int extraShiftSamples = 0;  // added to the shift at each play
  std::string optionString = "game";

  // Computed at each play, in audio-clock seconds.
  double lenIntro = 0, shiftTime = 0, startTime = 0;

  void play() { play(0); }
  // Starts the intro `delay` audio-clock seconds from now and schedules the join.
  void play(float delay);

  void start() override;

 private:
  // Places the intro's end, the loop and the bridge around the join at audio-clock time `join`.
  void scheduleJoin(double join);
  // Waits for the intro when synchronised, then runs the volumes around the bridge.
  engine::Routine setupLoop();
};

class AudioLoopSimple : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<AudioLoopSimple>& b);

  double delay = 2;             // audio-clock seconds from the scene being shown to the intro
  double anticipationTime = 0;  // seconds by which the loop starts before the intro ends
  engine::Ref<engine::AudioSource> introClip;
  engine::Ref<engine::AudioSource> loopClip;
  std::string optionString = "game";

  // The scene has faded in completely.
  void sceneCompletelyShowed();

 private:
  engine::Routine scheduleBoth();
};

}  // namespace game
