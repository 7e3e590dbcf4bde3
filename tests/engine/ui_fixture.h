/*
 * Turns what the toolkit does to its components into strings that a test can compare. Probe
 * components placed in a scene push their lines into one journal shared by the whole process; the
 * fixture drives the world one frame at a time and hands the lines out through take(). The
 * fixture's constructor empties the journal, so a test does not see lines left by the one before
 * it. The probes are registered by type name, which is how scene JSON refers to them, and
 * registerMore lets a derived fixture add its own types.
 */
#pragma once
// The interface toolkit's test fixture: the toolkit's types, probes that journal pointer events and layout
// hooks, and helpers to touch the screen and read rectangles in screen pixels.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/device/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "support/world_fixture.h"

namespace uitest {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

inline std::string vec(engine::Vec2 v) {
  // Rounds to the nearest whole number, so small float errors do not change a journal line: (2.6,
  // -0.4) becomes "3,0".
  auto n = [](float f) {
    std::string s = std::to_string(static_cast<int>(std::lround(f)));
    return s;
  };
  return n(v.x) + "," + n(v.y);
}

// Journals enter, exit, down, up and click as "label:event".
class UiProbe : public engine::UIBehaviour,
                public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler {
 public:
  using Base = engine::UIBehaviour;
  std::string label = "p";
  static void describe(engine::TypeBuilder<UiProbe>& b) { b.field("label", &UiProbe::label); }
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void onPointerEnter(engine::PointerEventData&) override { note("enter"); }
  void onPointerExit(engine::PointerEventData&) override { note("exit"); }
  void onPointerDown(engine::PointerEventData&) override { note("down"); }
  void onPointerUp(engine::PointerEventData&) override { note("up"); }
  // The click count is part of the line, as in "p:click 1", so a test can tell a repeated click
  // from a first one.
  void onPointerClick(engine::PointerEventData& d) override { note("click " + std::to_string(d.clickCount)); }
};

// Adds the drag events, with the movement each one carries.
class UiDragProbe : public UiProbe,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler,
                    public engine::IDropHandler {
 public:
  using Base = UiProbe;
  void onBeginDrag(engine::PointerEventData& d) override { note("begin " + vec(d.delta)); }
  void onDrag(engine::PointerEventData& d) override { note("drag " + vec(d.delta)); }
  void onEndDrag(engine::PointerEventData&) override { note("end"); }
  void onDrop(engine::PointerEventData&) override { note("drop"); }
};

// Journals the layout hooks.
class UiHookProbe : public engine::UIBehaviour {
 public:
  using Base = engine::UIBehaviour;
  std::string label = "h";
  static void describe(engine::TypeBuilder<UiHookProbe>& b) { b.field("label", &UiHookProbe::label); }
  void onRectTransformDimensionsChange() override { journal().push_back(label + ":dimensions"); }
  void onTransformParentChanged() override { journal().push_back(label + ":parent"); }
  void onCanvasGroupChanged() override { journal().push_back(label + ":group"); }
  void onCanvasHierarchyChanged() override { journal().push_back(label + ":hierarchy"); }
};

class UiFixture : public testing_support::WorldFixture {
 protected:
  UiFixture() { journal().clear(); }
  void registerTestTypes(engine::Registry& r) override {
    r.add<UiProbe>("UiProbe");
    r.add<UiDragProbe>("UiDragProbe");
    r.add<UiHookProbe>("UiHookProbe");
    registerMore(r);
  }
  virtual void registerMore(engine::Registry&) {}

  engine::Input& input() { return world().service<engine::Input>(); }
  engine::EventSystem& events() { return world().service<engine::EventSystem>(); }
  void press(engine::Vec2 p, int finger = 0) {
    // The touch is handed over before the step, so the frame that runs here already sees it.
    input().touchDown(finger, p);
    world().step();
  }
  void move(engine::Vec2 p, int finger = 0) {
    input().touchMove(finger, p);
    world().step();
  }
  void release(int finger = 0) {
    input().touchUp(finger);
    world().step();
  }
  // Down and up fall in two separate frames, both with finger 0.
  void tap(engine::Vec2 p) {
    press(p);
    release();
  }
  // The journal since the last call.
  std::vector<std::string> take() {
    // Copies the lines before clearing, since journal() returns a reference to the shared vector.
    auto out = journal();
    journal().clear();
    return out;
  }
  template <class T = engine::RectTransform>
  T* get(std::string_view path) {
    engine::Object* o = world().find(path);
    // A wrong path records a failure but does not stop the test, and the caller gets null. An
    // object without a T adds no failure here.
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<T>() : nullptr;
  }
  // An element's rectangle from its world corners: screen pixels on an overlay canvas.
  static engine::Rect worldRect(const engine::RectTransform& rt) {
    // Corner 0 is the bottom left and corner 2 the top right, which is enough for an element that
    // is not rotated.
    auto c = rt.getWorldCorners();
    return engine::Rect::fromMinMax(engine::Vec2(c[0]), engine::Vec2(c[2]));
  }
};

}  // namespace uitest
