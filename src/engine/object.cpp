/*
 * Implements the object tree and the transforms attached to it. Objects own their children and
 * components through unique pointers, while a transform stores only local values and works out
 * world ones by walking up the parent chain on each query. A destroyed object is marked dead first
 * and may still sit in its owner's list, so lookups and sibling counts test isAlive. Re-parenting
 * goes through the world, which takes the owning pointer out of the old place and puts it in the
 * new one.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---- Transform ----

Transform* Transform::parent() const {
  Object* p = object_->parent();
  return p ? &p->transform() : nullptr;
}

// Flags this transform only; descendants are not flagged, although their world values move with
// it.
void Transform::changed() { hasChanged = true; }

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(Quat q) {
  // Normalizing here keeps rounding errors from building up when rotations are multiplied again
  // and again.
  localRotation_ = glm::normalize(q);
  changed();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

Mat4 Transform::localToWorldMatrix() const {
  // Applied right to left: a point is scaled, then rotated, then moved, and only then taken
  // through the parent's matrix.
  Mat4 local =
      glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  // The stored position is relative to the parent, so the world point goes through the inverse of
  // the parent's full matrix, scale included.
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  Transform* p = parent();
  // Solves parent * local = world for local, the reverse of the product in rotation().
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::transformVector(Vec3 v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
Vec3 Transform::inverseTransformVector(Vec3 v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0)); }

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction to face, so the rotation is left
  // alone.
  if (glm::length(dir) < 1e-12f) return;
  setRotation(maths::lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 euler, Space space) {
  Quat q = maths::fromEuler(euler);
  // Multiplying on the right turns about the object's own axes; multiplying the world rotation on
  // the left turns about the world's axes.
  if (space == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat q = maths::angleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = maths::angleAxis(degrees, axis);
  // Swings the offset from the pivot, then turns the object by the same rotation. A position of
  // (1, 0, 0) turned 180 degrees about y around the origin ends at (-1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

// ---- Object ----

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Children first, then own components, so every Ref reads null before memory goes.
  children_.clear();
  components_.clear();
}

void Object::markDestroyed(EngineKey key) {
  // The world is told before markDead, while isAlive still holds, so a repeated call does not
  // report the object again.
  if (isAlive()) world_->noteDestroyed(key);
  markDead();
}

void Object::setLayerRecursively(int l, bool activeOnly) {
  // An inactive object ends the descent, so children under it keep their layer even if their own
  // flag is on.
  if (activeOnly && !activeSelf_) return;
  layer_ = l;
  for (auto& c : children_) c->setLayerRecursively(l, activeOnly);
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask, so it counts as having an active parent when it belongs to a
  // scene.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
  if (isAlive()) world_->updateActivation(EngineKey(), *this, parentActive && active);
}

void Object::setParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this || !isAlive()) return;
  // Parenting under a descendant would close a loop, and the walks up the parent chain would never
  // end.
  if (parent && parent->isChildOf(this)) {
    Log::error("Cannot parent \"" + name_ + "\" under its own descendant \"" + parent->name() + "\"");
    return;
  }
  // The world pose must be read before detaching, because it depends on the old parent chain.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  const EngineKey key{};
  auto self = world_->detach(key, this);
  if (!self) return;
  world_->adopt(key, std::move(self), parent);
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // World scale is divided by the new parent's, axis by axis: a world scale of 6 under a parent
    // of scale 2 gives a local 3. An axis where the parent's scale is zero takes the world scale
    // unchanged, to avoid dividing by zero.
    Vec3 ps = parent ? parent->transform().lossyScale() : Vec3(1);
    transform_.setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  // Needed when the local pose is kept: no setter ran, yet the world pose may differ under the new
  // parent.
  transform_.hasChanged = true;
}

int Object::childCount() const {
  int n = 0;
  for (auto& c : children_) n += c->isAlive();
  return n;
}

Object* Object::child(int index) const {
  int i = 0;
  for (auto& c : children_)
    if (c->isAlive() && i++ == index) return c.get();
  return nullptr;
}

std::vector<Object*> Object::children() const {
  std::vector<Object*> out;
  for (auto& c : children_)
    if (c->isAlive()) out.push_back(c.get());
  return out;
}

int Object::siblingIndex() const {
  // A root is looked up among its scene's roots. With neither parent nor scene, the object's own
  // children stand in as a list that cannot contain it, so the result is 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots : children_);
  int i = 0;
  for (auto& c : list) {
    if (c.get() == this) return i;
    i += c->isAlive();
  }
  return 0;
}

namespace {
// Moves o so that index live siblings come before it. Moving C to 1 in A, X (destroyed), B, C
// first takes C out, then stops after A, giving A, C, X, B. An index past the end puts it last.
void moveInList(std::vector<std::unique_ptr<Object>>& list, Object* o, int index) {
  auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
  if (it == list.end()) return;
  // The pointer is moved out before the erase, which would otherwise delete the object.
  auto self = std::move(*it);
  list.erase(it);
  // index counts live siblings
  size_t pos = 0;
  int live = 0;
  while (pos < list.size() && live < index) {
    live += list[pos]->isAlive();
    ++pos;
  }
  list.insert(list.begin() + static_cast<long>(pos), std::move(self));
}
}  // namespace

void Object::setSiblingIndex(int index) {
  if (index < 0) index = 0;
  if (parent_) moveInList(parent_->children_, this, index);
  else if (scene_) moveInList(scene_->roots, this, index);
}

// The index only has to exceed the number of siblings; moveInList stops at the end of the list.
void Object::setAsLastSibling() { setSiblingIndex(1 << 30); }

bool Object::isChildOf(const Object* ancestor) const {
  // Starts at the object itself, so an object counts as its own child here.
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::findByName(std::string_view name) {
  // A destroyed object hides its whole subtree from the search.
  if (!isAlive()) return nullptr;
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Object* f = c->findByName(name)) return f;
  return nullptr;
}

Object* Object::findPath(std::string_view path) {
  Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "A//B" and "/A/B" read as "A/B", and an empty path returns this
    // object.
    if (part.empty()) continue;
    Object* next = nullptr;
    // The first live child with the name is taken for good: if it lacks the next part, a later
    // sibling of the same name is not tried.
    for (auto& c : cur->children_)
      if (c->isAlive() && c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return cur;
}

std::string Object::path() const {
  // Up the parent chain without recursion, however deep the hierarchy.
  std::vector<const Object*> chain;
  size_t length = 0;
  for (const Object* o = this; o; o = o->parent_) {
    chain.push_back(o);
    length += o->name_.size() + 1;
  }
  std::string out;
  out.reserve(length);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

Scene* Object::scene() const {
  // scene_ is held by roots only, so the answer comes from the top of the chain.
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

std::vector<Component*> Object::components() const {
  std::vector<Component*> out;
  for (auto& c : components_)
    if (c->isAlive()) out.push_back(c.get());
  return out;
}

Component* Object::addComponent(std::string_view typeName) {
  const TypeInfo* t = world_->registry().find(typeName);
  if (!t || !t->factory) {
    Log::error("Cannot add component \"" + std::string(typeName) + "\" to \"" + name_ + "\": unknown type");
    return nullptr;
  }
  return world_->addComponent(*this, *t);
}

Component* Object::attach(EngineKey, std::unique_ptr<Component> c) {
  components_.push_back(std::move(c));
  return components_.back().get();
}

// Hands ownership to the caller, who must keep the result: dropping it deletes the child. Null
// means it was not found here.
std::unique_ptr<Object> Object::detachChild(EngineKey, Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

std::unique_ptr<Component> Object::detachComponent(EngineKey, Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it == components_.end()) return nullptr;
  auto out = std::move(*it);
  components_.erase(it);
  return out;
}

void Object::adoptChild(EngineKey, std::unique_ptr<Object> child, int index) {
  child->parent_ = this;
  // The child may have been a root, and only roots hold a scene.
  child->scene_ = nullptr;
  // Unlike setSiblingIndex, this index counts destroyed children too; a negative one or one past
  // the end appends.
  if (index < 0 || index >= static_cast<int>(children_.size())) children_.push_back(std::move(child));
  else children_.insert(children_.begin() + index, std::move(child));
}

}  // namespace engine
