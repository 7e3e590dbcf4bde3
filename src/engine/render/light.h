#pragma once
// Lights, light-probe positions and the world's lighting settings. Lights do not shade the software picture.
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {

class Renderer;
class World;

enum class LightType { Spot, Directional, Point, Area };
// Scene data names the type ("Directional") or gives its number.
bool readLightType(const Json& j, LightType& v, LoadContext& ctx);
template <>
struct FieldCodec<LightType> : CopyByValue<LightType> {
  static bool read(const Json& j, LightType& v, LoadContext& ctx) { return readLightType(j, v, ctx); }
};

class Light : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Light>& b);
  LightType type = LightType::Point;  // data: "lightType" ("type" names the component)
  Color color = Color::white;
  float intensity = 1;
};

// Probe positions in the object's local space.
class LightProbeGroup : public Component {
 public:
  using Base = Component;
  static void describe(TypeBuilder<LightProbeGroup>& b);
  std::vector<Vec3> probePositions;
};

// One per world: the ambient colour and the emissive colours renderers give to global illumination.
class RenderSettings {
 public:
  explicit RenderSettings(World&) {}
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};
  void setEmissive(const Renderer& renderer, Color c);
  Color emissive(const Renderer& renderer) const;  // black until set

 private:
  std::vector<std::pair<Ref<Renderer>, Color>> emissive_;
};

}  // namespace engine
