#pragma once
// Registration of the text components.
namespace engine {
class Registry;
// RichText, LegacyText and TextMesh, with their configured fields.
void registerTextTypes(Registry& registry);
}  // namespace engine
