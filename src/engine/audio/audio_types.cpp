/*
 * Registers the audio components and requests the audio system during world setup, because its
 * constructor adds the resource kinds.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

void registerAudioTypes(Registry& r) {
  r.add<AudioSource>("AudioSource");
  r.add<AudioListener>("AudioListener");
  r.addWorldSetup([](World& w) { w.service<AudioSystem>(); });
}

}  // namespace engine
