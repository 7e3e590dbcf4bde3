/*
 * Builds a scene from JSON text and lets tests follow the game through the events it fires. SetUp
 * writes the resources, then a test calls `load` with the sub-games it wants, and `startWalking`
 * switches the game on. The scene binds the events of the game and its sub-games to the journal,
 * so a test checks an outcome by counting strings. The helpers for the kinds and the scene in
 * `load` refer to each other by path, so an object renamed in one must be renamed in the other.
 */
#pragma once
// A small first-steps room: the game on a 6 x 4 play area with its baby template, life icons, counter and
// objective, and any of the four kinds of sub-game under it, their screens on an overlay canvas. A journal
// hears the scene-bound events in order.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "care/objective_crawling.h"
#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/rich_text.h"
#include "minigames/first_steps.h"
#include "minigames/first_steps_minigames.h"
#include "scene/scene_fixture.h"

namespace firststeps {

// Hears the events bound to it, in order.
class Journal : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The strings registered here are the method names that the scene's bindings use: `bound` writes
  // "note" and the radar's onEnable writes "activate". Change them together.
  static void describe(engine::TypeBuilder<Journal>& b) {
    b.method("note", &Journal::note).method("activate", &Journal::activate);
  }
  // Nothing here empties the list, so counts add up over the whole test.
  std::vector<std::string> seen;
  void note(std::string what) { seen.push_back(what); }
  // Shows a hidden object (a view that comes with a sub-game).
  void activate(std::string path) {
    // A path that leads to no object is passed over silently.
    if (engine::Object* o = testing_support::objectAt(world(), path)) o->setActive(true);
  }
  // Compares whole strings: after "solved", "failed", "solved" the count for "solved" is 2.
  int count(const std::string& what) const {
    int n = 0;
    for (auto& s : seen) n += s == what;
    return n;
  }
};

// Gives a JSON list with one call, ready to stand as the value of an event field. The text is
// pasted in unescaped, so it must hold no quotes or backslashes.
inline std::string bound(const std::string& what) {
  return R"([{"target": "Room/Journal", "method": "note", "argument": ")" + what + R"("}])";
}

// The scene is left to `load` rather than SetUp, so that each test can first choose its sub-games
// and extend their fields.
class FirstStepsRoom : public scenetest::SceneTest {
 protected:
  // The journal type has to be known before `load` reads a scene that names it.
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Journal>("Journal");
  }

  void SetUp() override {
    SceneTest::SetUp();
    // Minigame starts at -7, which is neither an index of the four kinds (0 to 3) nor the -1
    // expected after a solved sub-game. Reading one of those therefore proves that it was written.
    writeResource("walker", R"({"kind": "animatorController", "parameters": [
        {"name": "FirstSteps", "type": "Trigger"}, {"name": "FirstSteps/Down", "type": "Trigger"},
        {"name": "Minigame", "type": "Int", "defaultValue": -7}, {"name": "Forward", "type": "Float"},
        {"name": "Side", "type": "Float"}, {"name": "FirstSteps/EquilibriumX", "type": "Float"},
        {"name": "FirstSteps/EquilibriumY", "type": "Float"}]})");
    // One controller serves the life icon, the counter, the number and the button, so it carries
    // the parameters of them all.
    writeResource("icon", R"({"kind": "animatorController", "parameters": [{"name": "Show", "type": "Trigger"},
        {"name": "Hide", "type": "Trigger"}, {"name": "ChangeCounter", "type": "Trigger"},
        {"name": "Counter", "type": "Int"}, {"name": "Enabled", "type": "Bool"}, {"name": "IsFirst", "type": "Bool"},
        {"name": "IsLast", "type": "Bool"}, {"name": "Failed", "type": "Trigger"}]})");
    // The baby: its animator sits on the rig, above the skeleton.
    writeResource("firstStepsBaby", R"({"object": {"name": "Walker", "components": [
        {"type": "Baby", "baseSkeleton": "Walker/Rig/Body", "setupClothes": false, "enabled": false}],
      "children": [{"name": "Rig", "components": [{"type": "Animator", "controller": "walker"}],
        "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]}]}]}})");
  }

  // The kinds' objects, JSON children of the game object; each kind's fields may be extended.
  static std::string arrows(const std::string& fields = "") {
    // `fields` is pasted behind the last field, so it must begin with a comma, as in `,
    // "intermediateWait": 0.5`. The same holds for the other three kinds. The component starts
    // disabled and is switched on when its turn comes.
    return R"({"name": "Arrows", "components": [{"type": "FirstStepsMinigameArrows", "enabled": false,
        "minigameIndex": 0, "onSuccess": )" +
           bound("solved") + R"(, "onFailure": )" + bound("failed") + R"(,
        "difficultySettings": [{"time": 2, "internalForce": 3, "size": 1}])" +
           fields + "}]}";
  }
  static std::string radar(const std::string& fields = "") {
    // The view starts hidden, and the journal shows it when the sub-game is enabled. A size of 0.5
    // gives a centred safe square from 0.25 to 0.75 of its parent.
    return R"({"name": "Radar", "components": [{"type": "FirstStepsMinigameRadar", "enabled": false,
        "minigameIndex": 1, "onSuccess": )" +
           bound("solved") + R"(, "onFailure": )" + bound("failed") + R"(,
        "onEnable": [{"target": "Room/Journal", "method": "activate", "argument": "Room/Game/Radar/View"}],
        "difficultySettings": [{"time": 2, "internalForce": 3, "size": 0.5}])" +
           fields + R"(}],
      "children": [{"name": "View", "active": false, "components": [{"type": "FirstStepsMinigameRadarGUI",
        "minigame": "Room/Game/Radar", "point": "Room/Canvas/Radar/Dot",
        "referenceInnerArea": "Room/Canvas/Radar/Limit", "innerArea": "Room/Canvas/Radar/Safe"}]}]})";
  }
  static std::string lines(const std::string& fields = "") {
    // The samples named here lie on the canvas that `load` builds. The number sample points back
    // at this object, a link that `load` writes only when this kind is present.
    return R"({"name": "Lines", "components": [{"type": "FirstStepsMinigameLines", "enabled": false,
        "minigameIndex": 2, "onSuccess": )" +
           bound("solved") + R"(, "onFailure": )" + bound("failed") + R"(,
        "refNumber": "Room/Canvas/NumberSample", "randomPlacements": "Room/Canvas/Area",
        "lineSample": "Room/Canvas/LineSample", "difficultySettings": [{"time": 3, "numberOfPoints": 3}])" +
           fields + "}]}";
  }
  static std::string points(const std::string& fields = "") {
    // The two entries differ in their number of points, 3 and 2, so a test can tell which one was
    // played.
    return R"({"name": "Points", "components": [{"type": "FirstStepsMinigamePoints", "enabled": false,
        "minigameIndex": 3, "onSuccess": )" +
           bound("solved") + R"(, "onFailure": )" + bound("failed") + R"(,
        "touchButton": "Room/Canvas/ButtonSample", "randomPlacements": "Room/Canvas/Area",
        "difficultySettings": [{"time": 3, "numberOfPoints": 3}, {"time": 3, "numberOfPoints": 2}])" +
           fields + "}]}";
  }

  // The room with the game (its fields extended by `gameFields`) and the kinds given as JSON children.
  void load(const std::string& kinds, const std::string& gameFields = "") {
    // `kinds` holds the helpers' results separated by commas, and may be empty; `gameFields` must
    // begin with a comma. The search for "Lines" includes the quotes, so it matches the object's
    // name and not the longer type name. The samples are inactive and serve as patterns. The line
    // sample takes no raycasts, so a drawn line does not hide the numbers from the finger.
    loadScene(rootScene("Room", "",
                        inputStackChild() + R"(,
        {"name": "Journal", "components": [{"type": "Journal"}]},
        {"name": "Objective", "components": [{"type": "ObjectiveCrawling"}]},
        {"name": "Start", "position": [0, 0.5, 0]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Lives", "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup"}]},
          {"name": "LifeSample", "active": false, "components": [{"type": "RectTransform"},
              {"type": "Animator", "controller": "icon"}]},
          {"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "Animator", "controller": "icon"},
              {"type": "RichText"}]},
          {"name": "Area", "components": [{"type": "RectTransform", "pivot": [0, 0], "sizeDelta": [400, 400],
              "anchoredPosition": [-200, -200]}]},
          {"name": "NumberSample", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [0, 0], "sizeDelta": [60, 60]}, {"type": "Image"}, {"type": "Animator", "controller": "icon"},
              {"type": "FirstStepsMinigameLinesRefNumber", )" +
                            (kinds.find("\"Lines\"") != std::string::npos ? R"("minigame": "Room/Game/Lines", )" : "") +
                            R"("onFailure": )" + bound("numberFailed") + R"(, "onDragWrong": )" + bound("wrong") +
                            R"(, "onDragRightLast": )" + bound("right") + R"(}]},
          {"name": "LineSample", "active": false, "components": [{"type": "RectTransform", "pivot": [0, 0.5],
              "sizeDelta": [1, 8]}, {"type": "Image", "raycastTarget": false}]},
          {"name": "ButtonSample", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [0, 0], "sizeDelta": [60, 60]}, {"type": "Animator", "controller": "icon"}]},
          {"name": "Radar", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}], "children": [
            {"name": "Limit", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]},
            {"name": "Safe", "components": [{"type": "RectTransform"}]},
            {"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]}]}]},
        {"name": "Game", "components": [{"type": "BoxCollider", "size": [6, 1, 4], "isTrigger": true},
          {"type": "FirstSteps", "enabled": false, "babyTemplate": "firstStepsBaby", "babyStartingPosition": "Room/Start",
           "objective": "Room/Objective", "lifeContainer": "Room/Canvas/Lives", "lifeAnimator": "Room/Canvas/LifeSample",
           "counterAnimator": "Room/Canvas/Counter", "counter": "Room/Canvas/Counter",
           "forwardParameter": "Forward", "sideParameter": "Side", "maximumCurvature": 90, "curvatureRay": 0.5,
           "maximumSpeedBlendTree": 1, "maximumAngleBlendTree": 1, "babyRay": 0.5,
           "onEnable": )" + bound("begin") +
                            R"(, "onDisable": )" + bound("end") + R"(, "onGameStarted": )" + bound("go") +
                            R"(, "onWin": )" + bound("win") + R"(,
           "onLose": )" + bound("lose") +
                            R"(, "onGameEnded": )" + bound("over") + gameFields + R"(}],
         "children": [)" + kinds +
                            "]}"),
              "Room");
    ASSERT_EQ(errors(), "");
    steps(1);
    game = world().find("Room/Game")->getComponent<game::FirstSteps>();
    journal = world().find("Room/Journal")->getComponent<Journal>();
    objective = world().find("Room/Objective")->getComponent<game::ObjectiveCrawling>();
    // Checked before the lines below use `game`.
    ASSERT_TRUE(game && journal && objective);
    game->r = engine::Random(11);
    // The sub-games share this generator, unlike the game's own `r`, so it is reseeded at each
    // load; otherwise its draws would depend on the tests run before.
    game::FirstStepsMinigame::random() = engine::Random(5);
  }

  // The error lines, without those of the baby model (the test store holds no baby records).
  std::string errors() const { return errorLines({"Baby on", "Easer"}); }

  // Starts a game with the baby walking normally.
  void startWalking() {
    // Needs `load` first. The walker controller holds parameters only, so the call for the normal
    // walk is made by hand, once the game is enabled.
    game->setEnabled(true);
    game->FirstStepsWalkingNormal();
  }
  void run(double seconds) {
    // The condition is never met, so the full time passes.
    runUntil([] { return false; }, seconds);
  }
  engine::Animator* babyAnimator() { return game->BabyAnimator(); }
  template <class T>
  T* kind(const char* name) {
    // Finds only kinds that were given to `load`. `T` may be the common base, as in
    // `kind<FirstStepsMinigame>("Points")`.
    return world().find(std::string("Room/Game/") + name)->getComponent<T>();
  }
  // The placed points of a point kind, as objects.
  static std::vector<engine::Object*> objects(const std::vector<engine::Ref<engine::Animator>>& placed) {
    // Empty references are left out, so later entries move up: with the second of three gone, the
    // third is found at index 1.
    std::vector<engine::Object*> out;
    for (auto& p : placed)
      if (p) out.push_back(&p->object());
    return out;
  }
  // A point's centre in screen pixels (the canvas is an overlay: world x and y are pixels).
  static engine::Vec2 screenOf(engine::Object& o) {
    const engine::Vec3 p = o.transform().position();
    return {p.x, p.y};
  }

  // Null until `load` has run; they point into the loaded scene and are not owned here.
  game::FirstSteps* game = nullptr;
  Journal* journal = nullptr;
  game::ObjectiveCrawling* objective = nullptr;
};

}  // namespace firststeps
