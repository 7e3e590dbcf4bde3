#pragma once
// Objects: name, tag, layer, active flags, a transform, children in order and components in order.
// Objects are owned by their parent, root objects by their scene; everyone else holds a Ref<Object>.
// A destroyed object reads as missing at once and is skipped by every lookup.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine_key.h"
#include "engine/maths.h"
#include "engine/ref.h"

namespace engine {

class Component;
class Object;
class Scene;
class World;

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent. World values are computed on demand.
class Transform {
 public:
  explicit Transform(Object& owner) : object_(&owner) {}
  Object& object() const { return *object_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  // Local Euler angles in degrees, each read in [0, 360).
  Vec3 localEulerAngles() const { return maths::toEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(maths::fromEuler(e)); }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return maths::toEuler(rotation()); }
  void setEulerAngles(Vec3 e) { setRotation(maths::fromEuler(e)); }
  // World scale per axis: the product of the local scales along the parent chain, ignoring rotations.
  Vec3 lossyScale() const;

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
  Vec3 transformVector(Vec3 v) const;
  Vec3 inverseTransformVector(Vec3 v) const;

  // Turns so that forward points at the target, with up as close to worldUp as possible.
  void lookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});
  // Rotates by Euler angles in degrees, in its own space or in world space.
  void rotate(Vec3 euler, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  // Rotates about a world point and world axis, moving the position with it.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);

  // Set by every change of this transform; readers clear it.
  bool hasChanged = false;

 private:
  void changed();
  Object* object_;
  Vec3 localPosition_{0};
  Quat localRotation_ = maths::identity();
  Vec3 localScale_{1};
};

class Object final : public Lifetime {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }
  // Sets the layer of this object and its descendants (only the active ones when asked).
  void setLayerRecursively(int l, bool activeOnly = false);

  // The object's own flag, and whether it and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy. Children in order; destroyed children are skipped.
  Object* parent() const { return parent_; }
  // Re-parents under `parent` (null: a root of the active scene), keeping the world pose or the local one.
  void setParent(Object* parent, bool keepWorldPose = true);
  int childCount() const;
  Object* child(int index) const;
  std::vector<Object*> children() const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  bool isChildOf(const Object* ancestor) const;
  Object* root();
  // The object itself, then depth-first preorder in child order, inactive objects included.
  Object* findByName(std::string_view name);
  // A "/"-separated path of child names below this object.
  Object* findPath(std::string_view path);
  // "Root/Child/Name" from the top of the hierarchy.
  std::string path() const;
  Scene* scene() const;

  // Components in order; destroyed components are skipped.
  std::vector<Component*> components() const;
  template <class T>
  T* addComponent();
  // Adds a component of a registered type by name; null (and an error line) for an unknown name.
  Component* addComponent(std::string_view typeName);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // The object's own components first, then each child's subtree depth-first in child order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // The object, then each ancestor.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInParent(bool includeInactive = false) const;

  // The engine's own operations (see engine/engine_key.h).
  // Every component and child, destroyed ones included, as owned.
  const std::vector<std::unique_ptr<Component>>& ownedComponents(EngineKey) const { return components_; }
  const std::vector<std::unique_ptr<Object>>& ownedChildren(EngineKey) const { return children_; }
  Component* attach(EngineKey, std::unique_ptr<Component> c);
  std::unique_ptr<Object> detachChild(EngineKey, Object* child);
  std::unique_ptr<Component> detachComponent(EngineKey, Component* c);
  void adoptChild(EngineKey, std::unique_ptr<Object> child, int index = -1);
  void markDestroyed(EngineKey);
  void setSceneOfRoot(EngineKey, Scene* s) { scene_ = s; }
  void setActiveInHierarchyFlag(EngineKey, bool v) { activeInHierarchy_ = v; }
  void setActiveSelfFlag(EngineKey, bool v) { activeSelf_ = v; }

 private:
  template <class T, class F>
  void forEachInChildren(bool includeInactive, F&& f) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;  // roots only
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
