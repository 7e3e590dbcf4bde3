#pragma once
// FontOutliner: an outline behind the 3D text on its object, drawn as copies of the text shifted in a ring of
// directions (4 x quality, evenly spaced) and coloured in one colour. The copies are made from `textAsset`
// when the outliner is first enabled; at every end of frame they take the text's layout settings and the
// formatter's outline string (colour tags left out or turned into outline colours), or the text itself when
// there is no formatter. Offsets are in screen pixels of `fontCamera`, converted at the text's depth whenever
// the text's bounds change.
#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Camera;
class Material;
class TemplateResource;
class TextMesh;
}  // namespace engine

namespace game {

class FontFormatter;

class FontOutliner : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FontOutliner>& b);

  // Configured.
  int quality = 1;                                      // directions = 4 x quality
  float size = 2;                                       // outline width in screen pixels
  int density = 1;                                      // copies per direction, at size, size / 2, ...
  engine::Ref<engine::Camera> fontCamera;               // the camera that draws the text
  engine::Color color = engine::Color::black;           // colour of the copies
  std::shared_ptr<engine::TemplateResource> textAsset;  // a 3D text object instantiated for each copy
  bool followAlpha = true;                              // copies take the text material's alpha every frame
  int layer = -1;                                       // render layer of the copies; -1: the text's layer
  bool smartUpdate = false;                             // rewrite a copy only when its text differs

  // Run time.
  std::vector<engine::Vec2> displacings;                     // each copy's offset in pixels
  std::vector<engine::Ref<engine::TextMesh>> texts;          // the copies
  engine::Ref<engine::TextMesh> text;                        // the text on the object
  engine::Ref<FontFormatter> formatter;                      // the formatter on the object, when there is one
  std::vector<std::shared_ptr<engine::Material>> materials;  // each copy's own material
  engine::Vec3 displacementVector{0};                        // world size of one screen pixel at the text's depth
  std::optional<engine::Bounds> oldBounds;

  void onEnable() override;
  void lateUpdate() override;

 private:
  void createCopies();
  void measurePixel();
  void rewrite(engine::TextMesh& copy, const engine::Vec2& offset, const std::string& outline);
  bool created_ = false;
};

}  // namespace game
