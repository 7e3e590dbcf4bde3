// The records' insertion-ordered map against a plain list of entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "state/ordered_map.h"

namespace statetest {
namespace {

// Any sequence of additions, lookups (with and without hints), removals and copies, through the growth of
// the table: the same answers as the list and the entries in the list's order.
TEST(OrderedMap, behavesAsAListOfEntriesInInsertionOrder) {
  using Model = std::vector<std::pair<std::string, int>>;
  engine::Random random(11);
  game::OrderedMap<int> map;
  Model model;
  auto entry = [&](const std::string& k) {
    return std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == k; });
  };
  size_t hint = 0;
  for (int step = 0; step < 20000; ++step) {
    // Ten thousand steps over a range of 400 keys push the table through its growth; the second
    // half uses 40, so the same few keys are added and erased again and again while the entries
    // left from the first half stay in place.
    std::string k = "key_" + std::to_string(random.next(step < 10000 ? 400 : 40));
    auto it = entry(k);
    bool present = it != model.end();
    switch (random.next(7)) {
      case 0:
        map[k] = step;
        // Overwriting a present key changes its value in place; it must not move to the end of the
        // order.
        if (present) it->second = step;
        else model.emplace_back(k, step);
        break;
      case 1:
        ASSERT_EQ(map.tryAdd(k, step), !present);
        if (!present) model.emplace_back(k, step);
        break;
      case 2:
        ASSERT_EQ(map.erase(k), present);
        if (present) model.erase(it);
        break;
      case 3: {
        const int* v = map.find(k);
        ASSERT_EQ(v != nullptr, present);
        if (v) ASSERT_EQ(*v, it->second);
        ASSERT_EQ(map.get(k, -1), present ? it->second : -1);
        break;
      }
      case 4: {
        // The hint is carried over from earlier steps and usually belongs to another key. It is
        // only clamped to the size, so 7 with five entries left becomes 5, the end position, which
        // the lookup has to accept.
        hint = std::min(hint, map.size());
        int* v = map.find(k, hint);
        ASSERT_EQ(v != nullptr, present);
        if (v) ASSERT_EQ((map.begin() + static_cast<std::ptrdiff_t>(hint))->first, k) << "the hint is at the key";
        break;
      }
      case 5:
        hint = std::min(hint, map.size());
        map.findOrAdd(k, hint) = step;
        if (present) it->second = step;
        else model.emplace_back(k, step);
        ASSERT_EQ((map.begin() + static_cast<std::ptrdiff_t>(hint))->first, k);
        break;
      case 6:
        if (random.next(50) == 0) {
          // The copy must own its entries: the original is cleared before the copy is moved back,
          // and the model stays untouched because the contents should end up the same.
          game::OrderedMap<int> copy = map;
          map.clear();
          ASSERT_TRUE(map.empty() && !map.contains(k));
          map = std::move(copy);
        } else if (random.next(100) == 0) {
          map.reserve(map.size() + static_cast<size_t>(random.next(500)));
        }
        break;
    }
    ASSERT_EQ(map.size(), model.size());
    if (step % 1000 == 0) ASSERT_TRUE(std::equal(map.begin(), map.end(), model.begin(), model.end()));
  }
  ASSERT_TRUE(std::equal(map.begin(), map.end(), model.begin(), model.end()));
  // Iterating proves the entries; this proves that the lookup still reaches each of them.
  for (auto& [k, v] : model) ASSERT_TRUE(map.contains(k)) << k;
}

}  // namespace
}  // namespace statetest
