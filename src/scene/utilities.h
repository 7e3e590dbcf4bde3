#pragma once
// Small shared building blocks without game logic: ground-plane rectangles of box colliders and their overlap
// test, depth-first component searches, a lazy pairwise combination of two sequences, a reorderable list
// component, a descending comparer, a component's rectangle transform, the base of the generator tools and the
// load of a required resource.
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {
class BoxCollider;
class RectTransform;
}  // namespace engine

namespace game {

std::string readableTypeName(const std::type_info& type);

// Reports a resource that `user` cannot do its work without and did not find: one error line naming the
// resource, what it should be (`kind`: "texture", "object template"), the component and its object.
void reportMissingResource(const engine::Component& user, std::string_view name, std::string_view kind);

// The resource `name` of type T that `user` needs to work; a missing or wrong-typed one is reported as above
// and gives none. (Optional resources are loaded directly: their absence is silent.)
template <class T>
std::shared_ptr<T> requiredResource(const engine::Component& user, std::string_view name, std::string_view kind) {
  std::shared_ptr<T> found = user.world().resources().load<T>(name);
  if (!found) reportMissingResource(user, name, kind);
  return found;
}

namespace Utilities {

// An oriented rectangle on the ground plane: a corner and two edge vectors.
struct RotableRect {
  engine::Vec2 e1{0}, e2{0}, origin{0};
  RotableRect() = default;
  // From three corners; p2 is the one shared by both edges.
  RotableRect(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3) : e1(p1 - p2), e2(p3 - p2), origin(p2) {}
  // origin, origin + e1, origin + e2, origin + e1 + e2.
  std::vector<engine::Vec2> corners() const { return {origin, origin + e1, origin + e2, origin + e1 + e2}; }
};

class Utilities {
 public:
  // The collider's footprint on the ground: origin at the local corner (-x, +y, +z), e1 along local +x,
  // e2 along local -z, all projected on (x, z).
  static RotableRect flat(const engine::BoxCollider& collider);
  // Separating-axis test over a.e1, a.e2, b.e1, b.e2; touching counts as overlapping.
  static bool intersectingRects(const RotableRect& a, const RotableRect& b);
  static engine::Vec2 removeY(engine::Vec3 v) { return {v.x, v.z}; }

  // Every T on the object and its descendants, inactive ones included, depth-first in child order.
  template <class T>
  static std::vector<T*> getChildren(const engine::Object* o) {
    return o ? o->getComponentsInChildren<T>(true) : std::vector<T*>{};
  }
  template <class T>
  static std::vector<T*> getChildren(const engine::Component* c) {
    return c ? getChildren<T>(&c->object()) : std::vector<T*>{};
  }
  template <class T>
  static T* getChild(const engine::Object* o) {
    return o ? o->getComponentInChildren<T>(true) : nullptr;
  }
  template <class T>
  static T* getChild(const engine::Component* c) {
    return c ? getChild<T>(&c->object()) : nullptr;
  }
};

}  // namespace Utilities

namespace LinqExtra {

// The lazy pairwise combination of two sequences: func(a, b) for the elements taken in order, ending with the
// shorter one. A missing sequence is reported (std::invalid_argument naming it) only when an enumeration
// begins; each enumeration has its own pair of iterators.
template <class A, class B, class F>
class Zipped {
  using IA = decltype(std::begin(std::declval<const A&>()));
  using IB = decltype(std::begin(std::declval<const B&>()));

 public:
  Zipped(const A* a, const B* b, F f) : a_(a), b_(b), f_(std::move(f)) {}

  struct sentinel {};
  class iterator {
   public:
    using value_type =
        std::decay_t<std::invoke_result_t<const F&, decltype(*std::declval<IA>()), decltype(*std::declval<IB>())>>;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(IA a, IA ea, IB b, IB eb, const F* f) : a_(a), ea_(ea), b_(b), eb_(eb), f_(f) {}
    value_type operator*() const { return (*f_)(*a_, *b_); }
    iterator& operator++() {
      ++a_;
      ++b_;
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& i, sentinel) { return i.a_ == i.ea_ || i.b_ == i.eb_; }

   private:
    IA a_{}, ea_{};
    IB b_{}, eb_{};
    const F* f_ = nullptr;
  };

  iterator begin() const {
    if (!a_) throw std::invalid_argument("seqA");
    if (!b_) throw std::invalid_argument("seqB");
    return iterator(std::begin(*a_), std::end(*a_), std::begin(*b_), std::end(*b_), &f_);
  }
  sentinel end() const { return {}; }

 private:
  const A* a_;
  const B* b_;
  F f_;
};

// Sequences are passed by address (none: missing) and must outlive the result.
template <class A, class B, class F>
Zipped<A, B, F> Zip(const A* seqA, const B* seqB, F func) {
  return Zipped<A, B, F>(seqA, seqB, std::move(func));
}

}  // namespace LinqExtra

// A list component that the scene editor can reorder; every list operation goes to `list`.
template <class T>
class ReorderableList : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<ReorderableList>& b) { b.field("realList", &ReorderableList::realList); }
  std::vector<T> realList;

  virtual std::vector<T>& list() { return realList; }
  virtual void setList(std::vector<T> l) { realList = std::move(l); }

  virtual std::string ToString() {
    return "ReorderableList (" + readableTypeName(typeid(T)) + ", " + std::to_string(list().size()) + ")";
  }
  T& operator[](std::size_t i) { return list().at(i); }
  int indexOf(const T& v) {
    auto& l = list();
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i] == v) return static_cast<int>(i);
    return -1;
  }
  void insert(std::size_t i, T v) { list().insert(list().begin() + static_cast<std::ptrdiff_t>(i), std::move(v)); }
  void removeAt(std::size_t i) { list().erase(list().begin() + static_cast<std::ptrdiff_t>(i)); }
  std::size_t count() { return list().size(); }
  bool isReadOnly() const { return false; }
  void add(T v) { list().push_back(std::move(v)); }
  void clear() { list().clear(); }
  bool contains(const T& v) { return indexOf(v) >= 0; }
  void copyTo(std::vector<T>& array, std::size_t at) {
    if (array.size() < at + list().size()) throw std::out_of_range("ReorderableList.copyTo: the array is too short");
    std::copy(list().begin(), list().end(), array.begin() + static_cast<std::ptrdiff_t>(at));
  }
  bool remove(const T& v) {
    int i = indexOf(v);
    if (i < 0) return false;
    removeAt(static_cast<std::size_t>(i));
    return true;
  }
  auto begin() { return list().begin(); }
  auto end() { return list().end(); }
};

// Descending order: the negated natural comparison.
template <class T>
struct ReverseComparer {
  int Compare(const T& x, const T& y) const {
    auto c = x <=> y;
    return c < 0 ? 1 : (c > 0 ? -1 : 0);
  }
  // As a strict ordering for the standard sorts.
  bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }
};

namespace ComponentExtensions {
// The component's interface rectangle transform, or none.
engine::RectTransform* rectTransform(const engine::Component* component);
}  // namespace ComponentExtensions

// The base of the editor-time generator tools; every operation has a neutral default.
class Generator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Generator>&) {}
  virtual std::string templatePath(std::string path) { return path; }
  virtual std::string templateName(std::string name) { return name; }
  virtual engine::Object* generateTemplateObject(Generator* obj) { return nullptr; }
  virtual bool executeInFrame(bool isPlaying) { return false; }
  virtual bool changeMode(bool playMode) { return false; }
};

}  // namespace game
