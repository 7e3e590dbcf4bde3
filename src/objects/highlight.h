#pragma once
// The two material properties that light a scene object: renderers whose materials expose them glow.
#include "engine/maths.h"

namespace engine {
class Renderer;
}

namespace game {

// Writes the colour and the factor into every material of the renderer that has the property.
void applyHighlight(engine::Renderer& renderer, engine::Color color, float factor);

}  // namespace game
