/*
 * Keeps a sound source in step with the character's clips. initialize maps clip names to sound
 * entries, newAnimation picks the entry and starts or stops the source, and endAnimation silences
 * sounds that do not loop. The last name and the loop flag carry over between calls, so a repeated
 * clip leaves its loop running.
 */
#include "baby/character_animation_audio.h"

#include "engine/audio/audio_source.h"

namespace game {

void CharacterAudioName::describe(engine::TypeBuilder<CharacterAudioName>& b) {
  b.field("audioName", &CharacterAudioName::audioName)
      .field("audioClip", &CharacterAudioName::audioClip)
      .field("loop", &CharacterAudioName::loop);
}

void CharacterAnimationAudio::initialize(Character* c) {
  character_ = c;
  sounds_.clear();
  // Of two entries with the same name, the later one wins.
  for (CharacterAudioName* entry : object().getComponents<CharacterAudioName>()) sounds_[entry->audioName] = entry;
}

void CharacterAnimationAudio::newAnimation(const std::string& name) {
  const std::string previous = last_;
  last_ = name;
  if (loops_ && previous == name) return;
  loops_ = false;
  engine::AudioSource* source = getComponent<engine::AudioSource>();
  if (!source) return;
  auto it = sounds_.find(name);
  CharacterAudioName* entry = it == sounds_.end() ? nullptr : it->second.get();
  if (!entry) {
    source->stop();
    return;
  }
  loops_ = entry->loop;
  if (name == previous && loops_) return;
  source->clip = entry->audioClip;
  source->play();
  Character* c = character_.get();
  // A sound that does not loop starts at the character's clip time, say 1.5, to match the picture;
  // a loop starts at 0.
  source->setTime(loops_ || !c ? 0.0 : static_cast<double>(c->time()));
  source->loop = loops_;
}

void CharacterAnimationAudio::endAnimation(const std::string&) {
  if (loops_) return;
  if (engine::AudioSource* source = getComponent<engine::AudioSource>()) source->stop();
}

}  // namespace game
