#pragma once
// A book page rendered from its own camera: once the frame delay has run out and every listed refresher is
// done, the camera renders into the page's render texture, which goes on the page's material. A restart
// (resetFrames) renders the page again baseSkipFrames frames later.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace game {

class Updater;

class BookText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BookText>& b);

  std::shared_ptr<engine::Texture> texture;  // the page texture; its size sets the render size
  static constexpr float kMultiplier = 1;
  // render size = texture size x this; 0 or more, and no render side above kMaxTextureSide
  float multiplier = kMultiplier;
  engine::Ref<engine::Renderer> targetRenderer;  // the page that shows the result
  std::string targetTexture = "_MainTex";
  int skipFrames = 0;                         // frames to wait before a render; 0 or more
  int baseSkipFrames = -1;                    // the configured delay, kept for restarts
  std::vector<engine::Ref<Updater>> objects;  // refreshers whose work must be done before a render
  bool updated = false;                       // rendered since the last restart

  std::shared_ptr<engine::RenderTexture> renderTexture() const { return renderTexture_; }
  float ratio() const;
  // Renders once the delay has run out, then shows the result on the page.
  void renderWhenReady();
  // Marks the page stale and restarts the frame delay.
  void resetFrames();
  // resetFrames(), and every refresher of `objects` starts again.
  void updateChilds();
  // updateChilds(), then renderWhenReady().
  void updateAll();
  // Each frame: counts the delay down; a stale page renders when it has run out.
  void update() override;

  void awake() override;

 private:
  std::shared_ptr<engine::RenderTexture> renderTexture_;
};

}  // namespace game
