// Immediate-mode drawing: the once-per-frame pass, its order, the recorded calls, the matrix and text fields.
#include <gmock/gmock.h>

#include <functional>

#include "engine/render/immediate_gui.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Runs whatever the test puts in `draw`, and records that it ran.
class GuiClient : public Behaviour, public IImmediateGui {
 public:
  using Base = Behaviour;
  // The name is recorded before `draw` is looked at, so a client without a drawing function still
  // shows in the order. `order` has no such check and must be set before the first pass.
  void onGUI(ImmediateGui& gui) override {
    order->push_back(object().name());
    if (draw) draw(gui);
  }
  // Points to the fixture's list and is not owned.
  std::vector<std::string>* order = nullptr;
  std::function<void(ImmediateGui&)> draw;
};

class RenderImmediateGui : public RenderFixture {
 protected:
  // Scene data creates components by their registered name, so this has to happen before a scene
  // mentions "GuiClient".
  void registerMore(Registry& r) override { r.add<GuiClient>("GuiClient"); }
  // Also connects the client to the shared order list, so fetching a client through here makes it
  // ready for a pass.
  GuiClient* client(const char* name) {
    auto* c = world().find(name)->getComponent<GuiClient>();
    c->order = &order;
    return c;
  }
  ImmediateGui& gui() { return world().service<ImmediateGui>(); }
  std::vector<std::string> order;
};

TEST_F(RenderImmediateGui, enabledClientsOnActiveObjectsDrawOncePerFrameInLoadOrder) {
  loadScene(R"({"objects": [
    {"name": "B", "components": [{"type": "GuiClient"}]},
    {"name": "Off", "components": [{"type": "GuiClient", "enabled": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "GuiClient"}]},
    {"name": "A", "children": [{"name": "A1", "components": [{"type": "GuiClient"}]}],
     "components": [{"type": "GuiClient"}]}]})");
  // Passing true includes inactive objects, so "Hidden" gets its list too, not just the clients
  // expected to draw.
  for (auto* c : world().findObjectsOfType<GuiClient>(true)) c->order = &order;
  auto tex = std::make_shared<Texture2D>(2, 2);
  client("B")->draw = [&](ImmediateGui& g) {
    g.color = Color::red;
    g.drawTexture({10, 20, 30, 40}, tex, ScaleMode::ScaleToFit);
    g.label({0, 0, 100, 20}, "Score");
  };
  client("A1")->draw = [&](ImmediateGui& g) {
    EXPECT_EQ(g.color, Color::white);  // reset for each client
    g.drawTextureWithTexCoords({0, 0, 8, 8}, tex, {0.5f, 0, 0.5f, 1});
  };
  steps(1);
  // A parent draws before its children, even though the data lists the children of "A" ahead of
  // its components.
  EXPECT_THAT(order, testing::ElementsAre("B", "A", "A1"));
  const auto& calls = gui().calls();
  // Two calls from "B", none from "A", which has no drawing function, and one from "A1".
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, GuiDrawCall::Kind::Texture);
  EXPECT_EQ(calls[0].caller, client("B"));
  EXPECT_EQ(calls[0].rect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(calls[0].texture, tex);
  EXPECT_EQ(calls[0].scaleMode, ScaleMode::ScaleToFit);
  EXPECT_EQ(calls[0].color, Color::red);
  EXPECT_EQ(calls[1].kind, GuiDrawCall::Kind::Label);
  EXPECT_EQ(calls[1].text, "Score");
  EXPECT_EQ(calls[2].caller, client("A1"));
  EXPECT_EQ(calls[2].texCoords, (Rect{0.5f, 0, 0.5f, 1}));

  // Each frame's pass starts a new list; turning clients on and off counts at once.
  client("B")->draw = nullptr;
  client("Off")->setEnabled(true);
  // Also silences "A1", since a child of an inactive object is inactive itself.
  world().find("A")->setActive(false);
  order.clear();
  steps(1);
  EXPECT_THAT(order, testing::ElementsAre("B", "Off"));
  EXPECT_TRUE(gui().calls().empty());
  // Counts passes, not clients: one for each of the two frames.
  EXPECT_EQ(gui().passCount(), 2);
}

TEST_F(RenderImmediateGui, theMatrixTurnsRectanglesAboutAPivotAndResetsPerClient) {
  loadScene(R"({"objects": [{"name": "Dial", "components": [{"type": "GuiClient"}]},
                            {"name": "Next", "components": [{"type": "GuiClient"}]}]})");
  client("Dial")->draw = [](ImmediateGui& g) {
    g.rotateAroundPivot(90, {50, 50});
    g.label({60, 40, 20, 10}, "hand");  // right of the pivot; a quarter turn clockwise puts it below
  };
  client("Next")->draw = [](ImmediateGui& g) {
    EXPECT_EQ(g.matrix(), Mat4(1));
    g.setMatrix(glm::scale(Mat4(1), Vec3(2, 2, 1)));
    g.label({1, 2, 3, 4}, "big");
  };
  steps(1);
  const auto& calls = gui().calls();
  ASSERT_EQ(calls.size(), 2u);
  // Relative to the pivot the label spans x 10 to 30 and y -10 to 0. With y running down, a
  // clockwise quarter turn takes (x, y) to (-y, x), giving x 0 to 10 and y 10 to 30. Adding the
  // pivot again makes (50, 60), with width and height swapped.
  Rect turned = calls[0].screenRect;
  EXPECT_NEAR(turned.x, 50, 1e-4f);
  EXPECT_NEAR(turned.y, 60, 1e-4f);
  EXPECT_NEAR(turned.width, 10, 1e-4f);
  EXPECT_NEAR(turned.height, 20, 1e-4f);
  // `rect` keeps the rectangle as the client passed it; just screenRect has the matrix applied.
  EXPECT_EQ(calls[0].rect, (Rect{60, 40, 20, 10}));
  EXPECT_EQ(calls[1].screenRect, (Rect{2, 4, 6, 8}));
  // Drawing coordinates run from the top left.
  EXPECT_EQ(gui().screenToGui({10, 1900}), Vec2(10, 20));
}

TEST_F(RenderImmediateGui, textFieldsReturnTypedTextOnlyWhileFocused) {
  loadScene(R"({"objects": [{"name": "Form", "components": [{"type": "GuiClient"}]}]})");
  std::string name = "Ann", city = "Oslo";
  client("Form")->draw = [&](ImmediateGui& g) {
    // The field keeps no text for the caller: the result must be stored and passed in again next
    // frame.
    name = g.textField("name", {0, 0, 100, 20}, name);
    city = g.textField("city", {0, 30, 100, 20}, city);
  };
  gui().typeText("Bob");  // nothing is focused: the text waits
  steps(1);
  EXPECT_EQ(name, "Ann");
  // The text typed earlier goes to the field that gains focus and replaces "Oslo" as a whole.
  gui().focusControl("city");
  EXPECT_EQ(gui().focusedControl(), "city");
  steps(1);
  EXPECT_EQ(city, "Bob");
  EXPECT_EQ(name, "Ann");
  ASSERT_EQ(gui().calls().size(), 2u);
  EXPECT_EQ(gui().calls()[1].control, "city");
  EXPECT_EQ(gui().calls()[1].text, "Bob");

  // Outside the pass nothing is recorded.
  gui().label({0, 0, 1, 1}, "stray");
  // The list still holds the two text fields of the last pass.
  EXPECT_EQ(gui().calls().size(), 2u);
  EXPECT_EQ(log.count(LogLevel::Warning, "outside onGUI"), 1);
}

}  // namespace
