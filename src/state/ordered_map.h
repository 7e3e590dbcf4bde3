#pragma once
// A map from text keys that enumerates its entries in insertion order, with hashed lookup. The records'
// dictionaries are saved in this order, so it must not change between loads and saves. The index is a
// flat table of entry numbers (open addressing, linear probing), so an entry costs no allocation and no
// second copy of its key.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Key equality compared inline a word at a time: the records compare many short keys.
inline bool sameKey(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  for (; n >= 8; n -= 8, p += 8, q += 8) {
    uint64_t x, y;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, q, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n)
    if (*p++ != *q++) return false;
  return true;
}

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (auto& e : entries) (*this)[e.first] = e.second;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool contains(std::string_view key) const { return indexOf(key) != kNone; }
  // The value of the key, or null.
  const V* find(std::string_view key) const {
    size_t i = indexOf(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  V* find(std::string_view key) {
    size_t i = indexOf(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  // find() for keys asked for in about the map's order: tries the entry at `hint` and the next one before
  // the hashed lookup and leaves `hint` at the entry found, so a walk in order costs a comparison a key.
  V* find(std::string_view key, size_t& hint) {
    for (size_t i = hint; i < hint + 2 && i < entries_.size(); ++i)
      if (sameKey(entries_[i].first, key)) {
        hint = i;
        return &entries_[i].second;
      }
    size_t i = indexOf(key);
    if (i == kNone) return nullptr;
    hint = i;
    return &entries_[i].second;
  }
  // operator[] with a hint as find() takes it.
  V& findOrAdd(std::string_view key, size_t& hint) {
    for (size_t i = hint; i < hint + 2 && i < entries_.size(); ++i)
      if (sameKey(entries_[i].first, key)) {
        hint = i;
        return entries_[i].second;
      }
    hint = add(key, hash(key));
    return entries_[hint].second;
  }
  // The value of the key, or `fallback` when absent.
  V get(std::string_view key, V fallback = V{}) const {
    const V* v = find(key);
    return v ? *v : fallback;
  }
  // The value of the key, appended with a default value when absent.
  V& operator[](std::string_view key) { return entries_[add(key, hash(key))].second; }
  // False (and no change) when the key is already there.
  bool tryAdd(std::string key, V value) {
    size_t h = hash(key);
    size_t s = slotOf(key, h);
    if (s != kNone && slots_[s] != 0) return false;
    if (s == kNone || 2 * (entries_.size() + 1) > slots_.size()) {
      reindex(tableSize(entries_.size() + 1));
      s = slotOf(key, h);
    }
    entries_.emplace_back(std::move(key), std::move(value));
    slots_[s] = static_cast<uint32_t>(entries_.size());
    return true;
  }
  bool erase(std::string_view key) {
    size_t i = indexOf(key);
    if (i == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    reindex(slots_.size());
    return true;
  }
  void clear() {
    entries_.clear();
    slots_.clear();
  }
  void reserve(size_t n) {
    entries_.reserve(n);
    if (2 * n > slots_.size()) reindex(tableSize(n));
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  static constexpr size_t kNone = SIZE_MAX;
  static size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  // A power of two at least twice `n`, so that probes stay short.
  static size_t tableSize(size_t n) {
    size_t size = 16;
    while (size < 2 * n) size *= 2;
    return size;
  }
  // The slot holding the key, or the free slot where it would go; kNone without a table.
  size_t slotOf(std::string_view key, size_t h) const {
    if (slots_.empty()) return kNone;
    size_t mask = slots_.size() - 1;
    size_t s = h & mask;
    for (; slots_[s] != 0; s = (s + 1) & mask)
      if (sameKey(entries_[slots_[s] - 1].first, key)) break;
    return s;
  }
  size_t indexOf(std::string_view key) const {
    size_t s = slotOf(key, hash(key));
    return s == kNone || slots_[s] == 0 ? kNone : slots_[s] - 1;
  }
  // The entry of the key, appended with a default value when absent.
  size_t add(std::string_view key, size_t h) {
    size_t s = slotOf(key, h);
    if (s != kNone && slots_[s] != 0) return slots_[s] - 1;
    if (s == kNone || 2 * (entries_.size() + 1) > slots_.size()) {
      reindex(tableSize(entries_.size() + 1));
      s = slotOf(key, h);
    }
    entries_.emplace_back(std::string(key), V{});
    slots_[s] = static_cast<uint32_t>(entries_.size());
    return entries_.size() - 1;
  }
  void place(size_t i) {
    size_t mask = slots_.size() - 1;
    size_t s = hash(entries_[i].first) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<uint32_t>(i + 1);
  }
  void reindex(size_t size) {
    slots_.assign(size, 0);
    for (size_t i = 0; i < entries_.size(); ++i) place(i);
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry number + 1 per used slot, 0 for a free one
};

}  // namespace game
