/*
 * Keeps a Bullet world in line with the engine's colliders and rigidbodies, advances it on the
 * fixed step, and answers ray queries from it. Components register as records; sync() compares the
 * records with their components and rebuilds or moves what differs. A step runs sync, wheels, the
 * Bullet simulation, write-back to the transforms and then contact events, in that order. Ray
 * queries sync as well, but leave pending moves, forces and velocities for the step. Records are
 * reached through raw pointers from Bullet objects, bodies and components, so they must be
 * detached from these before they are freed.
 */
#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/wheel_collider.h"
#include "engine/world.h"

namespace engine {

Object* RaycastHit::object() const {
  // The reference is resolved on each call, so a stored hit gives null once its collider is gone.
  Collider* c = collider.get();
  return c ? &c->object() : nullptr;
}

Transform* RaycastHit::transform() const {
  Object* o = object();
  return o ? &o->transform() : nullptr;
}

namespace detail {
namespace {
// A pair starts touching at this separation or less, and keeps touching up to the second (no flicker).
constexpr float kEnterDistance = 1e-3f;
// A gap of 0.005 keeps an existing pair touching but does not start a new one; contacts() picks
// the limit by whether the pair touched last step.
constexpr float kStayDistance = 1e-2f;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Also guards the bit shifts by layer: shifting a 32-bit mask by 32 or more is undefined.
bool validLayer(int layer) { return layer >= 0 && layer < 32; }

// The colliders a Bullet object stands for: itself, or the solid colliders of a body.
template <class F>
void forEachCollider(const btCollisionObject* o, F&& f) {
  // The user index says which record type the user pointer holds, so it must be checked before the
  // cast.
  if (o->getUserIndex() == kColliderObject) {
    f(*static_cast<ColliderRec*>(o->getUserPointer()));
  } else if (o->getUserIndex() == kBodyObject) {
    for (ColliderRec* c : static_cast<BodyRec*>(o->getUserPointer())->children) f(*c);
  }
}

// The part of the body's object pose chain that places a child collider in it.
std::vector<float> chainOf(Object& child, Object& top) {
  // Ten floats per level, from the child up to but not including the body's object. Moving the
  // body itself leaves the chain as it was, and a collider on the body's own object has an empty
  // chain.
  std::vector<float> out;
  for (Object* o = &child; o && o != &top; o = o->parent()) {
    const Transform& t = o->transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    Quat q = t.localRotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z});
  }
  return out;
}

int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vec3 scale) {
  using Kind = ColliderShape::Kind;
  switch (s.kind) {
    case Kind::Box: {
      // refreshShape passes absolute scales, so mirrored objects still get positive sizes. A size
      // of 2 at scale 3 gives a half size of 3.
      Vec3 half = glm::abs(s.size) * scale * 0.5f;
      float smallest = std::min({half.x, half.y, half.z});
      // A box without thickness gets no shape. place() accepts a null shape: the collider counts
      // as placed but has nothing in Bullet.
      if (!(smallest > 0)) return nullptr;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // Thin boxes get a fifth of their smallest half size: 0.05 gives a margin of 0.01 instead of
      // 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.2f));  // keeps the outer size exact
      return box;
    }
    case Kind::Sphere: {
      // The largest axis scale wins, so the shape stays a sphere: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      if (!(r > 0)) return nullptr;
      return std::make_unique<btSphereShape>(r);
    }
    case Kind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      // The two other axes set the radius; for direction 1 the indices are 2 and 0, so z and x.
      float r = std::fabs(s.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives a cylinder of
      // 1. A height below twice the radius is clamped to 0, which leaves a sphere.
      float cylinder = std::max(0.0f, std::fabs(s.height) * scale[axis] - 2 * r);
      if (!(r > 0)) return nullptr;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case Kind::None: break;
  }
  return nullptr;
}

void clearManifolds(btBroadphasePair& pair) {
  // The algorithm is null until the narrow phase has run for the pair. After that it keeps its
  // manifolds between steps, so a pair that is now skipped would still be pushed apart by old
  // points unless they are emptied.
  if (!pair.m_algorithm) return;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

// Collects ray hits on the colliders a query accepts.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsImpl& p, int mask, bool all, bool triggers, const BodyRec* exclude, Vec3 origin)
      : impl_(p), mask_(mask), all_(all), triggers_(triggers), exclude_(exclude), origin_(origin) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the default one is off by up to 1 %
  }

  bool accepts(const ColliderRec& r) const {
    // The exclusion also covers the body's triggers, because a trigger keeps its link to the body
    // although it has a Bullet object of its own.
    if (r.wheel || !r.collider->isAlive() || (exclude_ && r.body == exclude_) || (!triggers_ && r.trigger))
      return false;
    // Bit n of the mask stands for layer n, so a mask of 32 accepts layer 5 alone and -1 accepts
    // layers 0 to 31.
    int layer = r.collider->object().layer();
    return validLayer(layer) && ((mask_ >> layer) & 1);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // One acceptable collider is enough to test a whole body; addSingleResult then judges the
    // child that was really hit.
    bool any = false;
    forEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                    [&](const ColliderRec& r) { any = any || accepts(r); });
    return any;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet reports the child's index in m_triangleIndex. A single convex
    // shape brings no shape info, and -1 is passed on.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = impl_.resolve(r.m_collisionObject, child);
    // Returning the fraction unchanged tells Bullet that nothing was hit, so colliders behind this
    // one can still be found.
    if (!rec || !accepts(*rec)) return m_closestHitFraction;
    // A ray that starts inside a collider does not hit it.
    if (maths::sqrMagnitude(rec->collider->worldShape().closestPoint(origin_) - origin_) < 1e-12f)
      return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    PhysicsImpl::Hit hit{rec, static_cast<float>(r.m_hitFraction), maths::normalizeSafe(fromBt(n))};
    // When collecting all hits the closest fraction stays at 1, so nothing behind a hit is cut
    // off. Otherwise it shrinks with each nearer hit, Bullet can skip what lies beyond, and the
    // list holds one entry at most.
    if (all_) {
      hits.push_back(hit);
    } else if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hits.assign(1, hit);
    }
    return m_closestHitFraction;
  }
  std::vector<PhysicsImpl::Hit> hits;  // distances are fractions until the caller scales them

 private:
  const PhysicsImpl& impl_;
  int mask_;
  bool all_, triggers_;
  const BodyRec* exclude_;
  Vec3 origin_;
};

// The nearest hit of a ray on one shape.
class SingleRay : public btCollisionWorld::RayResultCallback {
 public:
  SingleRay() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      // hasHit() tests this pointer, so it has to be set together with the fraction.
      m_collisionObject = r.m_collisionObject;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
    return m_closestHitFraction;
  }
  btVector3 normal{0, 0, 0};
};

// How far a ray from `origin` may go and still meet something inside the box.
float reachWithin(Vec3 origin, const btVector3& mn, const btVector3& mx) {
  float far = 0;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the low or high side on x, y and z. The farthest point of a box
    // is one of its corners, so eight distances are enough.
    Vec3 c(i & 1 ? mx.x() : mn.x(), i & 2 ? mx.y() : mn.y(), i & 4 ? mx.z() : mn.z());
    far = std::max(far, glm::distance(origin, c));
  }
  // The extra unit makes the ray end beyond the farthest corner, not on it: a corner at distance 5
  // gives 6.
  return far + 1;
}
}  // namespace

// ---- The Bullet world ----

// Decides pair by pair, each step, whether the narrow phase runs, and drops the contact points of
// collider pairs inside bodies that must not touch.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, PhysicsImpl& p) : btCollisionDispatcher(c), impl(p) {
    setNearCallback(&Dispatcher::nearCallback);
  }
  PhysicsImpl& impl;

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    // Bullet takes the callback as a plain function pointer, so the engine's state is reached
    // through the dispatcher it passes in.
    PhysicsImpl& p = static_cast<Dispatcher&>(d).impl;
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // If either side has no colliders the loops don't run, any stays false and the pair is
    // skipped.
    bool any = false, every = true;
    forEachCollider(a, [&](const ColliderRec& x) {
      forEachCollider(b, [&](const ColliderRec& y) {
        bool ok = p.interact(x, y);
        any = any || ok;
        every = every && ok;
      });
    });
    if (!any) {
      clearManifolds(pair);
      return;
    }
    defaultNearCallback(pair, d, info);
    // With every collider pair allowed there is nothing to sort out. In a mixed case, such as one
    // child of a body on an ignored layer, the points of forbidden pairs are removed one by one
    // before the solver sees them.
    if (every || !pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
      btPersistentManifold* man = manifolds[m];
      // Runs backwards because removeContactPoint moves the last point into the freed slot; going
      // forwards would skip that point.
      for (int i = man->getNumContacts() - 1; i >= 0; --i) {
        const btManifoldPoint& pt = man->getContactPoint(i);
        ColliderRec* x = p.resolve(man->getBody0(), pt.m_index0);
        ColliderRec* y = p.resolve(man->getBody1(), pt.m_index1);
        if (!x || !y || !p.interact(*x, *y)) man->removeContactPoint(i);
      }
    }
  }
};

// Broad-phase pairs only where a contact could ever be reported.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsImpl& p) : impl(p) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    BodyRec* x = impl.bodyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    BodyRec* y = impl.bodyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // Rejects two colliders without bodies, and parts of the same body such as its trigger and its
    // solid compound. Layers and ignored pairs are left to nearCallback, since they can change
    // while a pair stays cached.
    return (x || y) && x != y;
  }
  PhysicsImpl& impl;
};

PhysicsImpl::PhysicsImpl(World& w, Physics& p) : world(w), physics(p) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter = std::make_unique<PairFilter>(*this);
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
  dynamics->setForceUpdateAllAabbs(false);   // moved objects update their boxes themselves
  dynamics->setGravity(btVector3(0, 0, 0));  // each body gets its own
  // With all bits set, all layers collide until ignoreLayerCollision clears a bit.
  std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
}

PhysicsImpl::~PhysicsImpl() {
  // Bullet objects leave the world before they are freed, and the components lose their record
  // pointers, which turns a later remove() into a no-op.
  for (auto& r : colliders) {
    if (r->own) dynamics->removeCollisionObject(r->own.get());
    r->collider->rec = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    b->rb->rec = nullptr;
  }
  // Bodies go before colliders because their compounds refer to shapes owned by the collider
  // records. The world goes before the solver, broad phase, dispatcher and configuration it points
  // to.
  bodies.clear();
  colliders.clear();
  dynamics.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  filter.reset();
  config.reset();
}

float PhysicsImpl::dt() const { return static_cast<float>(world.fixedDeltaTime()); }

bool PhysicsImpl::layersCollide(int a, int b) const {
  // A layer outside 0 to 31 has no row or bit in the masks, so it collides with everything,
  // whereas ray queries reject it.
  if (!validLayer(a) || !validLayer(b)) return true;
  return (layerMasks[a] >> b) & 1u;
}

// The shared rule for which colliders may touch. nearCallback asks it before and after the narrow
// phase, and contacts() asks again, so the solver and the events follow the same answer.
bool PhysicsImpl::interact(const ColliderRec& a, const ColliderRec& b) const {
  if (&a == &b || a.wheel || b.wheel) return false;
  if (!a.collider->isAlive() || !b.collider->isAlive()) return false;  // destroyed: gone from now on
  if (!a.body && !b.body) return false;
  if (a.body && a.body == b.body) return false;
  if (!layersCollide(a.collider->object().layer(), b.collider->object().layer())) return false;
  return !ignored.contains(pairKey(a.id, b.id));
}

ColliderRec* PhysicsImpl::resolve(const btCollisionObject* o, int child) const {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto& kids = static_cast<BodyRec*>(o->getUserPointer())->children;
  if (kids.empty()) return nullptr;
  // rebuildBody adds shapes in the order of children, so Bullet's child index is also the index in
  // this list. An index outside it, such as the -1 for no child info, falls back to the first
  // child.
  if (child < 0 || child >= static_cast<int>(kids.size())) child = 0;
  return kids[child];
}

BodyRec* PhysicsImpl::bodyOf(const btCollisionObject* o) const {
  if (o->getUserIndex() == kBodyObject) return static_cast<BodyRec*>(o->getUserPointer());
  // A trigger attached to a body has its own Bullet object but still answers with that body.
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer())->body;
  return nullptr;
}

// ---- Bringing Bullet in line with the components ----

void PhysicsImpl::sync(bool withDynamics) {
  // The order matters. A changed shape unplaces its collider, and the next loop places it again.
  // Bodies follow once their child lists are settled, and separate collider objects come last
  // because they may have to follow a body moved in this pass.
  for (auto& r : colliders) refreshShape(*r);
  for (auto& r : colliders)
    if (structureDirty || !r->placed || r->collider->object().parent() != r->parentSeen ||
        r->collider->isTrigger != r->trigger)
      place(*r);
  if (structureDirty) {
    // Parents sort before children so that writeBack sets a parent's transform first; written
    // later, it would carry the already placed child body along.
    for (auto& b : bodies) b->depth = depthOf(b->rb->object());
    std::stable_sort(bodies.begin(), bodies.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
    structureDirty = false;
  }
  for (auto& b : bodies) {
    // Runs before the rebuild test because a changed centre of mass or kinematic flag marks the
    // shape dirty.
    applyBodyFields(*b);
    // A child moved relative to its body invalidates the compound. The comparison is skipped when
    // a rebuild is already due.
    if (!b->shapeDirty)
      for (ColliderRec* c : b->children)
        if (chainOf(c->collider->object(), b->rb->object()) != c->chain) b->shapeDirty = true;
    if (b->shapeDirty) rebuildBody(*b);
    // After a rebuild the pose is already pushed, so this returns early unless a pending move is
    // waiting. Kinematic moves need the body in the world, which is why they are taken here and
    // not inside the rebuild.
    pushBodyPose(*b, withDynamics);
    if (withDynamics) pushBodyDynamics(*b);
  }
  for (auto& r : colliders)
    if (r->own) pushColliderPose(*r);
}

// Takes a body out of the world until it is rebuilt: its compound refers to its children's shapes.
static void dropCompound(btDiscreteDynamicsWorld& dynamics, BodyRec& b) {
  if (b.inWorld) dynamics.removeRigidBody(b.body.get());
  b.inWorld = false;
  // The body switches to the empty shape it owns before the compound is freed, so it doesn't keep
  // a dangling pointer.
  b.body->setCollisionShape(b.empty.get());
  b.compound.reset();
  b.shapeDirty = true;
}

void PhysicsImpl::refreshShape(ColliderRec& r) {
  ColliderShape s = r.collider->localShape();
  Vec3 scale = glm::abs(r.collider->transform().lossyScale());
  if (s == r.built && scale == r.builtScale) return;
  // Bullet and the body's compound hold raw pointers to the old shape, so the collider is taken
  // out before the assignment below frees it.
  unplace(r);
  r.built = s;
  r.builtScale = scale;
  // Wheels get no Bullet shape; runWheels probes for them instead.
  r.shape = r.wheel ? nullptr : makeShape(s, scale);
}

BodyRec* PhysicsImpl::findBody(const Collider& c) const {
  Rigidbody* rb = c.attachedRigidbody();
  return rb ? rb->rec : nullptr;
}

void PhysicsImpl::unplace(ColliderRec& r) {
  if (r.own) {
    dynamics->removeCollisionObject(r.own.get());
    r.own.reset();
  }
  if (r.body) {
    auto& kids = r.body->children;
    // Solid children are in this list, but triggers, wheels and shapeless colliders are not, so
    // removing one of those does not force the body to rebuild.
    if (auto it = std::find(kids.begin(), kids.end(), &r); it != kids.end()) {
      kids.erase(it);
      dropCompound(*dynamics, *r.body);
    }
  }
  r.body = nullptr;
  r.placed = false;
}

void PhysicsImpl::place(ColliderRec& r) {
  BodyRec* want = findBody(*r.collider);
  bool trigger = r.collider->isTrigger;
  // Recorded before the early return; otherwise a new parent that changes nothing else would bring
  // the collider back here on every sync.
  r.parentSeen = r.collider->object().parent();
  bool inBody = want && !trigger;
  // The placement still holds if body and trigger flag match and the collider is in the right
  // form: a solid one on a body has no Bullet object of its own, while a trigger or a collider
  // without a body has one.
  bool current = r.placed && r.body == want && r.trigger == trigger &&
                 (r.wheel || !r.shape || (inBody ? r.own == nullptr : r.own != nullptr));
  if (current) return;
  unplace(r);
  r.body = want;
  r.trigger = trigger;
  r.placed = true;
  if (r.wheel || !r.shape) return;
  if (inBody) {
    auto& kids = want->children;
    // Kept in id order, so the compound's layout does not depend on the order in which colliders
    // were enabled.
    kids.insert(std::lower_bound(kids.begin(), kids.end(), &r, [](auto* x, auto* y) { return x->id < y->id; }), &r);
    dropCompound(*dynamics, *want);
    return;
  }
  r.own = std::make_unique<btCollisionObject>();
  r.own->setCollisionShape(r.shape.get());
  // The no-response flag lets Bullet find a trigger's contacts without pushing anything. Static
  // objects may still be moved by their transforms; pushColliderPose handles that.
  r.own->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  r.own->setUserIndex(kColliderObject);
  r.own->setUserPointer(&r);
  // Bullet skips pairs in which neither side is active. Staying awake keeps contacts with a
  // sleeping body reported.
  r.own->setActivationState(DISABLE_DEACTIVATION);
  WorldShape ws = r.collider->worldShape();
  btTransform t = toBt(ws.center, ws.rotation);
  r.own->setWorldTransform(t);
  r.own->setInterpolationWorldTransform(t);
  r.pushedCenter = ws.center;
  r.pushedRotation = ws.rotation;
  dynamics->addCollisionObject(r.own.get(), kAllGroups, kAllGroups);
}

void PhysicsImpl::pushColliderPose(ColliderRec& r) {
  WorldShape ws = r.collider->worldShape();
  if (r.body && r.body->moved) {
    // The body moves through this step before its transform follows: so does what hangs on it.
    const Transform& t = r.body->rb->object().transform();
    // Undoing the body's present rotation gives the offset in its own space, which is then applied
    // at the pose it is heading for. With no rotation, a body going from x = 0 to 1 takes a
    // trigger at x = 2 to 3.
    Quat back = glm::inverse(t.rotation());
    Vec3 offset = back * (ws.center - t.position());
    ws.center = r.body->position + r.body->rotation * offset;
    ws.rotation = r.body->rotation * (back * ws.rotation);
  }
  if (ws.center == r.pushedCenter && ws.rotation == r.pushedRotation) return;
  btTransform t = toBt(ws.center, ws.rotation);
  r.own->setWorldTransform(t);
  r.own->setInterpolationWorldTransform(t);
  // Ray queries run without a step, so the broad-phase box is refreshed here for rays to find the
  // collider at its new place.
  dynamics->updateSingleAabb(r.own.get());
  r.pushedCenter = ws.center;
  r.pushedRotation = ws.rotation;
}

static btTransform bodyFrame(Vec3 position, Quat rotation, Vec3 com) {
  // Bullet puts a body's origin at its centre of mass. An unrotated body at (5, 0, 0) with centre
  // (0, 1, 0) gets the frame (5, 1, 0); writeBack takes the offset off again.
  return toBt(position + rotation * com, rotation);
}

static void setMassProps(BodyRec& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass makes the body immovable for the solver, so its motion comes from its pushed poses
    // alone.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A tenth of the mass is the inertia 2/5 m r² of a solid ball with radius 0.5. It remains for
    // a body without children, because the empty shape cannot compute an inertia.
    btVector3 inertia(b.mass * 0.1f, b.mass * 0.1f, b.mass * 0.1f);  // a point mass: a small ball
    if (!b.children.empty()) body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    // Leaves the never-sleep state that a kinematic phase set, so the body can come to rest again.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  int c = b.constraints;
  body.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  // setMassProps changes the local inertia; the world tensor that torques use has to be recomputed
  // from it.
  body.updateInertiaTensor();
}

void PhysicsImpl::applyBodyFields(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic || rb.centerOfMass != b.com) {
    dropCompound(*dynamics, b);  // rebuilt with the new centre and kind
    b.kinematic = rb.isKinematic;
    b.com = rb.centerOfMass;
  }
  // Bullet treats mass 0 as immovable, so zero and negative masses become a tiny positive one.
  float mass = std::max(rb.mass, 1e-7f);
  if (mass != b.mass || rb.constraints != b.constraints) {
    b.mass = mass;
    b.constraints = rb.constraints;
    // With a rebuild pending the body may hold the empty shape, which would give the wrong
    // inertia; rebuildBody sets the mass once the real shape is in place.
    if (!b.shapeDirty) setMassProps(b);
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Bullet keeps (1 - damping)^dt of the velocity per step; this keeps max(0, 1 - drag * dt).
    auto damping = [&](float d) { return 1 - std::pow(std::max(0.0f, 1 - std::max(0.0f, d) * dt()), 1 / dt()); };
    // Drag 1 at a step of 0.02 s should leave 0.98 of the velocity. The damping becomes 1 -
    // 0.98^50, about 0.636, and Bullet's 0.364^0.02 gives 0.98 again. Negative drag counts as 0.
    b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
}

void PhysicsImpl::rebuildBody(BodyRec& b) {
  // Leaving and re-entering the world discards the cached contacts and the broad-phase box that
  // belong to the old shape.
  if (b.inWorld) dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  Object& top = b.rb->object();
  btTransform frame = bodyFrame(top.transform().position(), top.transform().rotation(), b.com);
  // Compound children are placed relative to the centre-of-mass frame: with the frame at x = 5, a
  // collider at x = 7 becomes a child at x = 2.
  btTransform toBody = frame.inverse();
  auto compound = std::make_unique<btCompoundShape>();
  for (ColliderRec* c : b.children) {
    WorldShape ws = c->collider->worldShape();
    compound->addChildShape(toBody * toBt(ws.center, ws.rotation), c->shape.get());
    c->chain = chainOf(c->collider->object(), top);
  }
  // Set before the move below, which frees the old compound while the body would still point to
  // it.
  b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get()) : compound.get());
  b.compound = std::move(compound);
  setMassProps(b);
  // A new centre of mass shifts the Bullet frame even if the transform stands still, so the early
  // return in pushBodyPose must not apply.
  b.posed = false;  // placed again below
  b.shapeDirty = false;
  // The body is still out of the world here, so no box is updated; addRigidBody creates it from
  // the pose set now.
  pushBodyPose(b, false);
  dynamics->addRigidBody(b.body.get(), kAllGroups, kAllGroups);
  b.inWorld = true;
}

void PhysicsImpl::pushBodyPose(BodyRec& b, bool moves) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  Transform& t = rb.object().transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  Rigidbody::Pending& pend = rb.pending;
  bool move = moves && (pend.hasPosition || pend.hasRotation);
  if (move) {
    if (pend.hasPosition) p = pend.position;
    if (pend.hasRotation) q = glm::normalize(pend.rotation);
    // Cleared as it is taken, so a requested move is applied in one step and not repeated.
    pend.hasPosition = pend.hasRotation = false;
  }
  // b.position and b.rotation hold the pose last pushed or written back, so motion made by Bullet
  // itself is not mistaken for a change to the transform.
  if (!move && b.posed && p == b.position && q == b.rotation) return;
  btTransform f = bodyFrame(p, q, b.com);
  body.setWorldTransform(f);
  // Bullet derives a kinematic body's speed from the gap between its interpolation and world
  // transforms. Leaving the first behind turns a move of 0.1 in 0.02 s into speed 5; the other
  // branch sets both, a jump without speed.
  if (move && b.kinematic && b.inWorld) {
    b.moved = true;  // moves through the step: the simulation sees its speed
  } else {
    body.setInterpolationWorldTransform(f);
    // A sleeping body that was moved may have lost its support, so it has to be simulated again.
    if (!b.kinematic) body.activate(true);
  }
  body.updateInertiaTensor();
  if (b.inWorld) dynamics->updateSingleAabb(&body);
  b.position = p;
  b.rotation = q;
  b.posed = true;
}

void PhysicsImpl::pushBodyDynamics(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  Rigidbody::Pending& pend = rb.pending;
  btRigidBody& body = *b.body;
  auto clear = [&] {
    Vec3 z(0);
    pend.force = pend.torque = pend.impulse = pend.torqueImpulse = z;
    pend.angularAcceleration = pend.angularVelocityChange = z;
  };
  // Forces don't act on a kinematic body. They are discarded, so they cannot pile up and fire when
  // it becomes dynamic.
  if (b.kinematic || !b.inWorld) {
    clear();
    return;
  }
  Vec3 g = rb.useGravity ? physics.gravity : Vec3(0);
  // Bullet turns this acceleration into a force with the body's present mass, so it has to come
  // after applyBodyFields.
  body.setGravity(toBt(g));
  bool wake = false;
  // The record holds the value last exchanged with Bullet, so the simulated velocity is
  // overwritten only when the component's field was changed since then.
  if (rb.velocity != b.velocity) {
    body.setLinearVelocity(toBt(rb.velocity) * body.getLinearFactor());
    b.velocity = rb.velocity;
    wake = true;
  }
  if (rb.angularVelocity != b.angularVelocity) {
    body.setAngularVelocity(toBt(rb.angularVelocity) * body.getAngularFactor());
    b.angularVelocity = rb.angularVelocity;
    wake = true;
  }
  Vec3 torque = pend.torque, torqueImpulse = pend.torqueImpulse;
  // Accelerations ignore mass distribution, but Bullet takes torques, so they are multiplied by
  // the inertia: 3 about an axis with inertia 2 becomes torque 6. If the inverse tensor is nearly
  // singular it cannot be inverted, and these inputs are dropped.
  if (pend.angularAcceleration != Vec3(0) || pend.angularVelocityChange != Vec3(0)) {
    btMatrix3x3 inv = body.getInvInertiaTensorWorld();
    if (std::fabs(inv.determinant()) > 1e-20f) {
      btMatrix3x3 inertia = inv.inverse();
      torque += fromBt(inertia * toBt(pend.angularAcceleration));
      torqueImpulse += fromBt(inertia * toBt(pend.angularVelocityChange));
    }
  }
  if (pend.force != Vec3(0)) body.applyCentralForce(toBt(pend.force)), wake = true;
  if (torque != Vec3(0)) body.applyTorque(toBt(torque)), wake = true;
  if (pend.impulse != Vec3(0)) body.applyCentralImpulse(toBt(pend.impulse)), wake = true;
  if (torqueImpulse != Vec3(0)) body.applyTorqueImpulse(toBt(torqueImpulse)), wake = true;
  clear();
  // Bullet does not integrate sleeping bodies, so without this the new velocity or force would
  // have no effect.
  if (wake) body.activate(true);
}

// ---- The step ----

void PhysicsImpl::runWheels() {
  std::vector<WheelCollider*> wheels;
  std::map<BodyRec*, int> grounded;
  // All wheels probe before one simulates, so the grounded count is complete: with three of a
  // body's four wheels on the ground, all four are given 3.
  for (auto& r : colliders)
    if (r->wheel) {
      wheels.push_back(r->wheel);
      if (r->wheel->probe(*this) && r->body) ++grounded[r->body];
    }
  for (WheelCollider* w : wheels) {
    BodyRec* b = w->rec ? w->rec->body : nullptr;
    w->simulate(*this, dt(), b ? grounded[b] : 0);
  }
}

void PhysicsImpl::writeBack() {
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    Transform& t = b->rb->object().transform();
    // A sleeping body has not moved, and a kinematic body without a pending move is led by its
    // transform, so neither is written back.
    if ((!b->kinematic && body.isActive()) || b->moved) {
      const btTransform& f = body.getWorldTransform();
      Quat q = glm::normalize(fromBt(f.getRotation()));
      t.setRotation(q);
      // Reverses bodyFrame: an unrotated frame at (5, 1, 0) with centre (0, 1, 0) puts the object
      // at (5, 0, 0).
      t.setPosition(fromBt(f.getOrigin()) - q * b->com);
    }
    b->moved = false;
    // Read back from the transform rather than from Bullet, so that rounding inside the transform
    // does not look like a move at the next sync.
    b->position = t.position();
    b->rotation = t.rotation();
    // Component and record get the same value, so the next sync sees a difference only if someone
    // sets the field.
    b->rb->velocity = b->velocity = fromBt(body.getLinearVelocity());
    b->rb->angularVelocity = b->angularVelocity = fromBt(body.getAngularVelocity());
  }
}

void PhysicsImpl::step() {
  sync(true);
  runWheels();
  // Saved after the wheels have acted and before the solver changes it, so collision events can
  // report the speed at impact.
  for (auto& b : bodies) b->preStepVelocity = fromBt(b->body->getLinearVelocity());
  // Zero sub-steps make Bullet advance by exactly dt in one go, without an accumulator of its own.
  dynamics->stepSimulation(dt(), 0);
  // Bullet computes its boxes before it moves the bodies, so they are refreshed for ray casts made
  // after the step.
  dynamics->updateAabbs();
  writeBack();
  // Comes after the write-back so that the hooks see the new transforms and velocities.
  contacts();
}

// ---- Contacts ----

namespace {
enum class EventKind { Enter, Stay, Exit, Collide };

// Holds references, not plain pointers, because a hook run for an earlier event may destroy either
// collider.
struct ContactEvent {
  EventKind kind;
  PairKey key;
  Ref<Collider> a, b;
  Collision forA, forB;  // collisions only
};

const char* hookName(EventKind k) {
  switch (k) {
    case EventKind::Enter: return "onTriggerEnter";
    case EventKind::Stay: return "onTriggerStay";
    case EventKind::Exit: return "onTriggerExit";
    case EventKind::Collide: return "onCollisionEnter";
  }
  return "";
}

// Every running behaviour on the collider's object and, when it differs, its body's object.
void deliver(Collider& self, Collider& other, EventKind kind, const Collision* c) {
  // Gathered before the first call because a hook may add or remove components. Each receiver is
  // checked again just before its turn.
  std::vector<Ref<Behaviour>> receivers;
  auto collect = [&](Object& o) {
    for (Component* comp : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp)) receivers.emplace_back(b);
  };
  collect(self.object());
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object()) collect(rb->object());
  World& world = self.world();
  for (auto& r : receivers) {
    Behaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    world.guardedCall(b, hookName(kind), [&] {
      switch (kind) {
        case EventKind::Enter: b->onTriggerEnter(other); break;
        case EventKind::Stay: b->onTriggerStay(other); break;
        case EventKind::Exit: b->onTriggerExit(other); break;
        case EventKind::Collide: b->onCollisionEnter(*c); break;
      }
    });
  }
}

Vec3 velocityOf(const ColliderRec& r) {
  if (!r.body || !r.body->inWorld) return Vec3(0);
  // Bullet works out a kinematic body's velocity during the step, so it is read afterwards. A
  // dynamic body's velocity has already been altered by the impact by then, so the saved one is
  // used.
  return r.body->kinematic ? fromBt(r.body->body->getLinearVelocity()) : r.body->preStepVelocity;
}

// `relative`: the other's velocity minus self's.
Collision collisionWith(const ColliderRec& other, Vec3 relative, const std::vector<ContactPoint>& points, bool flip) {
  Collision c;
  c.collider = other.collider;
  c.object = &other.collider->object();
  c.rigidbody = other.body ? other.body->rb : nullptr;
  c.relativeVelocity = relative;
  c.contacts = points;
  // Points are stored as side a sees them; side b gets the same points with reversed normals.
  if (flip)
    for (auto& p : c.contacts) p.normal = -p.normal;
  return c;
}
}  // namespace

void PhysicsImpl::contacts() {
  struct Found {
    float nearest = FLT_MAX;
    ColliderRec *a = nullptr, *b = nullptr;
    std::vector<ContactPoint> points;  // as a sees them
  };
  std::map<PairKey, Found> found;
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* x = resolve(m->getBody0(), pt.m_index0);
      ColliderRec* y = resolve(m->getBody1(), pt.m_index1);
      if (!x || !y || !interact(*x, *y)) continue;
      Found& f = found[pairKey(x->id, y->id)];
      // Side a is the collider with the lower id, whichever one Bullet lists first, so a pair
      // keeps its sides from step to step.
      bool xFirst = x->id < y->id;
      f.a = xFirst ? x : y;
      f.b = xFirst ? y : x;
      f.nearest = std::min(f.nearest, static_cast<float>(pt.getDistance()));
      // Bullet's normal points from body 1 towards body 0.
      Vec3 n = fromBt(pt.m_normalWorldOnB);
      // The point lies midway between the two surfaces, and the normal is turned so that it points
      // towards side a.
      f.points.push_back({(fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f, xFirst ? n : -n,
                          static_cast<float>(pt.getDistance())});
    }
  }
  std::map<PairKey, Touch> next;
  for (auto& [key, f] : found) {
    bool was = touching.contains(key);
    // Bullet also keeps points whose surfaces are still apart, so a contact point alone does not
    // mean touching; the smallest gap decides.
    if (f.nearest > (was ? kStayDistance : kEnterDistance)) continue;
    next[key] = Touch{f.a->trigger || f.b->trigger, f.a->collider, f.b->collider};
  }
  // A destroyed collider's pairs wait for it to leave, which reports their exits.
  for (auto& [key, t] : touching)
    if (!t.a || !t.b) next[key] = t;
  // Events are collected first and delivered after touching is replaced, because hooks can remove
  // colliders, and endTouches then edits that map.
  std::vector<ContactEvent> events;
  auto begin = [&](const PairKey& key, const Touch& t) {
    // A new trigger pair gets Enter and Stay in the same step. A solid pair gets a single
    // collision event at its start and nothing while it lasts.
    if (t.trigger) {
      events.push_back({EventKind::Enter, key, t.a, t.b, {}, {}});
      events.push_back({EventKind::Stay, key, t.a, t.b, {}, {}});
    } else {
      const Found& f = found[key];
      // If a falls at -5 on y and b rests, a is told +5 and b is told -5.
      Vec3 rel = velocityOf(*f.b) - velocityOf(*f.a);
      events.push_back({EventKind::Collide, key, t.a, t.b, collisionWith(*f.b, rel, f.points, false),
                        collisionWith(*f.a, -rel, f.points, true)});
    }
  };
  auto o = touching.begin();
  auto n = next.begin();
  // Both maps are sorted by key, so one merge pass sorts the pairs: in touching alone means ended,
  // in next alone means begun, in both means continued.
  while (o != touching.end() || n != next.end()) {
    if (n == next.end() || (o != touching.end() && o->first < n->first)) {
      if (o->second.trigger) events.push_back({EventKind::Exit, o->first, o->second.a, o->second.b, {}, {}});
      ++o;
    } else if (o == touching.end() || n->first < o->first) {
      begin(n->first, n->second);
      ++n;
    } else {
      // A collider switched between solid and trigger ends the old kind of touch and begins the
      // new one. A solid touch ends without an event.
      if (o->second.trigger != n->second.trigger) {
        if (o->second.trigger) events.push_back({EventKind::Exit, o->first, o->second.a, o->second.b, {}, {}});
        begin(n->first, n->second);
      } else if (n->second.trigger) {
        events.push_back({EventKind::Stay, n->first, n->second.a, n->second.b, {}, {}});
      }
      ++o;
      ++n;
    }
  }
  touching = std::move(next);
  for (auto& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    // Exit pairs have already left the map, so they are exempt from this test.
    if (e.kind != EventKind::Exit && !touching.contains(e.key)) continue;  // ended by an earlier hook
    deliver(*a, *b, e.kind, &e.forA);
    // The first delivery may have destroyed a collider or ended the pair, so the checks are
    // repeated before side b hears of it.
    if (!e.a.get() || !e.b.get()) continue;
    if (e.kind != EventKind::Exit && !touching.contains(e.key)) continue;
    deliver(*b, *a, e.kind, &e.forB);
  }
}

void PhysicsImpl::endTouches(const Collider& gone) {
  // Pairs are erased in full before a hook runs, since a hook that removes another collider would
  // change the map during the loop.
  std::vector<std::pair<Ref<Collider>, bool>> others;  // the other side, and whether it is side a
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->first.first == gone.id() || it->first.second == gone.id()) {
      bool goneIsA = it->first.first == gone.id();
      if (it->second.trigger) others.emplace_back(goneIsA ? it->second.b : it->second.a, !goneIsA);
      it = touching.erase(it);
    } else {
      ++it;
    }
  }
  // A destroyed collider's own object hears nothing: it goes too, or it lost the collider for good.
  auto& self = const_cast<Collider&>(gone);
  bool selfHears = gone.isAlive();
  // Keeps the order of contacts(): side a hears first. The other collider is looked up again
  // before the last call because its own hook may have destroyed it.
  for (auto& [ref, otherIsA] : others) {
    Collider* other = ref.get();
    if (!other) continue;
    if (selfHears && !otherIsA) deliver(self, *other, EventKind::Exit, nullptr);
    deliver(*other, self, EventKind::Exit, nullptr);
    if (selfHears && otherIsA && ref.get()) deliver(self, *other, EventKind::Exit, nullptr);
  }
}

// ---- Ray casts ----

std::vector<PhysicsImpl::Hit> PhysicsImpl::cast(const Ray& ray, float maxDistance, int layerMask, bool all,
                                                bool triggers, const BodyRec* exclude) {
  // Reads the Bullet world as it stands, so public queries sync first. The negated comparison also
  // turns away a NaN distance.
  if (!(maxDistance > 0) || ray.direction == Vec3(0)) return {};
  btVector3 mn, mx;
  broadphase->getBroadphaseAabb(mn, mx);
  // An unlimited ray ends past everything in the world, so hit distances keep their precision.
  float length = std::min(maxDistance, reachWithin(ray.origin, mn, mx));
  RayCollector cb(*this, layerMask, all, triggers, exclude, ray.origin);
  dynamics->rayTest(toBt(ray.origin), toBt(ray.getPoint(length)), cb);
  // Fractions are shares of the shortened length: 0.25 of a 40-unit ray is a distance of 10.
  for (auto& h : cb.hits) h.distance *= length;
  // Ties are broken by id, so the order of equal hits does not depend on how Bullet walks its
  // tree.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const Hit& x, const Hit& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.rec->id < y.rec->id;
  });
  return std::move(cb.hits);
}

// Expects h.distance to be scaled already; a raw fraction would put the point near the ray's
// origin.
RaycastHit PhysicsImpl::toHit(const Ray& ray, const Hit& h) const {
  RaycastHit out;
  out.distance = h.distance;
  out.point = ray.getPoint(h.distance);
  out.normal = h.normal;
  out.collider = h.rec->collider;
  out.rigidbody = h.rec->body ? h.rec->body->rb : nullptr;
  return out;
}

bool PhysicsImpl::castOne(ColliderRec& r, const Ray& ray, float maxDistance, RaycastHit& hit) {
  sync(false);
  if (!r.shape || !r.collider->isAlive() || !(maxDistance > 0) || ray.direction == Vec3(0)) return false;
  WorldShape ws = r.collider->worldShape();
  if (maths::sqrMagnitude(ws.closestPoint(ray.origin) - ray.origin) < 1e-12f) return false;
  Bounds box = ws.bounds();
  float length = std::min(maxDistance, reachWithin(ray.origin, toBt(box.min()), toBt(box.max())));
  // A temporary object at the collider's current pose is tested alone, so nothing in front blocks
  // the ray, and one child of a compound can be hit by itself.
  btCollisionObject probe;
  probe.setCollisionShape(r.shape.get());
  btTransform at = toBt(ws.center, ws.rotation);
  probe.setWorldTransform(at);
  SingleRay cb;
  btTransform from(btQuaternion::getIdentity(), toBt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), toBt(ray.getPoint(length)));
  btCollisionWorld::rayTestSingle(from, to, &probe, r.shape.get(), at, cb);
  if (!cb.hasHit()) return false;
  hit = toHit(ray,
              Hit{&r, static_cast<float>(cb.m_closestHitFraction) * length, maths::normalizeSafe(fromBt(cb.normal))});
  return true;
}

}  // namespace detail

// ---- The service ----

Physics::Physics(World& world) : impl_(std::make_unique<detail::PhysicsImpl>(world, *this)), world_(world) {
  handler_ = world.addPhaseHandler(Phase::FixedStep, [this] { step(); });
}

// The handler captures this, so it is removed before impl_ is destroyed.
Physics::~Physics() { world_.removePhaseHandler(handler_); }

void Physics::step() { impl_->step(); }

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  impl_->sync(false);
  // Asks for the nearest hit, triggers included.
  auto hits = impl_->cast(ray, maxDistance, layerMask, false, true);
  if (hits.empty()) return false;
  hit = impl_->toHit(ray, hits.front());
  return true;
}

bool Physics::raycast(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit hit;
  return raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask) {
  impl_->sync(false);
  std::vector<RaycastHit> out;
  for (auto& h : impl_->cast(ray, maxDistance, layerMask, true, true)) out.push_back(impl_->toHit(ray, h));
  return out;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  // Stored by id, so it also works for colliders outside the simulation and outlasts disabling;
  // forget() drops the entries.
  auto key = detail::pairKey(a.id(), b.id());
  if (ignore) impl_->ignored.insert(key);
  else impl_->ignored.erase(key);
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.contains(detail::pairKey(a.id(), b.id()));
}

void Physics::ignoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!detail::validLayer(layer1) || !detail::validLayer(layer2)) {
    Log::error("Physics.ignoreLayerCollision: layers are 0 to 31, not " + std::to_string(layer1) + " and " +
               std::to_string(layer2));
    return;
  }
  // Both directions are written so that layersCollide can read a single row: for layers 3 and 5,
  // bit 5 of row 3 and bit 3 of row 5.
  auto set = [&](int a, int b) {
    if (ignore) impl_->layerMasks[a] &= ~(1u << b);
    else impl_->layerMasks[a] |= 1u << b;
  };
  set(layer1, layer2);
  set(layer2, layer1);
}

bool Physics::getIgnoreLayerCollision(int layer1, int layer2) const { return !impl_->layersCollide(layer1, layer2); }

void Physics::add(Collider& c) {
  if (c.rec) return;
  auto rec = std::make_unique<detail::ColliderRec>();
  rec->collider = &c;
  rec->id = c.id();
  rec->wheel = dynamic_cast<WheelCollider*>(&c);
  // The record stays at its heap address while the list around it shifts, so this raw pointer
  // holds until remove().
  c.rec = rec.get();
  auto& list = impl_->colliders;
  // Sorted by id, so colliders are processed in the same order however they were enabled.
  list.insert(std::lower_bound(list.begin(), list.end(), rec->id, [](auto& r, std::uint64_t id) { return r->id < id; }),
              std::move(rec));
  // Nothing enters Bullet yet; the flag makes the next sync check the placement of all colliders
  // again.
  impl_->structureDirty = true;
}

void Physics::remove(Collider& c) {
  detail::ColliderRec* r = c.rec;
  if (!r) return;
  // Must come before the record is erased, because Bullet's object and the body's child list point
  // to it.
  impl_->unplace(*r);
  std::erase_if(impl_->colliders, [r](auto& p) { return p.get() == r; });
  c.rec = nullptr;
  impl_->structureDirty = true;
  // Last because it runs hooks: the record is gone and c.rec is null by then, so a hook may add or
  // remove colliders itself.
  impl_->endTouches(c);
}

void Physics::forget(Collider& c) {
  std::erase_if(impl_->ignored, [id = c.id()](const detail::PairKey& k) { return k.first == id || k.second == id; });
}

void Physics::add(Rigidbody& rb) {
  if (rb.rec) return;
  auto rec = std::make_unique<detail::BodyRec>();
  rec->rb = &rb;
  rec->empty = std::make_unique<btEmptyShape>();
  // No motion state is given, because sync and writeBack exchange poses with the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, rec->empty.get());
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserIndex(detail::kBodyObject);
  rec->body->setUserPointer(rec.get());
  // Without this flag addRigidBody would replace the body's own gravity with the world's zero.
  rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->body->setSleepingThresholds(0.05f, 0.05f);
  rec->kinematic = rb.isKinematic;
  rec->com = rb.centerOfMass;
  rb.rec = rec.get();
  impl_->bodies.push_back(std::move(rec));
  impl_->structureDirty = true;
}

void Physics::remove(Rigidbody& rb) {
  detail::BodyRec* b = rb.rec;
  if (!b) return;
  for (auto& r : impl_->colliders)
    if (r->body == b) {
      // Triggers lose their own object too. Clearing the link and the placed flag lets the next
      // sync attach the collider to whichever body is now nearest; the child list needs no edit,
      // as it goes with the record.
      if (r->own) {
        impl_->dynamics->removeCollisionObject(r->own.get());
        r->own.reset();
      }
      r->body = nullptr;
      r->placed = false;
    }
  // The body leaves the world before its record, which owns the body and its shapes, is freed.
  if (b->inWorld) impl_->dynamics->removeRigidBody(b->body.get());
  std::erase_if(impl_->bodies, [b](auto& p) { return p.get() == b; });
  rb.rec = nullptr;
  impl_->structureDirty = true;
}

}  // namespace engine
