/*
 * Demonstrates the easing functions on cubes. The scene component moves its listed cubes together,
 * starting from the initPos each cube recorded in awake(), while a cube handles its own pulse,
 * hover colour and press. Both movements are routines named "ease_cr" that advance a _t member by
 * the frame time until it reaches 1.
 */
#include "scene/easer_example.h"

#include <algorithm>

#include "engine/device/input.h"
#include "engine/render/material.h"
#include "engine/world.h"

namespace game {

void EaserExampleScene::describe(engine::TypeBuilder<EaserExampleScene>& b) {
  b.field("_ease", &EaserExampleScene::_ease).field("_cubes", &EaserExampleScene::_cubes);
}

void EaserExampleScene::awake() { Easer::Initialize(); }

void EaserExampleScene::update() {
  if (!world().service<engine::Input>().getKeyDown(engine::KeyCode::Return)) return;
  // A run still under way would advance the same _t, so it is stopped before the new one starts.
  stopRoutine("ease_cr");
  startRoutine(std::string("ease_cr"), ease_cr());
}

engine::Routine EaserExampleScene::ease_cr() {
  _t = 0;
  for (;;) {
    // Limiting t makes the last step land on the curve's end: a _t of 1.013 is drawn as 1, and
    // only then does the routine finish.
    const float t = std::min(_t, 1.0f);
    for (const auto& ref : _cubes)
      if (EaserExampleSceneCube* cube = ref.get())
        cube->transform().setPosition(
            Easer::EaseVector3(_ease, cube->initPos, cube->initPos + cube->transform().forward(), t));
    if (_t >= 1) co_return;
    co_yield engine::WaitEndOfFrame{};
    _t += static_cast<float>(world().deltaTime());
  }
}

void EaserExampleSceneCube::describe(engine::TypeBuilder<EaserExampleSceneCube>& b) {
  b.field("_ease", &EaserExampleSceneCube::_ease).field("_renderer", &EaserExampleSceneCube::_renderer);
}

void EaserExampleSceneCube::awake() {
  if (!_renderer) _renderer = getComponent<engine::Renderer>();
  if (engine::Renderer* r = _renderer.get())
    if (auto m = r->material()) _color = m->color();
  // Must follow the reading of _color; a channel of 0.2 becomes 0.6.
  _hoverColor = engine::maths::lerp(_color, engine::Color{1, 1, 1, 1}, 0.5f);
  initPos = transform().position();
}

void EaserExampleSceneCube::update() {
  // t climbs to 1 in one second and falls back in the next: at 1.25 s it is 0.75.
  const float t = engine::maths::pingPong(static_cast<float>(world().time()), 1);
  transform().setLocalScale(Easer::EaseVector3(EaserEase::InOutCubic, engine::Vec3(1), engine::Vec3(0.9f), t));
}

void EaserExampleSceneCube::paint(engine::Color c) {
  if (engine::Renderer* r = _renderer.get())
    if (auto m = r->material()) m->setColor(c);
}

void EaserExampleSceneCube::onPointerEnter(engine::PointerEventData&) { paint(_hoverColor); }
void EaserExampleSceneCube::onPointerExit(engine::PointerEventData&) { paint(_color); }

void EaserExampleSceneCube::onPointerDown(engine::PointerEventData&) {
  stopRoutine("ease_cr");
  startRoutine(std::string("ease_cr"), ease_cr());
}

engine::Routine EaserExampleSceneCube::ease_cr() {
  _t = 0;
  for (;;) {
    // The position is read afresh each frame and only y replaced, so x and z keep their current
    // values.
    engine::Vec3 p = transform().position();
    p.y = Easer::Ease(_ease, -1, 0, std::min(_t, 1.0f));
    transform().setPosition(p);
    if (_t >= 1) co_return;
    co_yield engine::WaitEndOfFrame{};
    _t += static_cast<float>(world().deltaTime());
  }
}

}  // namespace game
