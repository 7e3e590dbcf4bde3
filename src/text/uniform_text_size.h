#pragma once
// UniformTextSize: keeps the tagged advanced texts under its object at one common size, the size of the one
// that has to shrink most. Each text auto-sizes between minSize and maxSize on its own; the common size then
// becomes every text's maximum. Sized again when first enabled, at the end of any frame in which one of the
// texts changed, and once more in the next immediate-mode pass after each sizing.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/immediate_gui.h"

namespace engine {
class RichText;
}

namespace game {

class UniformTextSize : public engine::Behaviour, public engine::IImmediateGui {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<UniformTextSize>& b);

  // Configured.
  std::vector<std::string> tags;  // the object tags of the texts kept together
  float minSize = 2;
  float maxSize = 20;

  // Run time.
  std::vector<engine::Ref<engine::RichText>> texts;
  bool setupInGui = false;  // a sizing waits for its repeat in the next immediate-mode pass

  // Sizes the texts again: each at most maxSize, then all at the smallest size any of them took.
  void Setup();

  void onEnable() override;
  void lateUpdate() override;
  void onGUI(engine::ImmediateGui& gui) override;

 private:
  bool collected_ = false;
};

}  // namespace game
