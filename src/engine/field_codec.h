#pragma once
// How configured fields are read from scene data and copied by clones, one codec per value type; most
// codecs also write a value back in its scene data form (`write`), which tools use to show a field.
// Scene data forms: plain JSON values; vectors as arrays [x, y, z]; rotations as Euler angles [x, y, z];
// rectangles as {"x","y","width","height"}; references to objects by path ("Root/Child" or
// {"object": "Root/Child"}), to components by path and type ({"object": "Root/Child", "component": "Type"},
// or just the path: the first component of the field's type there), to resources by name ({"resource": "Box/Plain"}).
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/maths.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

using Json = nlohmann::ordered_json;

class Component;
class Object;
class Resource;

// What a codec needs while scene data is read: reference resolution and error reports naming the file and
// the JSON path of the value at fault.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual Object* resolveObject(std::string_view path) = 0;
  virtual std::shared_ptr<Resource> loadResource(std::string_view name) = 0;
  // The first component on `object` that is of the registered type `typeName` (null when none).
  virtual Component* componentByTypeName(Object& object, std::string_view typeName) = 0;
  virtual void error(std::string_view message) = 0;
  void push(std::string segment) { path_.push_back(std::move(segment)); }
  void pop() { path_.pop_back(); }
  std::string jsonPath() const;

 private:
  std::vector<std::string> path_;
};

struct PathScope {
  PathScope(LoadContext& c, std::string segment) : ctx(c) { ctx.push(std::move(segment)); }
  ~PathScope() { ctx.pop(); }
  LoadContext& ctx;
};

// Maps originals to their copies while a hierarchy is cloned, so references inside it point at the copies.
class CloneContext {
 public:
  void add(const void* original, void* copy) { map_[original] = copy; }
  template <class T>
  T* remap(T* p) const {
    auto it = map_.find(static_cast<const void*>(p));
    return it == map_.end() ? p : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const void*, void*> map_;
};

const char* jsonTypeName(const Json& j);

// Whether a JSON number has a float form; a finite double beyond the float range would become an infinity.
bool fitsFloat(const Json& j);

template <class V, class = void>
struct FieldCodec;

// A float as the JSON number with its shortest decimal form (0.2f gives 0.2, not 0.20000000298023224).
Json floatJson(float v);

template <class V>
struct CopyByValue {
  static void copy(const V& src, V& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : CopyByValue<bool> {
  static bool read(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.error(std::string("expected a boolean, found ") + jsonTypeName(j)), false;
    v = j.get<bool>();
    return true;
  }
  static Json write(bool v) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> : CopyByValue<V> {
  static bool read(const Json& j, V& v, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.error(std::string("expected an integer, found ") + jsonTypeName(j)), false;
    if (j.is_number_unsigned()) {
      auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(std::numeric_limits<V>::max()))
        return ctx.error("integer out of range"), false;
      v = static_cast<V>(u);
      return true;
    }
    auto s = j.get<long long>();
    if (s < static_cast<long long>(std::numeric_limits<V>::min()) ||
        (s > 0 && static_cast<unsigned long long>(s) > static_cast<unsigned long long>(std::numeric_limits<V>::max())))
      return ctx.error("integer out of range"), false;
    v = static_cast<V>(s);
    return true;
  }
  static Json write(V v) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : CopyByValue<V> {
  static bool read(const Json& j, V& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.error(std::string("expected a number, found ") + jsonTypeName(j)), false;
    if (std::is_same_v<V, float> && !fitsFloat(j)) return ctx.error("number out of range"), false;
    v = j.get<V>();
    return true;
  }
  static Json write(V v) {
    if constexpr (std::is_same_v<V, float>) return floatJson(v);
    else return v;
  }
};

// Enumerations: their integer value.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> : CopyByValue<V> {
  static bool read(const Json& j, V& v, LoadContext& ctx) {
    std::underlying_type_t<V> u{};
    if (!FieldCodec<decltype(u)>::read(j, u, ctx)) return false;
    v = static_cast<V>(u);
    return true;
  }
  static Json write(V v) { return static_cast<std::underlying_type_t<V>>(v); }
};

template <>
struct FieldCodec<std::string> : CopyByValue<std::string> {
  static bool read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.error(std::string("expected a string, found ") + jsonTypeName(j)), false;
    v = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Json> : CopyByValue<Json> {
  static bool read(const Json& j, Json& v, LoadContext&) {
    v = j;
    return true;
  }
  static Json write(const Json& v) { return v; }
};

bool readFloats(const Json& j, float* out, int n, LoadContext& ctx);
Json writeFloats(const float* v, int n);

template <>
struct FieldCodec<Vec2> : CopyByValue<Vec2> {
  static bool read(const Json& j, Vec2& v, LoadContext& ctx) { return readFloats(j, &v.x, 2, ctx); }
  static Json write(const Vec2& v) { return writeFloats(&v.x, 2); }
};
template <>
struct FieldCodec<Vec3> : CopyByValue<Vec3> {
  static bool read(const Json& j, Vec3& v, LoadContext& ctx) { return readFloats(j, &v.x, 3, ctx); }
  static Json write(const Vec3& v) { return writeFloats(&v.x, 3); }
};
template <>
struct FieldCodec<Vec4> : CopyByValue<Vec4> {
  static bool read(const Json& j, Vec4& v, LoadContext& ctx) { return readFloats(j, &v.x, 4, ctx); }
  static Json write(const Vec4& v) { return writeFloats(&v.x, 4); }
};
template <>
struct FieldCodec<Quat> : CopyByValue<Quat> {
  static bool read(const Json& j, Quat& v, LoadContext& ctx);
  static Json write(const Quat& v);  // Euler angles
};
template <>
struct FieldCodec<Rect> : CopyByValue<Rect> {
  static bool read(const Json& j, Rect& v, LoadContext& ctx);
  static Json write(const Rect& v);
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static bool read(const Json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) return ctx.error(std::string("expected an array, found ") + jsonTypeName(j)), false;
    std::vector<V> out;
    out.reserve(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, "[" + std::to_string(i) + "]");
      V item{};
      ok = FieldCodec<V>::read(j[i], item, ctx) && ok;
      out.push_back(std::move(item));
    }
    v = std::move(out);
    return ok;
  }
  static void copy(const std::vector<V>& src, std::vector<V>& dst, CloneContext& ctx) {
    if constexpr (std::is_base_of_v<CopyByValue<V>, FieldCodec<V>>) {
      dst = src;
    } else {
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) FieldCodec<V>::copy(src[i], dst[i], ctx);
    }
  }
  static Json write(const std::vector<V>& v) requires requires(const V& x) { FieldCodec<V>::write(x); }
  {
    Json out = Json::array();
    for (const V& x : v) out.push_back(FieldCodec<V>::write(x));
    return out;
  }
};

// Object references, by path. Resolved after every object of the file exists.
bool readObjectRef(const Json& j, Object*& out, std::string* componentType, LoadContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
  static bool read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    Object* o = nullptr;
    std::string typeName;
    if (!readObjectRef(j, o, &typeName, ctx)) return false;
    if (!o) {
      v.reset();
      return true;
    }
    if constexpr (std::is_same_v<T, Object>) {
      v = Ref<Object>(o);
      return true;
    } else {
      T* c = nullptr;
      if (!typeName.empty()) {
        c = dynamic_cast<T*>(ctx.componentByTypeName(*o, typeName));
        if (!c) return ctx.error("no component " + typeName + " of the field's type on " + o->name()), false;
      } else {
        c = o->getComponent<T>();
        if (!c) return ctx.error("no component of the field's type on " + o->name()), false;
      }
      v = Ref<T>(c);
      return true;
    }
  }
  static void copy(const Ref<T>& src, Ref<T>& dst, CloneContext& ctx) { dst = Ref<T>(ctx.remap(src.get())); }
  // The path of the object, with the component's type for a component; null when unset or gone.
  static Json write(const Ref<T>& v) {
    T* p = v.get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, Object>) return p->path();
    else return Json{{"object", p->object().path()}, {"component", p->typeName()}};
  }
};

// Resources by name; a missing or wrong-typed resource gives null and an error naming it.
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>>
    : CopyByValue<std::shared_ptr<R>> {
  static bool read(const Json& j, std::shared_ptr<R>& v, LoadContext& ctx) {
    std::string name;
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (j.is_string()) name = j.get<std::string>();
    else if (j.is_object() && j.contains("resource") && j["resource"].is_string())
      name = j["resource"].get<std::string>();
    else return ctx.error("expected a resource name"), false;
    v = std::dynamic_pointer_cast<R>(ctx.loadResource(name));
    if (!v) return ctx.error("resource \"" + name + "\" is missing or of another type"), false;
    return true;
  }
  static Json write(const std::shared_ptr<R>& v) {
    if (!v) return nullptr;
    return Json{{"resource", v->name()}};
  }
};

}  // namespace engine
