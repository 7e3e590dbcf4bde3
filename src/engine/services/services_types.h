#pragma once
// Registration of the navigation agent, the video player and the "videoClip" resource kind.
namespace engine {
class Registry;
void registerServiceTypes(Registry& r);
}  // namespace engine
