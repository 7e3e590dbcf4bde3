#pragma once
// A map from text keys that enumerates its entries in insertion order, with hashed lookup. The records'
// dictionaries are saved in this order, so it must not change between loads and saves.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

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

  bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  // The value of the key, or null.
  const V* find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  // The value of the key, or `fallback` when absent.
  V get(std::string_view key, V fallback = V{}) const {
    const V* v = find(key);
    return v ? *v : fallback;
  }
  // The value of the key, appended with a default value when absent.
  V& operator[](std::string_view key) {
    if (V* v = find(key)) return *v;
    return append(std::string(key), V{});
  }
  // False (and no change) when the key is already there.
  bool tryAdd(std::string key, V value) {
    if (contains(key)) return false;
    append(std::move(key), std::move(value));
    return true;
  }
  bool erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    reindex();
    return true;
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  V& append(std::string key, V value) {
    entries_.emplace_back(std::move(key), std::move(value));
    index_.emplace(entries_.back().first, entries_.size() - 1);
    return entries_.back().second;
  }
  void reindex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

}  // namespace game
