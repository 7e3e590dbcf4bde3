// Pointer events on the interface: hit-testing in drawing order, presses, clicks, drags, focus, buttons,
// toggles, scroll areas and the gesture library's interface hook.
#include <gmock/gmock.h>

#include <functional>

#include "engine/device/gestures.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "ui_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;
using uitest::UiFixture;

namespace {

// On the default 1080 x 1920 screen: Back covers the screen; Button covers (440, 910) to (640, 1010) and has a
// Label filling it; Cover, a later sibling, covers (590, 910) to (790, 1010); Popup is a second canvas, inactive.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image"}, {"type": "UiProbe", "label": "back"}]},
    {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                                      {"type": "UiProbe", "label": "button"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Cover", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [200, 100]},
                                     {"type": "Image"}, {"type": "UiProbe", "label": "cover"}]}]},
  {"name": "Popup", "active": false, "components": [{"type": "Canvas"}], "children": [
    {"name": "Sheet", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image"}, {"type": "UiProbe", "label": "popup"}]}]}]})";

// Adds one helper to the shared fixture: a tap reduced to the label of the object that took its
// press. The tests below work on the journal that the scenes' probes write and that take()
// empties, so an expectation covers what happened since the previous take().
class UiPointer : public UiFixture {
 protected:
  // Who takes a tap at the point: the label of the first probe that got "down".
  std::string pressedAt(Vec2 p) {
    // The tap writes a whole sequence, such as "button:enter", "button:down", "button:up". The
    // loop skips to the first entry ending in ":down" and cuts it at its first colon, which gives
    // "button". Label has no probe and writes nothing, so a press on it shows up under the parent
    // that handled it.
    tap(p);
    for (auto& e : take())
      if (e.ends_with(":down")) return e.substr(0, e.find(':'));
    // Reached when no probe logged a press, as with the disabled canvas, where nothing is left to
    // catch the tap.
    return "nobody";
  }
};

// Two points serve nearly all the cases. (500, 960) lies on Button but left of Cover, which starts
// at x = 590; (620, 960) lies on both. A case at the second point therefore answers "cover" while
// Cover catches pointers and "button" once it stops doing so.
TEST_F(UiPointer, theTopmostElementTakesThePress) {
  struct Case {
    const char* name;
    std::function<void(World&)> setUp;
    Vec2 point;
    const char* expected;
  };
  auto cover = [](World& w) { return w.find("Canvas/Cover"); };
  // Popup starts inactive. If find() comes back null for it, the root objects are searched by name
  // instead, so the later dereference has an object to work on.
  auto popup = [](World& w, int order) {
    Object* p = w.find("Popup");
    if (!p)
      for (Object* r : w.rootObjects())
        if (r->name() == "Popup") p = r;
    // The order is set while the canvas is still inactive, so it already has its final place when
    // it starts taking part in hit-testing.
    p->getComponent<Canvas>()->sortingOrder = order;
    p->setActive(true);
  };
  // A null setUp leaves the scene as loaded. The three canvas cases differ in the sorting order
  // alone: 1 puts Popup in front, -1 behind, and on a tie at 0 the later place in the hierarchy
  // wins.
  const Case cases[] = {
      {"a child without handlers passes the press to its parent", nullptr, {500, 960}, "button"},
      {"the later sibling is on top", nullptr, {620, 960}, "cover"},
      {"outside both", nullptr, {100, 100}, "back"},
      {"a canvas group that does not block lets it through",
       [&](World& w) { cover(w)->addComponent<CanvasGroup>()->blocksRaycasts = false; },
       {620, 960},
       "button"},
      {"a disabled canvas group has no effect",
       [&](World& w) {
         // The same flag as in the case before, but on a component that is switched off; the
         // expected answer flips back to "cover".
         auto* g = cover(w)->addComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->setEnabled(false);
       },
       {620, 960},
       "cover"},
      {"not a raycast target",
       [&](World& w) { cover(w)->getComponent<Image>()->raycastTarget = false; },
       {620, 960},
       "button"},
      {"a disabled graphic",
       [&](World& w) { cover(w)->getComponent<Image>()->setEnabled(false); },
       {620, 960},
       "button"},
      {"an inactive element", [&](World& w) { cover(w)->setActive(false); }, {620, 960}, "button"},
      {"alpha 0 still catches pointers",
       [&](World& w) { cover(w)->getComponent<Image>()->color.a = 0; },
       {620, 960},
       "cover"},
      {"a canvas sorted above", [&](World& w) { popup(w, 1); }, {500, 960}, "popup"},
      {"a canvas sorted below, though later in the hierarchy", [&](World& w) { popup(w, -1); }, {500, 960}, "button"},
      {"a canvas with the same order, later in the hierarchy", [&](World& w) { popup(w, 0); }, {500, 960}, "popup"},
      {"a disabled canvas",
       [&](World& w) { w.find("Canvas")->getComponent<Canvas>()->setEnabled(false); },
       {500, 960},
       "nobody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading anew for each case keeps one case's changes, such as a deactivated Cover, out of the
    // next.
    loadScene(kScene);
    if (c.setUp) c.setUp(world());
    // One step lets the loaded scene and the changes made by setUp settle before the tap. The
    // take() after it throws away anything logged meanwhile, so pressedAt() finds the press of its
    // own tap.
    world().step();
    take();
    EXPECT_EQ(pressedAt(c.point), c.expected);
  }
}

// The steps share one scene and one journal, so each gesture must be finished and its entries
// taken before the next begins.
TEST_F(UiPointer, aClickNeedsThePressAndTheReleaseOnTheSameElement) {
  loadScene(kScene);
  world().step();
  tap({500, 960});
  EXPECT_THAT(take(), ElementsAre("button:enter", "button:down", "button:up", "button:click 1", "button:exit"));

  // Off the button before the release: the button gets its up, and nobody a click.
  press({500, 960});
  // The finger leaves for Back, so the hover moves from one to the other while the press stays
  // with Button. That is why "button:up" comes after "back:enter", and why the closing exit
  // belongs to Back.
  move({100, 100});
  release();
  EXPECT_THAT(take(),
              ElementsAre("button:enter", "button:down", "button:exit", "back:enter", "button:up", "back:exit"));

  // Onto the button from outside: no click either.
  press({100, 100});
  // The mirror image: Back got the down and so gets the up, although the finger is over Button by
  // then. Button sees the pointer come and go, with no press.
  move({500, 960});
  release();
  EXPECT_THAT(take(), ElementsAre("back:enter", "back:down", "back:exit", "button:enter", "back:up", "button:exit"));

  // Moving about inside it still clicks; two quick taps count two clicks.
  press({450, 920});
  // This goes 130 px across and 80 px up, yet stays inside (440, 910) to (640, 1010). Distance
  // alone does not cost an element its click; leaving it does.
  move({580, 1000});
  release();
  EXPECT_THAT(take(), ElementsAre("button:enter", "button:down", "button:up", "button:click 1", "button:exit"));
  tap({500, 960});
  EXPECT_THAT(take(), testing::Contains("button:click 2"));
  // A second's pause ends the run of quick taps, so the next click counts from 1 again instead of
  // reaching 3.
  world().advance(1);
  tap({500, 960});
  EXPECT_THAT(take(), testing::Contains("button:click 1"));

  // A cancelled touch never clicks.
  press({500, 960});
  // press() uses touch 0, so that is the id to cancel. The element still gets its up and exit,
  // which lets it drop its pressed look; just the click is missing.
  input().touchCancel(0);
  world().step();
  EXPECT_THAT(take(), ElementsAre("button:enter", "button:down", "button:up", "button:exit"));

  // The primary mouse button is a pointer too.
  input().setMousePosition({620, 960});
  // Press and release go into separate steps, so the interface sees the button held down before it
  // sees it let go.
  input().setMouseButton(0, true);
  world().step();
  input().setMouseButton(0, false);
  world().step();
  EXPECT_THAT(take(), ElementsAre("cover:enter", "cover:down", "cover:up", "cover:click 1", "cover:exit"));
}

// Touches are told apart by their ids. Both go down within one step and both come up within
// another, and neither press takes the other's click away.
TEST_F(UiPointer, twoFingersPressTwoElementsAtOnce) {
  loadScene(kScene);
  world().step();
  input().touchDown(1, {500, 960});
  input().touchDown(2, {100, 100});
  world().step();
  // Asked while finger 1 is still down on Button; the query is about that one pointer.
  EXPECT_TRUE(events().isPointerOverObject(1));
  input().touchUp(1);
  input().touchUp(2);
  world().step();
  auto seen = take();
  // Contains rather than ElementsAre: the order in which the two fingers' events interleave is
  // left open.
  EXPECT_THAT(seen, testing::Contains("button:click 1"));
  EXPECT_THAT(seen, testing::Contains("back:click 1"));
}

// Knob covers (440, 860) to (640, 1060) but has no graphic of its own: its child Icon is what the
// pointer hits, and the events pass up to Knob's probe. Target is centred on (140, 160), since its
// offset is counted from the screen's centre (540, 960).
const char* kDragScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image"}, {"type": "UiProbe", "label": "back"}]},
    {"name": "Target", "components": [{"type": "RectTransform", "anchoredPosition": [-400, -800], "sizeDelta": [100, 100]},
                                      {"type": "Image"}, {"type": "UiDragProbe", "label": "target"}]},
    {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "UiDragProbe", "label": "knob"}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]}]}]}]})";

// Follows two drags to their end: one let go over the element it began on, one over another
// element that takes the drop.
TEST_F(UiPointer, dragsBeginPastTheThresholdAndCarryTheirMovement) {
  loadScene(kDragScene);
  world().step();
  press({500, 960});
  move({505, 960});  // under the 10 pixel threshold
  EXPECT_THAT(take(), ElementsAre("knob:enter", "knob:down"));
  move({530, 960});
  move({530, 1010});
  world().step();  // no movement, no event
  // The move from x = 505 to 530 crosses the threshold. Begin and the first drag both carry that
  // move's 25 px, not the 30 px since the press: the 5 px made under the threshold are not handed
  // on later.
  EXPECT_THAT(take(), ElementsAre("knob:begin 25,0", "knob:drag 25,0", "knob:drag 0,50"));
  EXPECT_TRUE(events().pointerData(0)->dragging);
  // The press position keeps the point where the finger went down, however far the drag has gone
  // since.
  EXPECT_EQ(events().pointerData(0)->pressPosition, Vec2(500, 960));
  release();
  // (530, 1010) is still inside Knob, so a drag that ends on its own element does click. The click
  // comes between the up and the end of the drag.
  EXPECT_THAT(take(), ElementsAre("knob:up", "knob:click 1", "knob:end", "knob:exit"));

  // Released over another element: a drop there, no click.
  press({500, 960});
  // y = 800 is below Knob's lower edge at 860, so the hover changes to Back in the same step that
  // begins the drag, and the exit and enter are logged first.
  move({520, 800});
  move({140, 160});
  release();
  // The drag events keep going to Knob while the hover wanders over Back and Target. On release
  // the drop reaches Target before Knob hears the end, so at the time of the drop the drag is not
  // yet closed.
  EXPECT_THAT(take(), ElementsAre("knob:enter", "knob:down", "knob:exit", "back:enter", "knob:begin 20,-160",
                                  "knob:drag 20,-160", "back:exit", "target:enter", "knob:drag -380,-640", "knob:up",
                                  "target:drop", "knob:end", "target:exit"));
}

// ---- Buttons and focus ----

// A button subclass that notes its clicks before the listeners run.
class LoggingButton : public Button {
 public:
  using Base = Button;
  // The base call is what raises onClick, so without it the listeners would stay silent. The entry
  // is written before any check of whether the button is interactable, so it appears for a blocked
  // tap too.
  void onPointerClick(PointerEventData& data) override {
    uitest::journal().push_back("subclass click");
    Button::onPointerClick(data);
  }
};

class UiButton : public UiFixture {
  // The scene below names this type in its JSON, so it has to be registered under exactly that
  // string.
  void registerMore(Registry& r) override { r.add<LoggingButton>("LoggingButton"); }
};

// Panel has no graphic; it is there to carry the canvas group that one test adds above the button.
// The fade of 0.1 s is short enough for the tests to wait out with an advance of 0.2.
const char* kButtonScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image"}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}], "children": [
      {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                                    {"type": "LoggingButton", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0.1}}]}]}]}]})";

TEST_F(UiButton, listenersAddedAtRunTimeHearPointerAndCodeClicks) {
  loadScene(kButtonScene);
  world().step();
  // Fetched by the base type, although the component in the scene is the subclass.
  auto* ok = get<Button>("Canvas/Panel/Ok");
  int clicks = 0;
  ok->onClick.add([&] { uitest::journal().push_back("listener " + std::to_string(++clicks)); });
  // add() returns a handle, kept here to take this one listener off again. The listeners run in
  // the order they were added.
  int second = ok->onClick.add([&] { uitest::journal().push_back("second"); });
  tap({540, 960});
  EXPECT_THAT(take(), ElementsAre("subclass click", "listener 1", "second"));
  ok->onClick.remove(second);
  // A click from code goes straight to the listeners without passing through onPointerClick, so no
  // "subclass click" is logged.
  ok->click();
  EXPECT_THAT(take(), ElementsAre("listener 2"));

  // Not interactable (its own flag or a group above): neither taps nor click() raise it; raising the event does.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "own flag" : "canvas group");
    CanvasGroup* group = nullptr;
    if (way == 0) ok->interactable = false;
    else (group = world().find("Canvas/Panel")->addComponent<CanvasGroup>())->interactable = false;
    // In the second round the button's own flag is still true; the group above it is enough to
    // make the answer false.
    EXPECT_FALSE(ok->isInteractable());
    tap({540, 960});
    ok->click();
    // The single entry comes from the tap, which still reaches the override. click() adds nothing,
    // and neither listener count nor journal moves further.
    EXPECT_THAT(take(), ElementsAre("subclass click"));
    ok->interactable = true;
    // The group has to go, and the step has to run, or the button would stay blocked after the
    // loop.
    if (group) world().destroy(group);
    world().step();
  }
  ok->onClick.raise();
  // The count goes from 2 to 3, which also shows that none of the blocked attempts reached the
  // listener.
  EXPECT_THAT(take(), ElementsAre("listener 3"));
}

TEST_F(UiButton, pressesTintTheTargetGraphicAndTakeTheFocus) {
  loadScene(kButtonScene);
  world().step();
  auto* ok = get<Button>("Canvas/Panel/Ok");
  auto* image = get<Image>("Canvas/Panel/Ok");
  press({540, 960});
  EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Pressed);
  world().advance(0.2);
  EXPECT_EQ(image->tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
  release();
  // The press gave the button the focus and the release does not take it away, so the state falls
  // back to Selected, not to the normal one.
  EXPECT_EQ(events().currentSelectedObject(), &ok->object());
  EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Selected);
  ok->interactable = false;
  world().advance(0.2);
  // Losing interactability outranks the focus the button still holds: the tint goes to the
  // disabled colour.
  EXPECT_EQ(image->tint(), ok->colors.disabledColor);
  ok->interactable = true;
  // A press on something that cannot take the focus clears it.
  tap({100, 100});
  // The tap lands on Back, which has a graphic to catch it but nothing that could be selected.
  EXPECT_EQ(events().currentSelectedObject(), nullptr);
  world().advance(0.2);
  EXPECT_EQ(image->tint(), Color::white);
  events().setSelectedObject(&ok->object());
  EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Selected);
}

// ---- Toggles ----

class UiToggle : public UiFixture {
 protected:
  // Builds a group of three toggles, t0 to t2, each 100 px wide and side by side, so their centres
  // are 100 px apart. Each has a Check child as its graphic. firstOn affects t0 alone; the other
  // two start off.
  std::string toggles(bool allowSwitchOff, bool firstOn) {
    std::string out = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                                       {"type": "ToggleGroup", "allowSwitchOff": )" +
                      std::string(allowSwitchOff ? "true" : "false") + "}], \"children\": [";
    for (int i = 0; i < 3; ++i) {
      std::string name = "t" + std::to_string(i);
      out += std::string(i ? "," : "") + R"({"name": ")" + name +
             R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(-100 + 100 * i) +
             R"(, 0], "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Toggle", "group": "Canvas/Group",
             "graphic": "Canvas/Group/)" +
             name + R"(/Check", "isOn": )" + (i == 0 && firstOn ? "true" : "false") +
             R"(}], "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    }
    return out + "]}]}]}";
  }
  Toggle* toggle(int i) { return get<Toggle>("Canvas/Group/t" + std::to_string(i)); }
  std::vector<bool> states() { return {toggle(0)->isOn(), toggle(1)->isOn(), toggle(2)->isOn()}; }
  // Call this after the first step. A group may switch a toggle on at start, and listeners added
  // earlier could log that as well.
  void listen() {
    for (int i = 0; i < 3; ++i)
      toggle(i)->onValueChanged.add(
          [i](bool on) { uitest::journal().push_back("t" + std::to_string(i) + (on ? ":on" : ":off")); });
  }
  // The toggles' centres on screen.
  static Vec2 at(int i) { return {440.0f + 100 * i, 960}; }
};

TEST_F(UiToggle, aGroupKeepsOneToggleOn) {
  loadScene(toggles(false, true));
  world().step();
  listen();
  EXPECT_THAT(states(), ElementsAre(true, false, false));
  tap(at(1));
  EXPECT_THAT(states(), ElementsAre(false, true, false));
  // The toggle that loses its place reports before the one that takes it.
  EXPECT_THAT(take(), ElementsAre("t0:off", "t1:on"));
  tap(at(1));  // the one that is on stays on
  EXPECT_THAT(states(), ElementsAre(false, true, false));
  EXPECT_THAT(take(), IsEmpty());
  toggle(2)->setIsOn(true);
  EXPECT_THAT(take(), ElementsAre("t1:off", "t2:on"));
  toggle(0)->setIsOnWithoutNotify(true);
  // The silent setter still keeps the group's rule, so t2 goes off as well; neither of the two
  // changes is reported.
  EXPECT_THAT(states(), ElementsAre(true, false, false));
  EXPECT_THAT(take(), IsEmpty());
  // The checkmark fades with the state.
  world().advance(0.2);
  // t0 and t2 changed places in the silent call just before, so this also shows that the
  // checkmarks follow a change no listener heard of.
  EXPECT_FLOAT_EQ(get<Image>("Canvas/Group/t0/Check")->tint().a, 1);
  EXPECT_FLOAT_EQ(get<Image>("Canvas/Group/t2/Check")->tint().a, 0);
}

TEST_F(UiToggle, switchingOffWhenTheGroupAllowsIt) {
  loadScene(toggles(true, false));
  world().step();
  listen();
  EXPECT_THAT(states(), ElementsAre(false, false, false));
  tap(at(2));
  tap(at(2));
  // The second tap on the same toggle switches it off, which the group in the test above refuses.
  EXPECT_THAT(take(), ElementsAre("t2:on", "t2:off"));
  EXPECT_THAT(states(), ElementsAre(false, false, false));
  toggle(1)->setIsOn(true);
  // Unlike the silent setter, this reports the toggles it switches off.
  get<ToggleGroup>("Canvas/Group")->setAllTogglesOff();
  EXPECT_THAT(take(), ElementsAre("t1:on", "t1:off"));
}

// The scene marks no toggle as on, so the state seen after the first step is the group's own
// doing.
TEST_F(UiToggle, aGroupThatMayNotBeEmptyTurnsItsFirstToggleOnAtStart) {
  loadScene(toggles(false, false));
  world().step();
  EXPECT_THAT(states(), ElementsAre(true, false, false));
  EXPECT_THAT(get<ToggleGroup>("Canvas/Group")->activeToggles(), ElementsAre(toggle(0)));
}

// ---- Scroll areas ----

// A 300 x 400 viewport in the middle of the screen, (390, 760) to (690, 1160), clipping a 300 x 1000 content that
// hangs from its top. Item sits at the content's top, Hidden 700 below it, out of view.
const char* kScrollScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image"}, {"type": "UiProbe", "label": "back"}]},
    {"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]}, {"type": "Image"},
        {"type": "ScrollRect", "content": "Canvas/Scroll/View/Content", "viewport": "Canvas/Scroll/View",
         "horizontal": false, "movementType": "Clamped", "inertia": false}], "children": [
      {"name": "View", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "RectMask2D"}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                            "pivot": [0.5, 1], "sizeDelta": [0, 1000]}], "children": [
          {"name": "Item", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"},
              {"type": "UiProbe", "label": "item"}]},
          {"name": "Hidden", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "anchoredPosition": [0, -700], "sizeDelta": [200, 100]}, {"type": "Image"},
              {"type": "UiProbe", "label": "hidden"}]}]}]}]}]}]})";

class UiScroll : public UiFixture {
 protected:
  ScrollRect* scroll() { return get<ScrollRect>("Canvas/Scroll"); }
  // The content's top edge in screen coordinates. It starts at 1160, level with the viewport's
  // top, and rises as later content comes into view. The content is 600 px taller than the
  // viewport, so the range is 1160 to 1760.
  float contentTop() { return worldRect(*get("Canvas/Scroll/View/Content")).yMax(); }
};

TEST_F(UiScroll, dragAndWheelMoveTheContentWithinItsBounds) {
  loadScene(kScrollScene);
  world().step();
  EXPECT_FLOAT_EQ(contentTop(), 1160);
  EXPECT_NEAR(scroll()->verticalNormalizedPosition(), 1, 1e-4);
  std::vector<float> reported;
  // Collects the vertical position each time the scroll area reports a change; 1 is the top of the
  // content and 0 the bottom.
  scroll()->onValueChanged.add([&](Vec2 v) { reported.push_back(v.y); });

  // The drag starts past the threshold; from there the content follows the finger.
  press({540, 800});
  move({540, 850});
  move({540, 950});
  // The first move of 50 px just begins the drag. The content then follows the next 100 px, from
  // 1160 to 1260, which is a sixth of the range of 600.
  EXPECT_FLOAT_EQ(contentTop(), 1260);
  EXPECT_NEAR(scroll()->verticalNormalizedPosition(), 1 - 100.0f / 600, 1e-4);
  EXPECT_NEAR(reported.back(), 1 - 100.0f / 600, 1e-4);
  move({540, 1700});  // clamped: the content's bottom stops at the viewport's
  // The finger went another 750 px, which would put the top at 2010; the limit holds it at 1760.
  EXPECT_FLOAT_EQ(contentTop(), 1760);
  EXPECT_NEAR(scroll()->verticalNormalizedPosition(), 0, 1e-4);
  release();

  // The wheel turned away from the user (positive) shows what is above, towards the user what is below.
  events().injectScroll({540, 960}, {0, 30});
  world().step();
  // Positive wheel movement lowers the content, here pixel for unit: 1760 - 30 = 1730. The next
  // turn of -80 would lead to 1810 and stops at 1760.
  EXPECT_FLOAT_EQ(contentTop(), 1730);
  events().injectScroll({540, 960}, {0, -80});
  world().step();
  EXPECT_FLOAT_EQ(contentTop(), 1760);  // clamped at the end
  events().injectScroll({540, 960}, {0, 50});
  events().injectScroll({540, 960}, {0, 30});
  world().step();
  // Two wheel events injected before one step add up: 1760 - 50 - 30 = 1680.
  EXPECT_FLOAT_EQ(contentTop(), 1680);
  events().injectScroll({100, 100}, {0, 30});  // outside the scroll area: nobody scrolls
  world().step();
  EXPECT_FLOAT_EQ(contentTop(), 1680);

  scroll()->setVerticalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(contentTop(), 1160);
  scroll()->setNormalizedPosition({0, 0.5f});
  // Halfway through the range: 1160 + 0.5 * 600. The setters move the content at once, with no
  // step in between.
  EXPECT_FLOAT_EQ(contentTop(), 1460);
}

TEST_F(UiScroll, aDragThatStartsOnAButtonScrollsInsteadOfClicking) {
  loadScene(kScrollScene);
  world().step();
  int clicks = 0;
  get<Button>("Canvas/Scroll/View/Content/Item")->onClick.add([&] { ++clicks; });
  tap({540, 1100});
  EXPECT_EQ(clicks, 1);
  take();
  press({540, 1100});
  // Item covers y from 1060 to 1160. The content is already at its top limit and cannot follow the
  // finger down, so this move takes the finger off Item, and the release brings an up but no
  // click.
  move({540, 1050});
  move({540, 1000});
  release();
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(take(), ElementsAre("item:enter", "item:down", "item:exit", "item:up"));
  EXPECT_FLOAT_EQ(contentTop(), 1160);  // clamped at the top: dragging down shows nothing more

  // Content clipped by the viewport catches nothing: Hidden lies below the viewport until scrolled to.
  EXPECT_EQ(events().raycastAll({540, 400}).front().object.get(), world().find("Canvas/Back"));
  scroll()->setVerticalNormalizedPosition(0);
  // With the content at its end the top is at 1760 and Hidden moves up to 960 to 1060, inside the
  // viewport, where it can be hit.
  EXPECT_EQ(events().raycastAll({540, 1000}).front().object.get(), world().find("Canvas/Scroll/View/Content/Hidden"));
}

TEST_F(UiScroll, elasticContentSpringsBackAfterARelease) {
  loadScene(kScrollScene);
  // Set before the first step, in place of the scene's Clamped. Inertia stays off, so the return
  // after the release does not depend on it.
  scroll()->movementType = ScrollRect::MovementType::Elastic;
  world().step();
  press({540, 900});
  // These 20 px are there to begin the drag, so the next move counts in full as the pull of 300
  // px.
  move({540, 880});
  move({540, 580});  // 300 px past the top edge: the rubber band gives less
  // The content is dragged down past its top limit, so its top edge lies below 1160 and the
  // difference is positive. The bounds leave the exact stiffness of the band open.
  float pulled = 1160 - contentTop();
  EXPECT_GT(pulled, 50);
  EXPECT_LT(pulled, 300);
  release();
  world().advance(1);
  EXPECT_NEAR(contentTop(), 1160, 0.5);
}

// ---- Raycasters and the gesture library ----

// Reports one scene object under every point, as a physics raycaster would report the nearest collider.
class EverywhereRaycaster : public IPointerRaycaster {
 public:
  // Borrowed, not owned. Set it before the raycaster is added, because it goes into the results
  // unchecked.
  Object* hit = nullptr;
  // Appends to the list without clearing it, since the results of others may already be there. The
  // module and index fields are left alone here; the event system fills them in, as the test below
  // checks.
  void raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override {
    RaycastResult r;
    r.object = hit;
    r.distance = 5;
    r.screenPosition = data.position;
    out.push_back(r);
  }
  int priority() const override { return -1; }
};

class UiRaycast : public UiFixture {};

TEST_F(UiRaycast, addedRaycastersReportBelowTheInterface) {
  loadScene(kScene);
  Object* cube = world().createObject("Cube");
  cube->addComponent<uitest::UiProbe>()->label = "cube";
  EverywhereRaycaster caster;
  caster.hit = cube;
  // The event system is handed the address of a local variable, so the raycaster must be removed
  // before this function returns.
  events().addRaycaster(&caster);
  world().find("Canvas/Back")->setActive(false);
  world().step();
  auto hits = events().raycastAll({620, 960});
  // An ASSERT, because the lines after it index into the list. Back is inactive, which leaves
  // Cover, Label, Button and the cube.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].object.get(), world().find("Canvas/Cover"));
  // Label comes before Button because a child is drawn over its parent; the order runs from the
  // topmost down.
  EXPECT_EQ(hits[1].object.get(), world().find("Canvas/Button/Label"));
  EXPECT_EQ(hits[2].object.get(), world().find("Canvas/Button"));
  EXPECT_EQ(hits[3].object.get(), cube);
  EXPECT_EQ(hits[3].module, &caster);
  EXPECT_EQ(hits[0].module, nullptr);
  EXPECT_EQ(hits[3].index, 3);
  // With Back inactive no interface element lies at this point, so the raycaster's object takes
  // the whole tap, click included.
  tap({100, 100});
  EXPECT_THAT(take(), ElementsAre("cube:enter", "cube:down", "cube:up", "cube:click 1", "cube:exit"));
  events().removeRaycaster(&caster);
  tap({100, 100});
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(UiRaycast, theGestureLibraryAsksWhetherAPointIsOverTheInterface) {
  // Inserts the manager's object in front of Popup: replacing zero characters is an insertion. The
  // inserted text ends with a comma to keep the JSON list valid.
  loadScene(std::string(kScene).replace(std::string(kScene).find("{\"name\": \"Popup\""), 0,
                                        R"({"name": "TouchManager", "components": [{"type": "GestureManager",
                                           "compatibleWithCanvas": true}]},)"));
  world().find("Canvas/Back")->setActive(false);
  world().find("Canvas/Cover")->addComponent<CanvasGroup>()->blocksRaycasts = false;
  world().step();
  auto& gestures = world().service<TouchGestures>();
  // An ASSERT, because the hook is called next and must not be empty.
  ASSERT_TRUE(gestures.pointerOverInterface);
  EXPECT_TRUE(gestures.pointerOverInterface({500, 960}));
  EXPECT_FALSE(gestures.pointerOverInterface({100, 100}));
  // x = 700 is on Cover alone, as Button ends at 640, so no other element can answer for it.
  EXPECT_FALSE(gestures.pointerOverInterface({700, 960}));  // over a group that lets pointers through
  int starts = 0;
  gestures.onTouchStart.add([&](const Gesture&) { ++starts; });
  tap({500, 960});
  // A touch that begins on the interface is kept from the gesture listeners; the next one, on
  // empty screen, gets through.
  EXPECT_EQ(starts, 0);
  tap({100, 100});
  EXPECT_EQ(starts, 1);
}

}  // namespace
