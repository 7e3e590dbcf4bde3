#pragma once
// A partial fill drawn over a picture button (a progress picture): the lower part of the texture covers the
// lower fraction `fill` of the button's picture, in the immediate-mode pass.
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"

namespace game {

class ButtonOverlay : public engine::Behaviour, public engine::IImmediateGui {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonOverlay>& b);

  std::shared_ptr<engine::Texture> texture;
  float fill = 0.5f;  // the covered fraction, clamped to 0..1 when drawn

  engine::Ref<engine::ScreenPicture> picture;  // the first screen-space picture among the parents

  void awake() override;
  // Draws over the picture's rectangle on the main camera; nothing without a picture or a main camera.
  void onGUI(engine::ImmediateGui& gui) override;
};

}  // namespace game
