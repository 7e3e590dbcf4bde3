#pragma once
// Weak handles. Every object and component carries a small shared life block; a Ref<T> reads as null as
// soon as its target is destroyed (at the destroy call, even when the memory is freed later).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct LifeBlock {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<LifeBlock>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }
  // False from the moment the target was destroyed.
  bool isAlive() const { return alive_; }
  const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }

 protected:
  void markDead() {
    alive_ = false;
    life_->alive = false;
  }

 private:
  bool alive_ = true;  // a copy of the block's flag, read without the indirection
  std::shared_ptr<LifeBlock> life_;
};

template <class T>
class Ref {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->lifeBlock() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // Down-cast; null when the target is missing or of another type.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeBlock> life_;
};

}  // namespace engine
