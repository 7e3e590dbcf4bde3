#pragma once
// The clip animation component: named states over clips, played, faded, blended and queued; evaluated once
// per frame in the animation phase (time, events, pose, end of Once clips).
// A state's time keeps running past the length; the wrap mode maps it to the clip. Stop rewinds to 0.
// A Once clip that reaches its end (or 0 when playing backwards) shows its last frame, then stops.
// Play keeps a state's time; a finished Once state is rewound by its stop. Events at the time a state starts
// playing from fire on its first frame; later, an event fires when play crosses or lands on it.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };
enum class AnimationBlendMode { Blend, Additive };

class AnimationState : public Lifetime {
 public:
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float time = 0;
  float speed = 1;  // 0 holds, negative plays backwards
  float weight = 1;
  bool enabled = false;  // playing
  WrapMode wrapMode = WrapMode::Once;
  int layer = 0;
  AnimationBlendMode blendMode = AnimationBlendMode::Blend;

  float length() const { return clip ? clip->length : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }
  void setNormalizedTime(float n) { time = n * length(); }

  // Engine side.
  float fadeTarget = 1, fadeRate = 0;  // weight per second towards fadeTarget; 0: no fade
  bool stopWhenFaded = false;
  bool queuedCopy = false;  // made by a queued play: removed when it ends
  bool waiting = false;     // queued, waiting for the others of its layer to end
  float waitFade = 0;       // the fade a waiting state starts with
  bool stopAllOnStart = false;
  bool freshStart = false;  // events at the start time fire on the next advance
  void kill() { markDead(); }
};

class Animation : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Animation>& b);
  // Data: "clip" (default), "clips", "playAutomatically", "wrapMode".
  std::shared_ptr<AnimationClip> clip;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playAutomatically = true;
  std::string wrapMode = "Default";  // "Default" keeps each clip's own

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  bool play(PlayMode mode = PlayMode::StopSameLayer);
  bool play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
  void crossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  void blend(const std::string& name, float targetWeight = 1, float fadeLength = 0.3f);
  // A new copy of the named state, played after the others of its layer (or now); null for an unknown name.
  Ref<AnimationState> crossFadeQueued(const std::string& name, float fadeLength = 0.3f,
                                      QueueMode queue = QueueMode::CompleteOthers,
                                      PlayMode mode = PlayMode::StopSameLayer);
  Ref<AnimationState> playQueued(const std::string& name, QueueMode queue = QueueMode::CompleteOthers,
                                 PlayMode mode = PlayMode::StopSameLayer);
  void stop();
  void stop(const std::string& name);
  void rewind();
  void rewind(const std::string& name);
  // Applies the pose of the current times now (no time advance, no events).
  void sample();
  bool isPlaying() const;
  bool isPlaying(const std::string& name) const;
  // The state of that name (the original, not a queued copy); null when absent.
  AnimationState* state(const std::string& name) const;
  std::vector<AnimationState*> states() const;
  int clipCount() const;
  void addClip(std::shared_ptr<AnimationClip> c, const std::string& name);
  void removeClip(const std::string& name);
  std::shared_ptr<AnimationClip> defaultClip() const { return clip; }
  void setDefaultClip(std::shared_ptr<AnimationClip> c);

  // One frame: called by the animation phase.
  void evaluate(float dt);

 private:
  void ensureStates();
  void stopState(AnimationState& s);
  void startState(AnimationState& s);
  void playState(AnimationState& s, PlayMode mode);
  void crossFadeState(AnimationState& s, float fadeLength, PlayMode mode);
  void applyPose();
  void compact();
  bool evaluating_ = false;
  std::vector<std::unique_ptr<AnimationState>> states_;
  std::unique_ptr<Pose> pose_;
  bool statesMade_ = false;
};

}  // namespace engine
