// Outline borders: companions inflated on screen through the border's camera, rigid ones once, skinned ones
// every frame while shown.
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "scene/border.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Inflation is defined in screen pixels, so the tests project model and companion through the same
// camera and compare there. Companions appear only once a frame has run, so a test must step
// before it asks for one.
class BorderTest : public testing_support::WorldFixture {
 protected:
  // A camera at the origin looking along +z, a model `Model` 10 units ahead, and a border around it.
  // Resources are cached by the world, so each scene gets a mesh of its own name.
  void scene(const std::string& vertices, const std::string& borderFields = R"("pixels": 5)") {
    const std::string mesh = "meshes/model" + std::to_string(++scenes_);
    writeResource(mesh, R"({"kind": "mesh", "vertices": )" + vertices + R"(, "triangles": [0, 1, 2]})");
    // The template is the same text for each scene, so a cached copy of it does no harm, unlike
    // the mesh.
    writeResource("border", R"({"object": {"name": "Outline", "components": [{"type": "MeshFilter"},
        {"type": "MeshRenderer"}]}})");
    // `borderFields` is placed after a comma, so it must hold at least one field or the text is no
    // longer valid.
    loadScene(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "Model", "position": [0.5, -0.5, 10], "components": [{"type": "MeshFilter", "mesh": ")" +
              mesh + R"("},
            {"type": "MeshRenderer"}]},
        {"name": "Frame", "components": [{"type": "Border", "meshes": ["Model"], "borderTemplate": "border",
            "borderCamera": "Cam", )" +
              borderFields + "}]}]}");
  }
  engine::Camera& cam() { return *world().find("Cam")->getComponent<engine::Camera>(); }
  game::Border& border() { return *world().find("Frame")->getComponent<game::Border>(); }
  // at() throws on a companion that was not made, instead of reading past the end of the list.
  engine::MeshFilter& companion(size_t i = 0) { return *border().children.at(i)->mesh.get(); }
  // The screen points of a mesh's vertices under its object's transform.
  std::vector<Vec3> screenOf(const engine::MeshFilter& h) {
    std::vector<Vec3> out;
    // x and y are pixels and z is the depth. In this form vertices from objects with different
    // transforms can be compared directly.
    for (Vec3 v : h.mesh->vertices) out.push_back(cam().worldToScreenPoint(h.transform().transformPoint(v)));
    return out;
  }

 private:
  int scenes_ = 0;
};

TEST_F(BorderTest, aRigidCompanionMovesEachCornerThePixelsAwayFromTheCentreOnScreenAtItsOwnDepth) {
  // A face-on triangle, and a degenerate one whose middle corner sits on the centroid: that corner stays.
  struct Case {
    const char* vertices;
    float pixels;
    std::vector<bool> moves;
  } cases[] = {{"[[0, 0, 0], [1, 0, 0], [0, 1, 0]]", 5, {true, true, true}},
               {"[[-1, 0, 0], [0, 0, 0], [1, 0, 0]]", 12, {true, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertices);
    scene(c.vertices, R"("pixels": )" + std::to_string(c.pixels));
    // The companion is made and inflated during this frame.
    steps(1);
    ASSERT_EQ(border().children.size(), 1u);
    engine::MeshFilter* model = world().find("Model")->getComponent<engine::MeshFilter>();
    std::vector<Vec3> before = screenOf(*model), after = screenOf(companion());
    // The centre is the mean of the three projected corners, taken on screen and not in the
    // model's space.
    Vec2 centre = (Vec2(before[0]) + Vec2(before[1]) + Vec2(before[2])) / 3.0f;
    for (int k = 0; k < 3; ++k) {
      Vec2 away = Vec2(before[k]) - centre;
      // In the second case the corners lie at -1, 0 and 1, so the centre falls on the middle one.
      // Its direction has no length, and normalising it would give no usable number, hence the
      // separate branch that expects it unmoved.
      Vec2 expected = c.moves[k] ? Vec2(before[k]) + glm::normalize(away) * c.pixels : Vec2(before[k]);
      EXPECT_NEAR(after[k].x, expected.x, 0.01f) << k;
      EXPECT_NEAR(after[k].y, expected.y, 0.01f) << k;
      // The push is sideways on screen only. A change in depth would put the outline in front of
      // or behind its model.
      EXPECT_NEAR(after[k].z, before[k].z, 1e-4f) << k;
    }
    // Vertices move but the index list is taken over as it is, so the faces keep their winding.
    EXPECT_THAT(companion().mesh->triangles(), testing::ElementsAre(0, 1, 2));
  }
}

TEST_F(BorderTest, movesAddUpTriangleByTriangleOnSharedCorners) {
  // Two triangles sharing corners 1 and 2: the second measures from the positions the first already moved.
  writeResource("meshes/quad", R"({"kind": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]],
      "triangles": [0, 1, 2, 2, 1, 3]})");
  writeResource("border", R"({"object": {"name": "Outline", "components": [{"type": "MeshFilter"}]}})");
  // No "pixels" is given here, so the 5 used in the calculation below is also a check of the
  // default.
  loadScene(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]},
      {"name": "Model", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "meshes/quad"},
          {"type": "MeshRenderer"}]},
      {"name": "Frame", "components": [{"type": "Border", "meshes": ["Model"], "borderTemplate": "border",
          "borderCamera": "Cam"}]}]})");
  steps(1);
  // The expected points start from the model's own mesh, so this also relies on the border leaving
  // that mesh as it was.
  std::vector<Vec3> s = screenOf(*world().find("Model")->getComponent<engine::MeshFilter>());
  // By hand, on screen: the first triangle moves 0, 1, 2; the second moves 2 and 1 again from there, and 3.
  auto push = [](std::vector<Vec3>& p, int a, int b, int c) {
    // The centre is fixed before any of the three corners moves. Recomputing it inside the loop
    // would make the result depend on the order of the corners.
    Vec2 centre = (Vec2(p[a]) + Vec2(p[b]) + Vec2(p[c])) / 3.0f;
    for (int k : {a, b, c}) p[k] = Vec3(Vec2(p[k]) + glm::normalize(Vec2(p[k]) - centre) * 5.0f, p[k].z);
  };
  push(s, 0, 1, 2);
  // The order follows the index list. The second centre is built from corners 1 and 2 where the
  // first push left them, so swapping the two calls would give other positions.
  push(s, 2, 1, 3);
  std::vector<Vec3> after = screenOf(companion());
  for (int k = 0; k < 4; ++k) {
    // Corners 1 and 2 have been pushed twice. Had the border moved them once, they would be a full
    // 5 pixels off, far beyond the tolerance.
    EXPECT_NEAR(after[k].x, s[k].x, 0.02f) << k;
    EXPECT_NEAR(after[k].y, s[k].y, 0.02f) << k;
  }
}

TEST_F(BorderTest, companionsStartHiddenAndARigidOneFollowsThePoseKeepingTheFirstInflation) {
  scene("[[0, 0, 0], [1, 0, 0], [0, 1, 0]]");
  steps(1);
  engine::MeshFilter& h = companion();
  EXPECT_FALSE(border().enabled());
  EXPECT_FALSE(h.object().activeSelf());
  // The companion hangs under the border and not under the model, so it does not inherit the
  // model's movement: the border has to copy the pose.
  EXPECT_EQ(h.object().parent(), world().find("Frame"));
  // A copy, so that it can be compared after the model has moved.
  const std::vector<Vec3> inflated = h.mesh->vertices;

  border().setEnabled(true);
  // Showing takes effect at once, without waiting for a frame.
  EXPECT_TRUE(h.object().activeSelf());
  engine::Object* model = world().find("Model");
  model->transform().setPosition({2, 1, 14});
  // Depth, size and angle all change, so a new inflation would produce different vertices. The
  // exact equality below shows that the first one is kept and merely carried along by the
  // transform.
  model->transform().setLocalScale({2, 2, 2});
  model->transform().setEulerAngles({0, 0, 30});
  steps(1);
  EXPECT_TRUE(engine::maths::approximately(h.transform().position(), Vec3(2, 1, 14)));
  EXPECT_TRUE(engine::maths::approximately(h.transform().localScale(), Vec3(2, 2, 2)));
  // For unit quaternions a dot product of 1 means the same rotation.
  EXPECT_NEAR(glm::dot(h.transform().rotation(), model->transform().rotation()), 1, 1e-5);
  EXPECT_EQ(h.mesh->vertices, inflated);

  border().setEnabled(false);
  EXPECT_FALSE(h.object().activeSelf());
}

// The skinned model is built in code, with two bones, so that moving one of them changes the shape
// of the triangle and not just its place.
TEST_F(BorderTest, aSkinnedCompanionIsRebakedAndInflatedEveryFrameOnlyWhileShown) {
  writeResource("border", R"({"object": {"name": "Outline", "components": [{"type": "MeshFilter"}]}})");
  loadScene(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]},
      {"name": "Body", "position": [0, 0, 10], "children": [{"name": "Hip"}, {"name": "Knee", "position": [0, 1, 0]}]},
      {"name": "Frame", "components": [{"type": "Border", "borderTemplate": "border", "borderCamera": "Cam"}]}]})");
  engine::Object* body = world().find("Body");
  engine::Object *hip = body->findPath("Hip"), *knee = body->findPath("Knee");
  auto* skin = body->addComponent<engine::SkinnedMeshRenderer>();
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  mesh->setTriangles({0, 1, 2});
  // A vertex has four bone slots, of which one carries the full weight here. The index is a
  // position in the skin's `bones`: 0 for the hip, 1 for the knee.
  engine::BoneWeight onHip, onKnee;
  onHip.weight = {1, 0, 0, 0};
  onKnee.boneIndex = {1, 0, 0, 0};
  onKnee.weight = {1, 0, 0, 0};
  // The base corners follow the hip and the tip follows the knee.
  mesh->boneWeights = {onHip, onHip, onKnee};
  engine::Mat4 bodyToWorld = body->transform().localToWorldMatrix();
  // A bind pose takes a vertex from the body's space into the bone's space at rest. It must be
  // computed before the knee moves and listed in the order of `bones`; at rest the two transforms
  // then cancel out and the mesh keeps its shape.
  mesh->bindposes = {hip->transform().worldToLocalMatrix() * bodyToWorld,
                     knee->transform().worldToLocalMatrix() * bodyToWorld};
  skin->sharedMesh = mesh;
  skin->bones = {engine::Ref<engine::Object>(hip), engine::Ref<engine::Object>(knee)};
  // Set before the first frame, because that is when the companions are made from this list.
  border().meshes = {engine::Ref<engine::Renderer>(skin)};
  steps(1);
  ASSERT_EQ(border().children.size(), 1u);
  engine::MeshFilter& h = companion();
  EXPECT_TRUE(h.mesh->vertices.empty());  // nothing until the first update while shown

  // Checks that the companion is the current pose pushed out by 5 pixels.
  auto expectInflatedPose = [&] {
    // The pose is baked a second time into a separate mesh, so the expectation does not come from
    // the companion under test.
    engine::Mesh baked;
    skin->bakeMesh(baked);
    ASSERT_EQ(h.mesh->vertices.size(), 3u);
    std::vector<Vec3> s;
    for (Vec3 v : baked.vertices) s.push_back(cam().worldToScreenPoint(body->transform().transformPoint(v)));
    Vec2 centre = (Vec2(s[0]) + Vec2(s[1]) + Vec2(s[2])) / 3.0f;
    std::vector<Vec3> after = screenOf(h);
    for (int k = 0; k < 3; ++k) {
      Vec2 expected = Vec2(s[k]) + glm::normalize(Vec2(s[k]) - centre) * 5.0f;
      EXPECT_NEAR(after[k].x, expected.x, 0.02f) << k;
      EXPECT_NEAR(after[k].y, expected.y, 0.02f) << k;
    }
  };
  border().setEnabled(true);
  steps(1);
  expectInflatedPose();
  // The knee moves 1.5 to the side and takes the tip from (0, 2, 0) to (1.5, 2, 0). Centre and
  // directions change with it, so the old inflation would no longer match.
  knee->transform().setLocalPosition({1.5f, 1, 0});
  steps(1);
  expectInflatedPose();

  border().setEnabled(false);
  // Taken after hiding. The knee then moves again, and two frames must leave these vertices as
  // they are.
  const std::vector<Vec3> hidden = h.mesh->vertices;
  knee->transform().setLocalPosition({-1, 1, 0});
  steps(2);
  EXPECT_EQ(h.mesh->vertices, hidden);
}

// Without a usable template no companion can be made. Without a camera they are made but cannot be
// inflated, so that case still counts two, for A and B.
TEST_F(BorderTest, missingPiecesAreErrorsNamingTheBorderAndTheOtherModelsStillGetTheirs) {
  struct Case {
    const char* name;
    const char* templ;   // the template resource
    const char* fields;  // the Border's fields beside meshes
    const char* error;
    size_t children;
  } cases[] = {
      {"no template", nullptr, R"("borderCamera": "Cam")", "no borderTemplate", 0},
      {"template without mesh holder", R"({"object": {"name": "Outline"}})",
       R"("borderTemplate": "bare", "borderCamera": "Cam")", "has no mesh holder", 0},
      {"no camera", R"({"object": {"name": "Outline", "components": [{"type": "MeshFilter"}]}})",
       R"("borderTemplate": "outline")", "no borderCamera", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one log. Without this, the exact count for "Bare" would include the earlier
    // cases.
    log.clear();
    // The file name must match the one in the case's `fields`: 2 children select "outline", 0
    // select "bare". Separate names also keep the resource cache from handing one case the
    // template of another.
    if (c.templ) writeResource(c.children ? "outline" : "bare", c.templ);
    writeResource("meshes/tri",
                  R"({"kind": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})");
    loadScene(std::string(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "A", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "meshes/tri"}, {"type": "MeshRenderer"}]},
        {"name": "Bare", "components": [{"type": "MeshRenderer"}]},
        {"name": "B", "position": [2, 0, 10], "components": [{"type": "MeshFilter", "mesh": "meshes/tri"}, {"type": "MeshRenderer"}]},
        {"name": "Frame", "components": [{"type": "Border", "meshes": ["A", "Bare", "B"], )") +
              c.fields + "}]}]}");
    steps(1);
    EXPECT_GE(log.count(engine::LogLevel::Error, "Border on \"Frame\": "), 1);
    EXPECT_GE(log.count(engine::LogLevel::Error, c.error), 1);
    // The model without a mesh is named, and the border goes on with the next one.
    EXPECT_EQ(log.count(engine::LogLevel::Error, "\"Bare\" has no mesh holder with a mesh"), 1);
    EXPECT_EQ(border().children.size(), c.children);
    // The border ends up disabled even when its setup failed.
    EXPECT_FALSE(border().enabled());
  }
}

}  // namespace
