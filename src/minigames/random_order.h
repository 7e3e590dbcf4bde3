#pragma once
// Orders a list by a random key drawn for each element: every order is equally likely.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace game {

template <class T>
void orderByRandomKeys(std::vector<T>& items, engine::Random& random) {
  std::vector<std::pair<double, T>> keyed;
  keyed.reserve(items.size());
  for (T& item : items) keyed.emplace_back(random.nextDouble(), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  items.clear();
  for (auto& [key, item] : keyed) items.push_back(std::move(item));
}

}  // namespace game
