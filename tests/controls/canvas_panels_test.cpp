// Canvas panels stepped forwards and backwards, the image radio group, the cycling caption, the press that needs
// both a pointer over and a pointer down, and the text panel faded over a menu and sent back with the back key.
#include <gtest/gtest.h>

#include "controls/canvas_widgets.h"
#include "controls/menu_options.h"
#include "controls/panel_manager.h"
#include "controls_fixture.h"
#include "engine/device/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text/rich_text.h"

using namespace engine;

namespace {

// Finds objects by their full path, because plain names repeat within a scene: both elements of
// the image group have a child called Mark.
class CanvasPanels : public controlstest::ControlsTest {
 protected:
  Object* at(const char* path) { return testing_support::objectAt(world(), path); }
  template <class T>
  T* on(const char* path) {
    // The object must exist, as the result of the lookup is used without a check.
    return at(path)->getComponent<T>();
  }
};

// Three panels in a row, the last one switched off; the first holds a nested manager with no panels of its own.
constexpr const char* kPanels = R"({"objects": [
  {"name": "Outer", "components": [{"type": "PanelManager", "stackedPanels": ["Outer/Menu"]}], "children": [
    {"name": "Menu", "components": [{"type": "CanvasGroup"},
        {"type": "PanelManager", "stackedPanels": ["Outer/Menu/A", "Outer/Menu/B", "Outer/Menu/C"]}], "children": [
      {"name": "A", "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Empty", "components": [{"type": "PanelManager"}]}]},
      {"name": "B", "components": [{"type": "CanvasGroup"}, {"type": "OnOpenPanel",
          "onOpenPanel": [{"target": "Listener", "method": "clickAction"}],
          "onClosePanel": [{"target": "Listener", "method": "textChanged"}]}]},
      {"name": "C", "active": false, "components": [{"type": "CanvasGroup"}]}]}]},
  {"name": "Listener", "components": [{"type": "Probe"}]}]})";

// Panels A, B and C have the indexes 0, 1 and 2, and C is switched off. From B at 1, two more
// calls of Next() move the index to 2 and then 3 without opening anything. Previous() passes over
// C and comes back to B at 1.
TEST_F(CanvasPanels, nextStopsAtTheEndAndPreviousReopensTheLastActivePanel) {
  loadScene(kPanels);
  auto* menu = on<game::PanelManager>("Outer/Menu");
  menu->Open(on<CanvasGroup>("Outer/Menu/A"));  // the nested manager without panels hears this and does nothing
  // Set explicitly so that the steps below are counted from the first panel.
  menu->index = 0;
  menu->Next();
  EXPECT_EQ(menu->currentPanel.get(), on<CanvasGroup>("Outer/Menu/B"));
  EXPECT_EQ(controlstest::heard(), (std::vector<std::string>{"Listener:textChanged", "Listener:clickAction"}))
      << "an opening panel's listeners hear a closing, then an opening";
  menu->Next();
  menu->Next();  // a second tap past the end
  EXPECT_EQ(menu->currentPanel.get(), on<CanvasGroup>("Outer/Menu/B")) << "nothing opened past the end";
  // The index equals the number of panels here, one past the last valid entry, so code that reads
  // the list must allow for it.
  EXPECT_EQ(menu->index, 3);
  menu->Previous();
  EXPECT_EQ(menu->currentPanel.get(), on<CanvasGroup>("Outer/Menu/B"));
  EXPECT_EQ(menu->index, 1);
  EXPECT_EQ(errorLines(), "");
}

// The test opens just the outer panel; the nested manager then opens A by itself. With nothing
// before A, stepping back is handed to the parent manager, which closes the panel holding the
// whole menu.
TEST_F(CanvasPanels, previousOnTheFirstPanelClosesTheParentManagersPanel) {
  loadScene(kPanels);
  auto* outer = on<game::PanelManager>("Outer");
  outer->Open(on<CanvasGroup>("Outer/Menu"));
  auto* menu = on<game::PanelManager>("Outer/Menu");
  EXPECT_EQ(menu->currentPanel.get(), on<CanvasGroup>("Outer/Menu/A")) << "a nested manager opens its first panel";
  menu->Previous();
  EXPECT_EQ(outer->currentPanel.get(), nullptr);
  EXPECT_FALSE(on<CanvasGroup>("Outer/Menu")->interactable);
}

TEST_F(CanvasPanels, theImageGroupMarksOneElementAndIgnoresAClickOnTheMarkedOne) {
  loadScene(R"({"objects": [{"name": "Group", "components": [{"type": "MultipleChoiceSelector", "selectAtAwake": 2}],
    "children": [
      {"name": "One", "components": [{"type": "MultipleChoiceSingleElement", "value": 1}],
       "children": [{"name": "Mark", "components": [{"type": "Image", "enabled": false}]}]},
      {"name": "Two", "components": [{"type": "MultipleChoiceSingleElement", "value": 2}],
       "children": [{"name": "Mark", "components": [{"type": "Image", "enabled": false}]}]}]}]})");
  auto* group = on<game::MultipleChoiceSelector>("Group");
  auto* one = on<game::MultipleChoiceSingleElement>("Group/One");
  auto* two = on<game::MultipleChoiceSingleElement>("Group/Two");
  // The group chose the element of value 2 while waking. Both marks are disabled in the scene, so
  // the one now visible was switched on by that choice.
  EXPECT_EQ(group->value, 2);
  EXPECT_TRUE(two->selected);
  EXPECT_TRUE(on<Image>("Group/Two/Mark")->enabled());
  EXPECT_FALSE(on<Image>("Group/One/Mark")->enabled());
  PointerEventData click;
  // A click on the element already marked must not clear it, so the group keeps a value.
  two->onPointerClick(click);
  EXPECT_EQ(group->value, 2);
  one->onPointerClick(click);
  // The choice moves as a whole: the group takes the new value, One becomes selected, and Two
  // loses both its flag and its mark.
  EXPECT_EQ(group->value, 1);
  EXPECT_TRUE(one->selected);
  EXPECT_FALSE(two->selected);
  EXPECT_FALSE(on<Image>("Group/Two/Mark")->enabled());
}

TEST_F(CanvasPanels, theCaptionCyclesAndThePressNeedsThePointerOverAndDown) {
  loadScene(R"({"objects": [
    {"name": "Rec", "components": [{"type": "ToggleText"}], "children": [{"name": "Caption",
        "components": [{"type": "LegacyText"}]}]},
    {"name": "Press", "components": [{"type": "PressGestures",
        "onPressed": [{"target": "Press", "method": "clickAction"}],
        "onUnpressed": [{"target": "Press", "method": "textChanged"}]}, {"type": "Probe"}]}]})");
  // The scene gives the caption no text; the toggle component has filled it in once a frame has
  // run.
  world().step();
  auto* caption = on<LegacyText>("Rec/Caption");
  EXPECT_EQ(caption->text, "REC");
  on<game::ToggleText>("Rec")->Toggle();
  EXPECT_EQ(caption->text, "STOP");
  on<game::ToggleText>("Rec")->Toggle();
  EXPECT_EQ(caption->text, "REC");

  auto* press = on<game::PressGestures>("Press");
  PointerEventData e;
  // The handlers are called directly with a default event. Down without enter stays silent, and
  // the enter that completes the pair raises onPressed.
  press->onPointerDown(e);
  EXPECT_TRUE(controlstest::heard().empty()) << "a press alone is not enough";
  press->onPointerEnter(e);
  EXPECT_EQ(controlstest::heard(), std::vector<std::string>{"Press:clickAction"});
  press->onPointerExit(e);
  press->onPointerUp(e);
  // Leaving and lifting both end the press, but onUnpressed is heard once for the two.
  EXPECT_EQ(controlstest::heard(), (std::vector<std::string>{"Press:clickAction", "Press:textChanged"}));
}

TEST_F(CanvasPanels, aTextPanelFadesInAndTheHeldBackKeyHidesItOncePerEnabling) {
  loadScene(R"({"objects": [
    {"name": "Menu", "components": [{"type": "RichText", "text": "Settings"}]},
    {"name": "Credits", "components": [{"type": "RichText", "text": "Made with care"}]},
    {"name": "Plane", "components": [{"type": "MeshRenderer"}]},
    {"name": "Back", "components": [{"type": "GoBackShowText", "caller": "Show", "enabled": false}]},
    {"name": "Show", "components": [{"type": "ShowTextAction", "plane": "Plane", "textObjects": ["Credits"],
        "hiddenObjectsTexts": ["Menu"], "toEnableEnd": ["Back"]}]}]})");
  world().step();
  world().send(at("Show"), "ActionSelected");
  world().advance(0.5);
  const float half = on<RichText>("Credits")->color.a;
  // Wide bounds on purpose: the text has to be partly visible halfway, whatever the exact shape of
  // the fade.
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  // After 1.2 seconds in all the fade is over: the credits are opaque, the menu is invisible and
  // the plane rests at half opacity.
  world().advance(0.7);
  EXPECT_FLOAT_EQ(on<RichText>("Credits")->color.a, 1);
  EXPECT_FLOAT_EQ(on<RichText>("Menu")->color.a, 0);
  EXPECT_FLOAT_EQ(on<MeshRenderer>("Plane")->material()->color().a, 0.5f);
  // The scene starts this component disabled and the panel enables it at its end; without that the
  // key presses below would test nothing.
  ASSERT_TRUE(on<game::GoBackShowText>("Back")->enabled());

  auto& input = world().service<Input>();
  input.setKey(KeyCode::Escape, true);
  // The key stays down over many frames, yet it may trigger the hiding once. canGoBack is false
  // afterwards.
  world().advance(0.3);
  input.setKey(KeyCode::Escape, false);
  world().advance(1.2);
  EXPECT_FLOAT_EQ(on<RichText>("Menu")->color.a, 1) << "hidden, the menu shows again";
  EXPECT_FLOAT_EQ(on<MeshRenderer>("Plane")->material()->color().a, 0);
  EXPECT_FALSE(on<game::GoBackShowText>("Back")->canGoBack);
}

}  // namespace
