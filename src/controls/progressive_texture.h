#pragma once
// A fill gauge. Canvas mode: the fill goes to the shader float "_SwapFactor" of the image's own material and the
// shader draws it. Texture mode: the composed texture takes its first n columns (or its bottom n rows, when not
// horizzontal) from `bottom` and the rest from `top`, n = floor(fill x the side's pixels); it is redrawn only
// when n changes, and `changed` tells readers a new picture is there until they clear it.
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Material;
class ScreenPicture;
class Texture;
class Texture2D;
}  // namespace engine

namespace game {

class ProgressiveTexture : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ProgressiveTexture>& b);

  std::shared_ptr<engine::Texture> top;                    // the empty look
  std::shared_ptr<engine::Texture> bottom;                 // the full look
  float realFactor = 0;                                    // the fill
  bool horizzontal = false;                                // fills along x, else along y
  bool canvas = true;                                      // a canvas image with a shader, else a composed texture
  engine::Ref<engine::ScreenPicture> updateScreenTexture;  // receives the composed texture (optional)

  // Run time.
  bool changed = true;  // the composed texture changed since a reader last cleared this
  int baseLines = 0;    // lines taken from `bottom`
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Texture2D> baseTexture;

  float factor() const { return realFactor; }
  // Sets the fill and redraws the gauge.
  void setFactor(float f);
  // The composed texture (texture mode), built on first use; null without a readable `top`.
  std::shared_ptr<engine::Texture2D> texture();
  // Texture mode: every line comes from `bottom`.
  bool ended() const;

  void awake() override;

 private:
  int side() const;
  void compose(int lines);
};

}  // namespace game
