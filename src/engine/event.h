#pragma once
// Multicast events: handlers are called in order of addition; removing takes out the last matching entry;
// a raise calls the handlers present when it began (one removed meanwhile is skipped, one added waits).
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; the id removes it again.
  int add(Handler h) {
    entries_.push_back(std::make_shared<Entry>(Entry{nextId_, nullptr, {}, std::move(h)}));
    return nextId_++;
  }
  // Adds a member function of an object; remove(object, method) takes it out again.
  template <class T>
  void add(T* object, void (T::*method)(Args...)) {
    auto e = std::make_shared<Entry>(
        Entry{nextId_++, object, keyOf(method), [object, method](Args... a) { (object->*method)(a...); }});
    entries_.push_back(std::move(e));
  }
  void remove(int id) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if ((*it)->id == id) return erase(it);
  }
  template <class T>
  void remove(T* object, void (T::*method)(Args...)) {
    auto key = keyOf(method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if ((*it)->object == object && (*it)->method == key) return erase(it);
  }
  void raise(Args... args) {
    auto present = entries_;
    for (auto& e : present)
      if (!e->removed) e->fn(args...);
  }
  int count() const { return static_cast<int>(entries_.size()); }
  void clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

 private:
  struct Entry {
    int id;
    const void* object;
    std::vector<unsigned char> method;
    Handler fn;
    bool removed = false;
  };
  template <class M>
  static std::vector<unsigned char> keyOf(M m) {
    std::vector<unsigned char> k(sizeof(M));
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
  }
  template <class It>
  void erase(It rit) {
    (*rit)->removed = true;
    entries_.erase(std::next(rit).base());
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine
