#pragma once
// The type registry. Each class registers once, explicitly, from its folder's registration function:
// its name, a factory, its configured fields (scene data sets them; clones copy them) and its named methods
// (messages, scene events, delayed calls and routines started by name). Its base is the class's own
// `using Base = Parent;`, declared in its body; abstract bases register too. Registration order is free: a
// class's entry keeps what it describes itself apart from what it inherits, and its resolved tables (the
// base's resolved ones, then its own overriding) are rebuilt whenever its base registers, down the types
// below it. A class whose base never registers is reported by check(), which every new world calls.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/message.h"

namespace engine {

class Registry;
class World;

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, LoadContext&)> read;
  std::function<void(Component& dst, const Component& src, CloneContext&)> copy;
  // The field's current value in its scene data form; null when its type has no written form.
  std::function<std::optional<Json>(const Component&)> write;
};

// A value in its scene data form through its codec; enumerations read by name write their number.
template <class V>
std::optional<Json> writeFieldValue(const V& v) {
  if constexpr (requires { FieldCodec<V>::write(v); }) return FieldCodec<V>::write(v);
  else if constexpr (std::is_enum_v<V>) return Json(static_cast<std::underlying_type_t<V>>(v));
  else return std::nullopt;
}

// A method taking no argument or one. call() returns false on an argument type mismatch.
struct MethodInfo {
  std::string name;
  int id = -1;
  std::function<bool(Component&, const MessageArg&)> call;
};

struct RoutineMethodInfo {
  std::string name;
  std::function<bool(Component&, const MessageArg&, Routine&)> call;
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;  // null for the root and while the base is not registered
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);              // the class's `Base`; void for the root
  std::function<std::unique_ptr<Component>()> factory;  // null for abstract classes
  // Whether a component is an instance of this class (a dynamic_cast), whatever its registered type.
  bool (*isInstance)(const Component&) = nullptr;
  uint8_t hookMask = 0;
  // Resolved: the base's, then this class's own (an own entry of the same name takes the base's place).
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, RoutineMethodInfo> routines;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(int id) const {
    return id >= 0 && id < static_cast<int>(methodsById.size()) ? methodsById[id] : nullptr;
  }
  const MethodInfo* method(std::string_view n) const;
  const RoutineMethodInfo* routine(std::string_view n) const;
  bool isA(const TypeInfo* other) const;

  std::vector<const MethodInfo*> methodsById;  // resolved, by method id

  // What the class's describe lists itself, in order.
  std::vector<FieldInfo> ownFields;
  std::vector<std::unique_ptr<MethodInfo>> ownMethods;
  std::vector<RoutineMethodInfo> ownRoutines;
};

namespace detail {
template <class To, class From>
std::optional<To> numberAs(From v) {
  if constexpr (std::is_floating_point_v<To>) {
    return static_cast<To>(v);
  } else if constexpr (std::is_floating_point_v<From>) {
    // Only a whole value the receiver's type can hold.
    if (!std::isfinite(v) || std::trunc(v) != v) return std::nullopt;
    const From limit = std::ldexp(From(1), std::numeric_limits<To>::digits);  // max + 1, exact
    if (v >= limit || v < (std::is_signed_v<To> ? -limit : From(0))) return std::nullopt;
    return static_cast<To>(v);
  } else {
    if (!std::in_range<To>(v)) return std::nullopt;
    return static_cast<To>(v);
  }
}
template <class... N>
struct NumberTypes {
  template <class D>
  static constexpr bool has = (std::is_same_v<D, N> || ...);
  template <class To>
  static std::optional<To> convert(const std::any& a) {
    std::optional<To> out;
    (void)((std::any_cast<N>(&a) ? (out = numberAs<To>(*std::any_cast<N>(&a)), true) : false) || ...);
    return out;
  }
};
using MessageNumbers = NumberTypes<int, long, long long, unsigned, unsigned long, unsigned long long, short,
                                   unsigned short, signed char, unsigned char, float, double, long double>;
}  // namespace detail

// A number sent as another number type (1 or 0.3 to a float, 2.0 to an int); nothing when the value does not
// fit the receiver's type (a fraction, out of range). Bools and characters are not numbers here.
template <class D>
inline constexpr bool isMessageNumber = detail::MessageNumbers::has<D>;
template <class D>
std::optional<D> convertNumber(const std::any& a) {
  return detail::MessageNumbers::convert<D>(a);
}

// Converts a message argument to a receiver's parameter type.
template <class P>
bool callWithArg(const MessageArg& a, const std::function<void(P)>& f) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<D>>>) {
    if (a.empty()) return f(nullptr), true;
    auto* c = dynamic_cast<D>(a.component());
    if (!c) return false;
    return f(c), true;
  } else if constexpr (std::is_same_v<D, Object*> || std::is_same_v<D, const Object*>) {
    if (a.empty()) return f(nullptr), true;
    if (a.object()) return f(a.object()), true;
    if (a.component()) return f(&a.component()->object()), true;  // a component stands for its object
    return false;
  } else if constexpr (std::is_same_v<D, Transform*>) {
    if (a.empty()) return f(nullptr), true;
    if (a.object()) return f(&a.object()->transform()), true;
    if (a.component()) return f(&a.component()->transform()), true;
    if (auto* t = std::any_cast<Transform*>(&a.value())) return f(*t), true;
    return false;
  } else if constexpr (std::is_base_of_v<MessagePayload, D>) {
    static_assert(std::is_reference_v<P>, "message records are received by reference");
    if (a.empty()) {  // no record: the receiver gets a default one
      if constexpr (std::is_default_constructible_v<D>) {
        D none{};
        return f(none), true;
      } else {
        return false;
      }
    }
    if (a.kind() != MessageArg::Kind::Payload) return false;
    auto* p = dynamic_cast<const D*>(a.payload());
    if (!p) return false;
    return f(*const_cast<D*>(p)), true;
  } else {
    if (a.empty()) {
      if constexpr (std::is_default_constructible_v<D>) return f(D{}), true;
      else return false;
    }
    if (auto* v = std::any_cast<D>(&a.value())) return f(*v), true;
    if constexpr (isMessageNumber<D>) {
      if (auto n = convertNumber<D>(a.value())) return f(*n), true;
    }
    return false;
  }
}

namespace detail {
void setField(TypeInfo& t, FieldInfo f);
void setMethod(Registry& r, TypeInfo& t, const std::string& name,
               std::function<bool(Component&, const MessageArg&)> call);
void setRoutine(TypeInfo& t, const std::string& name,
                std::function<bool(Component&, const MessageArg&, Routine&)> call);
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(Registry& r, TypeInfo& t) : registry_(r), type_(t) {}

  template <class V, class C>
  TypeBuilder& field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      return FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, CloneContext& ctx) {
      FieldCodec<V>::copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
    };
    f.write = [member](const Component& c) { return writeFieldValue(static_cast<const T&>(c).*member); };
    setField(std::move(f));
    return *this;
  }

  // A named method with no argument or one.
  template <class C>
  TypeBuilder& method(std::string name, void (C::*fn)()) {
    return addMethod(name, [fn](Component& c, const MessageArg&) {
      (static_cast<T&>(c).*fn)();
      return true;
    });
  }
  template <class C, class P>
  TypeBuilder& method(std::string name, void (C::*fn)(P)) {
    return addMethod(name, [fn](Component& c, const MessageArg& a) {
      std::function<void(P)> call = [&](P p) { (static_cast<T&>(c).*fn)(std::forward<P>(p)); };
      return callWithArg<P>(a, call);
    });
  }
  // A named routine method (started by name), with no argument or one.
  template <class C>
  TypeBuilder& routine(std::string name, Routine (C::*fn)()) {
    return addRoutine(name, [fn](Component& c, const MessageArg&, Routine& out) {
      out = (static_cast<T&>(c).*fn)();
      return true;
    });
  }
  template <class C, class P>
  TypeBuilder& routine(std::string name, Routine (C::*fn)(P)) {
    return addRoutine(name, [fn](Component& c, const MessageArg& a, Routine& out) {
      std::function<void(P)> call = [&](P p) { out = (static_cast<T&>(c).*fn)(std::forward<P>(p)); };
      return callWithArg<P>(a, call);
    });
  }

  TypeInfo& info() { return type_; }

 private:
  void setField(FieldInfo f) { detail::setField(type_, std::move(f)); }
  TypeBuilder& addMethod(const std::string& name, std::function<bool(Component&, const MessageArg&)> call) {
    detail::setMethod(registry_, type_, name, std::move(call));
    return *this;
  }
  TypeBuilder& addRoutine(const std::string& name, std::function<bool(Component&, const MessageArg&, Routine&)> call) {
    detail::setRoutine(type_, name, std::move(call));
    return *this;
  }
  Registry& registry_;
  TypeInfo& type_;
};

class Registry {
 public:
  Registry();
  // Registers T under `name`, below its `T::Base`. Calls T::describe(TypeBuilder<T>&) if any.
  template <class T>
  TypeInfo& add(std::string name);
  // Reports each class whose base is not registered, with how to mend it; once per class. False if any.
  bool check();

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  // The id of a method name, or -1 when no registered class has a method of that name.
  int methodId(std::string_view name) const;
  int internMethod(const std::string& name);
  // Set-up a module needs in every world made with this registry (data kinds, frame passes); each world runs
  // them, in order of addition, at the end of its construction.
  void addWorldSetup(std::function<void(World&)> setup) { worldSetups_.push_back(std::move(setup)); }
  const std::vector<std::function<void(World&)>>& worldSetups() const { return worldSetups_; }
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

 private:
  TypeInfo& addType(std::string name, std::type_index t, std::type_index base);
  // Links a newly described type to its base and the types waiting for it, and resolves them all.
  void link(TypeInfo& t);
  std::vector<const TypeInfo*> reported_;  // the types check() has reported
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::function<void(World&)>> worldSetups_;
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> methodIds_;
  // A small cache from the address of a name (usually a literal) to its id; verified by content.
  struct CacheEntry {
    const char* ptr = nullptr;
    std::string name;
    int id = -1;
  };
  mutable CacheEntry cache_[256];
};

template <class T>
TypeInfo& Registry::add(std::string name) {
  using B = typename T::Base;
  static_assert(std::is_base_of_v<Component, B> && std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                "T::Base must name T's direct base, a component: declare `using Base = Parent;` in T");
  TypeInfo& t = addType(std::move(name), typeid(T), typeid(B));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    t.factory = [] { return std::unique_ptr<Component>(new T()); };
  t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  t.hookMask = hookMaskOf<T>();
  if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
    TypeBuilder<T> b(*this, t);
    T::describe(b);
  }
  link(t);
  return t;
}

}  // namespace engine
