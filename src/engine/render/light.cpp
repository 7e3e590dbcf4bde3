/*
 * Registers the light and probe fields for scene data and keeps emissive colours per renderer in a
 * small list searched by address.
 */
#include "engine/render/light.h"

#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"

namespace engine {

bool readLightType(const Json& j, LightType& v, LoadContext& ctx) {
  static constexpr std::array<std::pair<std::string_view, LightType>, 4> names{{
      {"Spot", LightType::Spot},
      {"Directional", LightType::Directional},
      {"Point", LightType::Point},
      {"Area", LightType::Area},
  }};
  return readEnumByName(j, v, names, ctx);
}

void Light::describe(TypeBuilder<Light>& b) {
  b.field("lightType", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
}

void LightProbeGroup::describe(TypeBuilder<LightProbeGroup>& b) {
  b.field("probePositions", &LightProbeGroup::probePositions);
}

void RenderSettings::setEmissive(const Renderer& renderer, Color c) {
  // Drops entries whose renderer reference is empty, so they do not pile up.
  std::erase_if(emissive_, [](const auto& e) { return !e.first; });
  for (auto& e : emissive_)
    if (e.first.get() == &renderer) {
      // Overwriting in place keeps one entry per renderer, which lets emissive stop at the first
      // match.
      e.second = c;
      return;
    }
  // The cast only satisfies Ref's non-const type; nothing here modifies the renderer.
  emissive_.emplace_back(Ref<Renderer>(const_cast<Renderer*>(&renderer)), c);
}

Color RenderSettings::emissive(const Renderer& renderer) const {
  for (auto& e : emissive_)
    if (e.first.get() == &renderer) return e.second;
  return Color::black;
}

}  // namespace engine
