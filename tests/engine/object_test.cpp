// Transforms, hierarchy and component lookups.
#include <gmock/gmock.h>

#include "test_components.h"

using namespace engine;
using enginetest::Receiver;
using enginetest::Recorder;

namespace {

class Objects : public enginetest::EngineTest {};

// Compares each axis on its own, so a failure shows which one is off. The default tolerance leaves
// room for float rounding through rotations.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Objects, worldValuesFollowTheParentChain) {
  Object* p = world().createObject("P");
  Object* c = world().createObject("C", p);
  p->transform().setLocalPosition({1, 0, 0});
  p->transform().setLocalEulerAngles({0, 90, 0});
  p->transform().setLocalScale({2, 2, 2});
  // The parent's scale makes this (0, 0, 2), its turn makes that (2, 0, 0), and its position adds
  // 1 on x, so C stands at (3, 0, 0) in the world.
  c->transform().setLocalPosition({0, 0, 1});
  // Turning 90 degrees about y takes +z to +x (left-handed, y up).
  expectNear(c->transform().position(), {3, 0, 0});
  expectNear(c->transform().forward(), {1, 0, 0});
  expectNear(c->transform().lossyScale(), {2, 2, 2});
  expectNear(c->transform().inverseTransformPoint({3, 0, 0}), {0, 0, 0});
  expectNear(p->transform().inverseTransformPoint({3, 0, 0}), {0, 0, 1});
  // A direction is only turned. With scale it would come out as (2, 0, 0), with position too as
  // (3, 0, 0).
  expectNear(p->transform().transformDirection({0, 0, 1}), {1, 0, 0});
  // Relative to P this is (0, 0, -2). Undoing the turn gives (2, 0, 0), and undoing the scale
  // gives the local (1, 0, 0).
  c->transform().setPosition({1, 0, -2});
  expectNear(c->transform().localPosition(), {1, 0, 0});  // local +x points along world -z
  // The fourth component of 1 makes the matrix add the translation; with 0 the result would be (2,
  // 0, 0).
  Vec3 w = glm::vec3(p->transform().localToWorldMatrix() * Vec4(0, 0, 1, 1));
  expectNear(w, {3, 0, 0});
}

TEST_F(Objects, eulerAnglesReadInZeroTo360AndRoundTrip) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 370}, {0, 0, 10}},    {{45, 180, 5}, {45, 180, 5}},
  };
  Object* o = world().createObject("O");
  for (auto& k : cases) {
    o->transform().setLocalEulerAngles(k.in);
    // The tolerance is in degrees here, and wider, because the angles are read back through a
    // rotation.
    expectNear(o->transform().localEulerAngles(), k.out, 1e-2f);
  }
  // Applied z, then x, then y: roll first.
  o->transform().setLocalEulerAngles({90, 0, 90});
  // The roll takes +x to +y, then the pitch takes +y to +z. Pitch first would leave +x alone and
  // the roll would end at +y.
  expectNear(o->transform().localRotation() * Vec3(1, 0, 0), {0, 0, 1});
}

TEST_F(Objects, lookAtRotateAroundAndReparenting) {
  Object* o = world().createObject("O");
  o->transform().lookAt({0, 0, -5});
  expectNear(o->transform().forward(), {0, 0, -1});
  expectNear(o->transform().up(), {0, 1, 0});
  o->transform().setPosition({1, 0, 0});
  // A quarter turn about y takes +x to -z, so the object swings from (1, 0, 0) to (0, 0, -1)
  // around the origin.
  o->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  expectNear(o->transform().position(), {0, 0, -1});
  Object* p = world().createObject("P");
  p->transform().setPosition({0, 5, 0});
  o->setParent(p, true);  // keeps the world pose
  expectNear(o->transform().position(), {0, 0, -1});
  // With no parent the local position equals the world one, (0, 0, -1). The next attachment keeps
  // those numbers, so P's height of 5 is added.
  o->setParent(nullptr, true);
  o->setParent(p, false);  // keeps the local pose
  expectNear(o->transform().position(), {0, 5, -1});
  p->setParent(o);  // under its own child: refused
  EXPECT_EQ(p->parent(), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "own descendant"), 1);
}

TEST_F(Objects, childrenOrderSiblingIndexAndFinds) {
  Object* p = world().createObject("P");
  Object* a = world().createObject("a", p);
  Object* b = world().createObject("b", p);
  Object* c = world().createObject("c", p);
  Object* deep = world().createObject("x", a);
  world().createObject("x", b);
  // The order goes from a, b, c to c, a, b here, then to c, b, a and at last to b, c, a.
  c->setAsFirstSibling();
  EXPECT_EQ(p->child(0), c);
  EXPECT_EQ(a->siblingIndex(), 1);
  a->setAsLastSibling();
  EXPECT_THAT(p->children(), testing::ElementsAre(c, b, a));
  b->setSiblingIndex(0);
  EXPECT_THAT(p->children(), testing::ElementsAre(b, c, a));
  // Deactivating a must not affect the search. Only sibling order decides which of the two objects
  // named x is found first.
  a->setActive(false);
  EXPECT_EQ(p->findByName("x"), b->child(0));  // depth-first preorder in child order
  a->setSiblingIndex(0);
  EXPECT_EQ(p->findByName("x"), deep);  // inactive objects included
  EXPECT_EQ(p->findPath("a/x"), deep);
  EXPECT_EQ(p->findByName("P"), p);
  EXPECT_EQ(deep->path(), "P/a/x");
  // The child count drops at once, without a world step in between.
  world().destroy(c);
  EXPECT_EQ(p->childCount(), 2);
}

// Has no tie to the component classes, so a component is recognised as one only by a cast across
// its bases.
struct Capability {
  virtual ~Capability() = default;
  virtual int value() = 0;
};
class Capable : public Behaviour, public Capability {
 public:
  int value() override { return 3; }
};

TEST_F(Objects, lookupsInChildrenParentsAndByCapability) {
  Object* root = world().createObject("root");
  Object* a = world().createObject("a", root);
  Object* a1 = world().createObject("a1", a);
  Object* b = world().createObject("b", root);
  auto* r0 = root->addComponent<Recorder>();
  auto* r1 = a1->addComponent<Recorder>();
  auto* r2 = b->addComponent<Recorder>();
  auto* cap = a->addComponent<Capable>();
  a->setActive(false);
  // The recorder on a1 is left out although a1 itself was not deactivated: its parent a was, and
  // that takes the whole branch out.
  EXPECT_THAT(root->getComponentsInChildren<Recorder>(), testing::ElementsAre(r0, r2));
  EXPECT_THAT(root->getComponentsInChildren<Recorder>(true), testing::ElementsAre(r0, r1, r2));
  EXPECT_EQ(b->getComponentInParent<Recorder>(), r2);
  EXPECT_EQ(a1->getComponentInParent<Capable>(), nullptr);  // inactive
  EXPECT_EQ(a1->getComponentInParent<Capable>(true), cap);
  EXPECT_EQ(a1->getComponentInParent<Receiver>(true), nullptr);
  Capability* found = nullptr;
  for (Component* c : a->components())
    if (auto* k = dynamic_cast<Capability*>(c)) found = k;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value(), 3);
  // The typed lookup must give the same pointer as the hand-written cast above, although the type
  // asked for is not a component.
  EXPECT_EQ(a->getComponent<Capability>(), found);
}

TEST_F(Objects, layersOnDescendantsAndHasChanged) {
  Object* p = world().createObject("P");
  Object* a = world().createObject("a", p);
  Object* b = world().createObject("b", p);
  b->setActive(false);
  // The second argument leaves inactive objects out, so b keeps layer 0. Without it, as below, b
  // is changed too.
  p->setLayerRecursively(8, true);
  EXPECT_EQ(a->layer(), 8);
  EXPECT_EQ(b->layer(), 0);
  p->setLayerRecursively(9);
  EXPECT_EQ(b->layer(), 9);
  // Cleared first, so that the true read below can come only from the position setter.
  a->transform().hasChanged = false;
  a->transform().setLocalPosition({1, 1, 1});
  EXPECT_TRUE(a->transform().hasChanged);
}

}  // namespace
