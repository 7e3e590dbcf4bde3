#pragma once
// The argument of a message by name: no value, or one value of any type.
// Pointers to components and objects (and Refs to them) are kept as such, so a receiver whose parameter is a
// base or derived class pointer gets it through dynamic_cast: an argument of a derived type matches.
// Records derived from MessagePayload and passed by reference match a receiver taking any of their bases.
// Text (a literal, a char pointer, a string view) is kept as a std::string.
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ref.h"

namespace engine {

class Component;
class Object;

// Base of polymorphic message records (passed as const references).
class MessagePayload {
 public:
  virtual ~MessagePayload() = default;
};

template <class T>
inline constexpr bool isRef = false;
template <class T>
inline constexpr bool isRef<Ref<T>> = true;

class MessageArg {
 public:
  MessageArg() = default;
  MessageArg(std::nullptr_t) {}
  template <class T>
  requires(!std::is_same_v<std::decay_t<T>, MessageArg> && std::is_copy_constructible_v<std::decay_t<T>>)
      MessageArg(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<D>>>) {
      setComponent(const_cast<Component*>(static_cast<const Component*>(v)));
    } else if constexpr (std::is_pointer_v<D> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<D>>, Object>) {
      setObject(const_cast<Object*>(v));
    } else if constexpr (isRef<D>) {
      using E = typename D::element_type;
      if constexpr (std::is_same_v<E, Object>) setObject(v.get());
      else setComponent(static_cast<Component*>(v.get()));
    } else if constexpr (std::is_base_of_v<MessagePayload, D>) {
      payload_ = &v;
      kind_ = Kind::Payload;
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                         std::is_same_v<D, std::string_view>) {
      // Text travels as a std::string, whatever form the sender wrote it in; a null pointer is no argument.
      const D text = v;  // a literal decays here, so the null test below is on a pointer
      if constexpr (std::is_pointer_v<D>) {
        if (text == nullptr) return;
      }
      value_ = std::string(text);
      kind_ = Kind::Value;
    } else {
      value_ = std::forward<T>(v);
      kind_ = Kind::Value;
    }
  }

  bool empty() const { return kind_ == Kind::None; }

  enum class Kind { None, Value, Component, Object, Payload };
  Kind kind() const { return kind_; }
  const std::any& value() const { return value_; }
  Component* component() const { return kind_ == Kind::Component ? static_cast<Component*>(ptr_) : nullptr; }
  Object* object() const { return kind_ == Kind::Object ? static_cast<Object*>(ptr_) : nullptr; }
  const MessagePayload* payload() const { return payload_; }

 private:
  void setComponent(Component* c) {
    if (c) {
      ptr_ = c;
      kind_ = Kind::Component;
    }
  }
  void setObject(Object* o) {
    if (o) {
      ptr_ = o;
      kind_ = Kind::Object;
    }
  }
  Kind kind_ = Kind::None;
  std::any value_;
  void* ptr_ = nullptr;  // Component* or Object*
  const MessagePayload* payload_ = nullptr;
};

}  // namespace engine
