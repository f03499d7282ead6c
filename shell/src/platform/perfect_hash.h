#pragma once
// Builds the displacement table of the embedded asset table. Used by the
// build-time generator and by tests that make small fixture tables.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/asset_table.h"

namespace qen {

/// Hash and displace: buckets, in decreasing size, each get the first
/// displacement that puts all their keys on free slots. Fills `slot_of_key`
/// (one slot per key, a permutation of 0..n-1); false if no table was found.
inline bool build_perfect_hash(const std::vector<std::string>& keys, std::vector<std::uint32_t>& displacements,
                               std::vector<int>& slot_of_key) {
  const std::size_t n = keys.size();
  const std::size_t buckets = std::max<std::size_t>(1, n);
  std::vector<std::vector<int>> bucket_keys(buckets);
  for (std::size_t i = 0; i < n; ++i) bucket_keys[asset_hash(keys[i], 0) % buckets].push_back(static_cast<int>(i));
  std::vector<std::size_t> order(buckets);
  for (std::size_t i = 0; i < buckets; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return bucket_keys[a].size() > bucket_keys[b].size(); });
  std::vector<bool> taken(n, false);
  displacements.assign(buckets, 0);
  slot_of_key.assign(n, -1);
  for (std::size_t b : order) {
    if (bucket_keys[b].empty()) continue;
    bool placed = false;
    for (std::uint32_t d = 1; d < 10'000'000 && !placed; ++d) {
      std::vector<std::size_t> slots;
      bool fits = true;
      for (int k : bucket_keys[b]) {
        const std::size_t s = asset_hash(keys[k], d) % n;
        if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
          fits = false;
          break;
        }
        slots.push_back(s);
      }
      if (!fits) continue;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        taken[slots[i]] = true;
        slot_of_key[bucket_keys[b][i]] = static_cast<int>(slots[i]);
      }
      displacements[b] = d;
      placed = true;
    }
    if (!placed) return false;
  }
  return true;
}

}  // namespace qen
