/*
 * Renders a page with the camera on its own object into a render texture and puts that on another
 * renderer's material. update() counts the delay down and, while the page is stale, tries again
 * each frame until the refreshers are done and a camera and texture exist. The render texture is
 * created once and reused by later renders.
 */
#include "care/book_text.h"

#include <algorithm>

#include "engine/configured_check.h"
#include "engine/render/material.h"
#include "scene/updater.h"

namespace game {

void BookText::describe(engine::TypeBuilder<BookText>& b) {
  b.field("texture", &BookText::texture)
      .field("multiplier", &BookText::multiplier)
      .field("targetRenderer", &BookText::targetRenderer)
      .field("targetTexture", &BookText::targetTexture)
      .field("skipFrames", &BookText::skipFrames)
      .field("objects", &BookText::objects)
      .method("resetFrames", &BookText::resetFrames)
      .method("updateChilds", &BookText::updateChilds)
      .method("updateAll", &BookText::updateAll)
      .method("renderWhenReady", &BookText::renderWhenReady);
}

void BookText::awake() {
  // A negative delay would never count down to 0, so the page would never render.
  engine::checkConfigured(*this, "skipFrames", skipFrames, 0, 0);
  // Kept before the countdown changes skipFrames, so that a restart gets the full configured
  // delay.
  baseSkipFrames = skipFrames;
  renderWhenReady();
}

float BookText::ratio() const {
  // Height over width: 512 wide and 1024 high gives 2. The width test also prevents a division by
  // zero.
  return texture && texture->width() > 0 ? static_cast<float>(texture->height()) / texture->width() : 1.0f;
}

void BookText::resetFrames() {
  updated = false;
  // baseSkipFrames is -1 until awake() has run; a restart before that waits 0 frames.
  skipFrames = baseSkipFrames < 0 ? 0 : baseSkipFrames;
}

void BookText::updateChilds() {
  resetFrames();
  for (const auto& u : objects)
    if (Updater* refresher = u.get()) refresher->requestUpdate();
}

void BookText::updateAll() {
  updateChilds();
  renderWhenReady();
}

void BookText::update() {
  if (skipFrames > 0) --skipFrames;
  if (skipFrames == 0 && !updated) renderWhenReady();
}

void BookText::renderWhenReady() {
  if (!renderTexture_ && texture) {
    const int side = std::max({texture->width(), texture->height(), 1});
    engine::checkConfigured(*this, "multiplier", multiplier, kMultiplier, 0,
                            static_cast<float>(engine::kMaxTextureSide) / static_cast<float>(side));
    // The cast truncates: 101 x 0.5 = 50.5 gives 50. If either side comes out as 0, no render
    // texture is made and the page stays stale.
    int w = static_cast<int>(texture->width() * multiplier), h = static_cast<int>(texture->height() * multiplier);
    if (w > 0 && h > 0) renderTexture_ = std::make_shared<engine::RenderTexture>(w, h, 16);
  }
  if (skipFrames != 0) return;
  for (const auto& u : objects)
    if (const Updater* refresher = u.get(); refresher && !refresher->updateDone()) return;
  auto* cam = getComponent<engine::Camera>();
  if (!cam || !renderTexture_) return;
  cam->targetTexture = renderTexture_;
  cam->render();
  if (engine::Renderer* page = targetRenderer.get()) page->material()->setTexture(targetTexture, renderTexture_);
  updated = true;
}

}  // namespace game
