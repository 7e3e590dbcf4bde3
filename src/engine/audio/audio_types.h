#pragma once
// Registers the audio area: sources, the listener, the clip and mixer data kinds and the audio clock.
namespace engine {
class Registry;
void registerAudioTypes(Registry& r);
}  // namespace engine
