// The objectives book: the page's rows ordered under their headings by the state of their objectives, rows
// whose objective does not resolve, the page render's frame delay, and the camera fitted to the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "care/book_text.h"
#include "care/objectives_book.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "objectives_fixture.h"
#include "scene/updater.h"

namespace {

using caretest::ObjectivesRoom;

// An objective whose states a test sets.
class StubObjective : public game::Objective {
 public:
  using Base = game::Objective;
  // Binding the flags by name lets the scene text set them, so stub("Feed", "isDone": true) loads
  // an objective that is already done.
  static void describe(engine::TypeBuilder<StubObjective>& b) {
    b.field("isDone", &StubObjective::isDone)
        .field("isFailed", &StubObjective::isFailed)
        .field("isCurrent", &StubObjective::isCurrent)
        .field("isInactive", &StubObjective::isInactive);
  }
  // The flags are independent and may contradict each other. Crawl is done, inactive and current
  // at once, which shows which state wins when the rows are placed.
  bool isDone = false, isFailed = false, isCurrent = false, isInactive = false;
  bool done() override { return isDone; }
  bool failed() override { return isFailed; }
  bool current() override { return isCurrent; }
  bool inactive() override { return isInactive; }
};

// `states` is a bare run of JSON fields without braces, and it may be empty: Sing gets no flag at
// all and counts as not active.
std::string stub(const std::string& name, const std::string& states) {
  return caretest::objective("StubObjective", name, states);
}

// A row bound by name, or by the index of the day's drawn objectives when `name` is empty.
std::string row(const std::string& rowName, const std::string& name, int number = 0) {
  // Both strings are pasted into the JSON unescaped. The number is a zero-based index, so with two
  // drawn objectives 0 and 1 resolve and 2 does not.
  return R"({"name": ")" + rowName + R"(", "components": [{"type": "Animator", "controller": "row"},
      {"type": "BookObjective", "objectiveName": ")" +
         name + R"(", "objectiveNumber": )" + std::to_string(number) + "}]}";
}

class ObjectivesBook : public ObjectivesRoom {
 protected:
  // The scene text names StubObjective as a component type, so it has to be registered beside the
  // types the base fixture adds.
  void registerTestTypes(engine::Registry& r) override {
    ObjectivesRoom::registerTestTypes(r);
    r.add<StubObjective>("StubObjective");
  }
  void SetUp() override {
    // The controller has a single state and no transitions; the rows need it for the two Bool
    // parameters, which looks() reads back.
    writeResource("row", R"({"kind": "animatorController", "parameters": [{"name": "Completed", "type": "Bool"},
        {"name": "Failed", "type": "Bool"}], "layers": [{"name": "Base", "stateMachine": {"defaultState": "Row",
        "states": [{"name": "Row"}]}}]})");
    writeResource("data", kStore);
    at(2024, 5, 1, 10);
  }
  // The room with its objectives and, beside them, a page (disabled: the book is closed) holding `rows`.
  void writeBookRoom(const std::string& objectives, const std::string& rows) {
    // The four headings stand first and the rows follow in the order given, so any row found under
    // a heading was moved there by the opening. The page starts disabled to let a test set the
    // day's drawn objectives after entering the room and before open().
    writeScene("Room", R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Room",
        "objectiveManager": "Room/Objectives"}],
        "children": [
          {"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room"}],
           "children": [)" +
                           objectives +
                           R"(]},
          {"name": "Page", "components": [{"type": "BookObjectiveManager", "enabled": false,
              "activeRow": "Room/Page/Active", "notActiveRow": "Room/Page/NotActive",
              "completedRow": "Room/Page/Completed", "failedRow": "Room/Page/Failed"}],
           "children": [{"name": "Active"}, {"name": "NotActive"}, {"name": "Completed"}, {"name": "Failed"}, )" +
                           rows + "]}]}]}");
  }
  engine::Object* page() { return current().find("Room/Page"); }
  // The page's active rows, in the order they stand.
  std::vector<std::string> order() {
    std::vector<std::string> names;
    // Headings are listed along with the rows, so one list shows both the grouping and the order
    // inside each group. Inactive children are skipped, which is why the Hidden row is missing
    // from the expected lists.
    for (const engine::Object* o : page()->children())
      if (o->activeSelf()) names.push_back(o->name());
    return names;
  }
  // The pair is (Completed, Failed). The row must exist and carry an Animator, since neither
  // lookup is checked.
  std::pair<bool, bool> looks(const std::string& rowName) {
    auto* a = page()->findPath(rowName)->getComponent<engine::Animator>();
    return {a->getBool("Completed"), a->getBool("Failed")};
  }
  // Enabling the component is what orders the rows, so a second opening needs a setEnabled(false)
  // first.
  void open() { page()->getComponent<game::BookObjectiveManager>()->setEnabled(true); }
};

TEST_F(ObjectivesBook, rowsStandUnderTheHeadingOfTheirObjectivesState) {
  // Two fixed objectives (one done, one current), two drawn ones (one failed, one not yet in its window), one done
  // while the baby is too young for it, and rows whose objective does not resolve: a missing name, and an index
  // past the day's drawn objectives.
  writeBookRoom(stub("Feed", R"("baseObjective": true, "isDone": true)") + ", " +
                    stub("Play", R"("baseObjective": true, "isCurrent": true)") + ", " +
                    stub("Walk", R"("isFailed": true, "isCurrent": true)") + ", " + stub("Sing", "") + ", " +
                    stub("Crawl", R"("baseObjective": true, "isDone": true, "isInactive": true, "isCurrent": true)"),
                row("Crawl row", "Crawl") + ", " + row("Feed row", "Feed") + ", " + row("Drawn 1", "", 0) + ", " +
                    row("Play row", "Play") + ", " + row("Drawn 2", "", 1) + ", " + row("Ghost", "Gone") + ", " +
                    row("Drawn 3", "", 2) + ", " + R"({"name": "Hidden", "active": false,
                    "components": [{"type": "BookObjective", "objectiveName": "Play"}]})");
  enterRoom();
  // Replacing the list after the room is entered fixes what the indexes mean whatever was drawn: 0
  // is Walk, 1 is Sing, and 2 is past the end.
  engine()->currentDynamicObjectives = {goal("Walk"), goal("Sing")};
  open();
  // Walk is failed and current and lands under Failed; Crawl is done, inactive and current and
  // lands under NotActive. Rows without an objective (Ghost, Drawn 3) also go to NotActive. Within
  // that group Crawl row, Drawn 2, Ghost and Drawn 3 keep their scene order.
  EXPECT_EQ(order(), (std::vector<std::string>{"Active", "Play row", "NotActive", "Crawl row", "Drawn 2", "Ghost",
                                               "Drawn 3", "Completed", "Feed row", "Failed", "Drawn 1"}));
  using Looks = std::pair<bool, bool>;
  EXPECT_EQ(looks("Feed row"), Looks(true, false));
  EXPECT_EQ(looks("Drawn 1"), Looks(false, true));
  // The heading and the look are decided separately: Crawl stands under NotActive, yet its
  // animator still shows it as completed.
  EXPECT_EQ(looks("Crawl row"), Looks(true, false)) << "done while inactive still reads as completed";
  EXPECT_EQ(looks("Play row"), Looks(false, false));
  EXPECT_EQ(looks("Ghost"), Looks(false, false));
  EXPECT_EQ(looks("Drawn 3"), Looks(false, false));
  // The row has an empty name, so it resolves through index 1 of the drawn list.
  EXPECT_EQ(page()->findPath("Drawn 2")->getComponent<game::BookObjective>()->objective(), goal("Sing"));

  // Each opening orders the rows again.
  page()->getComponent<game::BookObjectiveManager>()->setEnabled(false);
  // Play stays current as well, so this also shows that done wins over current.
  goal<StubObjective>("Play")->isDone = true;
  open();
  // Play row now comes before Feed row although the scene lists Feed row first: the first opening
  // had moved it up under Active, and the second one sorts from that order, not from the scene's.
  EXPECT_EQ(order(), (std::vector<std::string>{"Active", "NotActive", "Crawl row", "Drawn 2", "Ghost", "Drawn 3",
                                               "Completed", "Play row", "Feed row", "Failed", "Drawn 1"}))
      << "each group keeps the order the rows stand in";
}

TEST_F(ObjectivesBook, aDayWithFewerDrawnObjectivesThanRowsOpensWithTheMissingOnesNotActive) {
  writeBookRoom(stub("Feed", R"("baseObjective": true, "isCurrent": true)"),
                row("Feed row", "Feed") + ", " + row("Drawn 1", "", 0) + ", " + row("Drawn 2", "", 1));
  enterRoom();
  // With the list empty, even index 0 is past the end, so both drawn rows have nothing to resolve
  // to.
  engine()->currentDynamicObjectives.clear();
  open();
  EXPECT_EQ(order(),
            (std::vector<std::string>{"Active", "Feed row", "NotActive", "Drawn 1", "Drawn 2", "Completed", "Failed"}));
}

class BookPage : public testing_support::WorldFixture {
 protected:
  // The 200 x 100 size is what the later checks rest on: the ratio is 100 / 200 = 0.5.
  void SetUp() override { writeResource("pages/page", R"({"kind": "renderTexture", "width": 200, "height": 100})"); }
  // `fields` continues the BookText component and so starts with a comma. `extra` follows
  // PageCam's component list: it may add children, close PageCam and append further objects, but
  // must leave its last object open, because the closing brace is added here.
  game::BookText* loadPage(const std::string& fields, const std::string& extra = "") {
    loadScene(R"({"objects": [{"name": "Book", "components": [{"type": "MeshRenderer"}]},
        {"name": "Busy", "components": [{"type": "Updater", "updateFrames": 6}]},
        {"name": "PageCam", "components": [{"type": "Camera"},
          {"type": "BookText", "texture": "pages/page", "targetRenderer": "Book")" +
              fields + "}]" + extra + "}]}");
    return world().find("PageCam")->getComponent<game::BookText>();
  }
  std::shared_ptr<engine::Texture> shownOnBook() {
    return world().find("Book")->getComponent<engine::MeshRenderer>()->material()->mainTexture();
  }
  // Frames until the page has rendered, at most `limit`; the frame it rendered on, or 0.
  int framesUntilRendered(game::BookText* p, int limit = 20) {
    // Frames count from 1, so 0 is free to mean that the limit passed. `updated` has to be false
    // on entry, or the first step already returns 1; the tests reset the page before measuring
    // again.
    for (int frame = 1; frame <= limit; ++frame) {
      world().step();
      if (p->updated) return frame;
    }
    return 0;
  }
};

TEST_F(BookPage, aRestartRendersOnTheThirdFrameOrWhenTheLastRefresherIsDone) {
  game::BookText* p = loadPage(R"(, "skipFrames": 3)");
  EXPECT_EQ(framesUntilRendered(p), 3);
  EXPECT_EQ(shownOnBook(), p->renderTexture());
  EXPECT_EQ(p->renderTexture()->width(), 200);
  EXPECT_FLOAT_EQ(p->ratio(), 0.5f);
  p->resetFrames();
  EXPECT_EQ(framesUntilRendered(p), 3);

  // With a refresher listed, a restart of everything waits for it too.
  game::BookText* waiting = loadPage(R"(, "skipFrames": 3, "objects": ["Busy"])");
  auto* busy = world().find("Busy")->getComponent<game::Updater>();
  // The first render has to be over before the restart, or `updated` would not tell the two
  // renders apart.
  ASSERT_GT(framesUntilRendered(waiting), 0);
  // Unlike resetFrames(), this restarts the listed refreshers too, so Busy is unfinished again at
  // once.
  waiting->updateAll();
  EXPECT_FALSE(busy->updateDone());
  const int frame = framesUntilRendered(waiting);
  // The page's own delay would end on frame 3; a later frame shows that it waited for Busy. The
  // exact frame is left open.
  EXPECT_GT(frame, 3);
  EXPECT_TRUE(busy->updateDone());
}

TEST_F(BookPage, aNegativeFrameDelayIsReportedAndThePageStillRenders) {
  game::BookText* p = loadPage(R"(, "skipFrames": -2)");
  EXPECT_NE(errorLines().find("skipFrames is -2"), std::string::npos) << errorLines();
  // The page may have rendered while loading, in which case waiting for it would prove nothing, so
  // either outcome is accepted.
  EXPECT_TRUE(p->updated || framesUntilRendered(p, 2) > 0);
  p->resetFrames();
  EXPECT_GT(framesUntilRendered(p, 2), 0);
}

TEST_F(BookPage, theFittedCameraSpansThePageOnScreenAndScalesToItsTextureWidth) {
  // A 4 x 2 page 10 in front of the book camera, its texture coordinates spanning u 0.25 to 0.75.
  writeResource("meshes/page", R"({"kind": "mesh", "vertices": [[-2, -1, 0], [2, -1, 0], [2, 1, 0], [-2, 1, 0]],
      "triangles": [0, 1, 2, 0, 2, 3], "uv": [[0.25, 0], [0.75, 0], [0.75, 1], [0.25, 1]]})");
  loadPage("", R"(, "children": [{"name": "Fit", "components": [{"type": "Camera"},
        {"type": "BookCameraSyncronizer", "pageReference": "Page", "bookCamera": "Eye"}]}]},
      {"name": "Eye", "components": [{"type": "Camera"}]},
      {"name": "Page", "position": [1, 0, 10], "components": [{"type": "SkinnedMeshRenderer", "mesh": "meshes/page"}])");
  auto* fit = world().find("PageCam/Fit")->getComponent<engine::Camera>();
  auto* parent = world().find("PageCam")->getComponent<engine::Camera>();
  auto* eye = world().find("Eye")->getComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(fit->aspect(), 0.5f) << "the page texture's height over its width";
  // The page's corners in world space: the mesh spans x -2 to 2 and y -1 to 1, and the object
  // stands at (1, 0, 10), which gives (-1, -1, 10) and (3, 1, 10).
  const engine::Vec3 a = eye->worldToScreenPoint({-1, -1, 10}), b = eye->worldToScreenPoint({3, 1, 10});
  const engine::Rect r = fit->pixelRect();
  EXPECT_NEAR(r.x, a.x, 0.5f);
  EXPECT_NEAR(r.y, a.y, 0.5f);
  EXPECT_NEAR(r.xMax(), b.x, 0.5f);
  EXPECT_NEAR(r.yMax(), b.y, 0.5f);
  // The page shows u 0.25 to 0.75, half of the texture's width, so x is scaled by 1 / 0.5 = 2. The
  // scale stands on the right and therefore applies to world points before the parent's view
  // matrix.
  const engine::Mat4 expected = parent->worldToCameraMatrix() * glm::scale(engine::Mat4(1), engine::Vec3(2, 1, 1));
  EXPECT_EQ(fit->worldToCameraMatrix(), expected);

  // Disabling the component has to switch off the camera it drives as well.
  world().find("PageCam/Fit")->getComponent<game::BookCameraSyncronizer>()->setEnabled(false);
  EXPECT_FALSE(fit->enabled());
}

}  // namespace
