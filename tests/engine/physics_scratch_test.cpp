/*
 * Drops a ball onto a floor from 40 heights and prints the free-fall impact speed beside the first
 * speed the collision hook put in a shared list.
 */
#include <gmock/gmock.h>
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"
using namespace engine;
namespace {
std::vector<float> seen;
class Hit : public Behaviour { public: void onCollisionEnter(const Collision& c) override { seen.push_back(glm::length(c.relativeVelocity)); } };
class Scratch : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(Registry& r) override { r.add<Hit, Behaviour>("Hit"); }
};
TEST_F(Scratch, drops) {
  for (int i = 0; i < 40; ++i) {
    // The centre starts one radius higher, so the ball's lowest point falls h: 0.3 at first, about
    // 1.743 at last.
    float h = 0.3f + i * 0.037f;
    // Emptied for each drop, so seen[0] belongs to this height.
    seen.clear();
    loadScene(std::string(R"({"objects": [
   {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
   {"name": "Ball", "position": [0, )") + std::to_string(h + 0.25f) + R"(, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}, {"type": "Hit"}]}]})");
    world().advance(2);
    printf("h %.3f expect %.3f got %.3f n %zu\n", h, std::sqrt(2 * 9.81f * h), seen.empty() ? -1.f : seen[0], seen.size());
  }
}
}
