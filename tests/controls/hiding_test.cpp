// Components that switch other things off while they are enabled, and give back exactly what they took.
#include <gtest/gtest.h>

#include "controls/hiding.h"
#include "controls_fixture.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text/rich_text.h"

using namespace engine;

namespace {

// One scene serves the four tests. The switching components load disabled, so a test can set the
// starting state before enabling them; DisableWhenWithText is the exception and is enabled from
// loading on.
class Hiding : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    // Baby's children cover the separate cases: "Off" has a renderer that is already disabled,
    // "Later" has enabled components on an inactive object, and "Area" is active with both
    // components enabled.
    loadScene(R"({"objects": [
      {"name": "Baby", "components": [{"type": "HideBaby", "enabled": false}, {"type": "MeshRenderer"}], "children": [
        {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]},
        {"name": "Later", "active": false, "components": [{"type": "MeshRenderer"}, {"type": "AudioSource"}]},
        {"name": "Area", "components": [{"type": "DropAreaRect"}, {"type": "AudioSource"}]}]},
      {"name": "Bar", "tag": "mainGUI", "components": [{"type": "CanvasGroup"}]},
      {"name": "Panel", "tag": "mainGUI", "components": [{"type": "CanvasGroup"}]},
      {"name": "Other", "components": [{"type": "CanvasGroup"}]},
      {"name": "Gui", "components": [{"type": "DisableMainGUI", "enabled": false}]},
      {"name": "Book", "components": [{"type": "DragAnimation", "enabled": false}]},
      {"name": "OpenReader", "components": [{"type": "Probe"}]},
      {"name": "ClosedReader", "components": [{"type": "Probe"}]},
      {"name": "NameReader", "components": [{"type": "Probe"}]},
      {"name": "WhenOpen", "components": [{"type": "ActivateInBook", "enabled": false, "dragAnimation": "Book",
                                           "behaviours": ["OpenReader"]}]},
      {"name": "WhenClosed", "components": [{"type": "ActivateInBook", "enabled": false, "dragAnimation": "Book",
                                             "requireExpansion": false, "behaviours": ["ClosedReader"]}]},
      {"name": "Name", "components": [{"type": "RichText", "text": "Luca"},
                                      {"type": "DisableWhenWithText", "disable": "NameReader"}]}]})");
  }
  Object* at(const char* path) { return testing_support::objectAt(world(), path); }
  // Nothing here checks for a missing object, so the path must exist in the scene. T may be a base
  // type: "Baby/Area" holds a DropAreaRect and is looked up as game::DropArea.
  template <class T>
  T* on(const char* path) {
    return at(path)->getComponent<T>();
  }
};

TEST_F(Hiding, hideBabyRestoresOnlyWhatItSwitchedOff) {
  auto* hide = on<game::HideBaby>("Baby");
  hide->setEnabled(true);
  EXPECT_FALSE(on<MeshRenderer>("Baby")->enabled());
  EXPECT_FALSE(on<game::DropArea>("Baby/Area")->enabled());
  EXPECT_FALSE(on<AudioSource>("Baby/Area")->enabled());
  at("Baby/Later")->setActive(true);  // came on meanwhile: not hidden, and not touched afterwards
  // The scene has this renderer enabled, so the test turns it off by hand. A restore that enabled
  // every renderer below Baby, instead of those it had switched off, would turn it on again and
  // fail the check below.
  on<MeshRenderer>("Baby/Later")->setEnabled(false);
  hide->setEnabled(false);
  EXPECT_TRUE(on<MeshRenderer>("Baby")->enabled());
  EXPECT_TRUE(on<game::DropArea>("Baby/Area")->enabled());
  EXPECT_TRUE(on<AudioSource>("Baby/Area")->enabled());
  EXPECT_FALSE(on<MeshRenderer>("Baby/Off")->enabled()) << "off before the hiding, off after it";
  EXPECT_FALSE(on<MeshRenderer>("Baby/Later")->enabled());
  // Giving back also empties the record, so no entry of this round is left for the next enabling.
  EXPECT_TRUE(hide->renderers.empty());
}

// "Other" has the same CanvasGroup as the two panels but no mainGUI tag, so it shows that the tag
// decides which groups are taken.
TEST_F(Hiding, disableMainGUIMakesOnlyTheMainPanelsNonInteractiveWhileEnabled) {
  on<game::DisableMainGUI>("Gui")->setEnabled(true);
  EXPECT_FALSE(on<CanvasGroup>("Bar")->interactable);
  EXPECT_FALSE(on<CanvasGroup>("Panel")->interactable);
  EXPECT_TRUE(on<CanvasGroup>("Other")->interactable);
  on<game::DisableMainGUI>("Gui")->setEnabled(false);
  EXPECT_TRUE(on<CanvasGroup>("Bar")->interactable);
  EXPECT_TRUE(on<CanvasGroup>("Panel")->interactable);
}

TEST_F(Hiding, activateInBookFollowsTheBooksStateAndStopsWhileItAnimatesAfterADrag) {
  controlstest::Probe* probes[] = {on<controlstest::Probe>("OpenReader"), on<controlstest::Probe>("ClosedReader")};
  auto* book = on<game::DragAnimation>("Book");
  // Set before the two components are enabled, because the checks follow without a frame in
  // between: the state has to be applied on enabling.
  book->expanded = false;
  on<game::ActivateInBook>("WhenOpen")->setEnabled(true);
  on<game::ActivateInBook>("WhenClosed")->setEnabled(true);
  EXPECT_FALSE(probes[0]->enabled());
  EXPECT_TRUE(probes[1]->enabled()) << "requireExpansion false: on while the book is closed";

  // The book still has expanded false here, which alone would keep this probe on; the message is
  // what turns it off.
  world().broadcast(at("WhenClosed"), "draggedExpansion", true);
  EXPECT_FALSE(probes[1]->enabled()) << "off while the book animates after a drag";
  // The field and the message argument both say open, and each component gets its own message. The
  // two probes then swap: requireExpansion decides which side each follows.
  book->expanded = true;
  world().send(at("WhenOpen"), "changeExpansion", true);
  world().send(at("WhenClosed"), "changeExpansion", true);
  EXPECT_TRUE(probes[0]->enabled());
  EXPECT_FALSE(probes[1]->enabled());

  // The book is still open, so the probe goes off because its component was disabled, not because
  // the book's state changed.
  on<game::ActivateInBook>("WhenOpen")->setEnabled(false);
  EXPECT_FALSE(probes[0]->enabled());
}

TEST_F(Hiding, disableWhenWithTextFollowsTheTextFromFrameToFrame) {
  auto* reader = on<controlstest::Probe>("NameReader");
  // The name starts as "Luca" and the probe starts enabled, so one frame is enough to switch it
  // off.
  world().step();
  EXPECT_FALSE(reader->enabled());
  on<RichText>("Name")->text.clear();
  world().step();
  EXPECT_TRUE(reader->enabled()) << "an empty text re-enables it on the next frame";
  on<RichText>("Name")->text = "Anna";
  world().step();
  EXPECT_FALSE(reader->enabled());
}

}  // namespace
