#pragma once
// CharacterAnimationAudio: plays the sound of each clip from the CharacterAudioName entries on its object
// through the sound source there. A looping sound goes on while its clip is requested again; a clip without
// an entry stops the sound, and so does the end of a clip whose sound does not loop.
#include <map>
#include <memory>
#include <string>

#include "baby/character_modifier.h"
#include "engine/audio/audio_clip.h"

namespace game {

class CharacterAudioName : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterAudioName>& b);
  std::string audioName;  // a clip name
  std::shared_ptr<engine::AudioClip> audioClip;
  bool loop = false;
};

class CharacterAnimationAudio : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterAnimationAudio>& b) {}
  void initialize(Character* c) override;
  void newAnimation(const std::string& name) override;
  void endAnimation(const std::string& name) override;

 private:
  engine::Ref<Character> character_;
  std::map<std::string, engine::Ref<CharacterAudioName>> sounds_;
  std::string last_;
  bool loops_ = false;
};

}  // namespace game
