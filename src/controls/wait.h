#pragma once
// The busy indicator, one for the whole run. Callers bracket slow work with startWait / stopWait; while the
// count of open waits is above 0 the indicator is enabled: it darkens the screen through its shade and spins
// a picture in the middle of the screen.
#include <memory>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/texture.h"
#include "scene/fullscreen_fade.h"

namespace game {

class Wait : public engine::Behaviour, public engine::IImmediateGui {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Wait>& b);

  std::shared_ptr<engine::Texture> texture;  // the spinner picture
  float size = 0.2f;                         // the spinner's side as a fraction of the screen width
  float speed = 360;                         // degrees per second
  float fadeFactor = 0.5f;                   // the shade's strength while busy
  engine::Ref<FullscreenFade> fade;          // optional
  float animationTime = 1;                   // seconds for the shade to go from 0 to 1

  double time = 0;  // when the spinner was shown
  int counter = 0;  // open waits, never below 0

  // One more open wait: enabled, shade to fadeFactor (at once when fast and there is a shade).
  void startWait(bool fast);
  // One wait fewer (not below 0): the shade clears (at once when fast); afterwards the indicator stays
  // enabled exactly while waits are still open.
  void stopWait(bool fast);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onGUI(engine::ImmediateGui& gui) override;

 private:
  engine::Routine fadeIn();
  engine::Routine fadeOut();
  float fadeStep() const;
  void followCounter() { setEnabled(counter > 0); }
  void showShade(bool shown);
};

}  // namespace game
