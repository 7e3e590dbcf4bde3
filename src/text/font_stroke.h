#pragma once
// FontStroke: keeps a bar (a separate renderer, e.g. a line picture) stretched across the text on its object,
// as the strike-through of a done objective. Enabling the stroke shows the bar, disabling it hides the bar.
// In every late update while enabled the bar is moved to the centre of the covered area and its x scale
// set so that it ends `pad` x the text width wider than the text (baseW is measured at start, bar at scale 1).
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"

namespace game {

class FontStroke : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FontStroke>& b);

  engine::Ref<engine::Renderer> line;                     // the bar
  float pad = 0.1f;                                       // extra bar width, as a fraction of the text width
  bool actived = true;                                    // which extra set the bar also covers
  bool calculated = true;                                 // the bar follows the text horizontally (position and width)
  std::vector<engine::Ref<engine::Renderer>> extraDraws;  // always covered as well
  std::vector<engine::Ref<engine::Renderer>> extraActiveDraws;    // covered as well while actived
  std::vector<engine::Ref<engine::Renderer>> extraInactiveDraws;  // covered as well while not actived
  float baseW = 0;        // bar scale per world unit of text width; 0 until measured
  engine::Bounds bounds;  // the area covered at the last end of frame

  // Measures baseW again from the bar's current width.
  void setup();
  // The area used for a renderer: the laid-out advanced text of this object when it has one (whatever is
  // asked), else the renderer's own bounds (empty at this object when there is no renderer).
  engine::Bounds getBounds(const engine::Renderer* renderer) const;
  // The area of the object's own drawing: its advanced text, renderer or 3D text.
  engine::Bounds ownBounds() const;
  // The late-update step: covers the text and the extra renderers and stretches the bar over them.
  void stretch();

  void onEnable() override;
  void start() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  bool advancedBounds(engine::Bounds& out) const;
};

}  // namespace game
