#pragma once
// Layout of the generated asset table. Shared by the build-time generator and
// the runtime lookup, so both hash keys the same way.
#include <cstdint>
#include <string_view>

namespace qen {

struct asset_entry {
  const char* key;  // "/index.html"
  std::uint32_t key_size;
  std::uint64_t offset;  // into the compressed blob
  std::uint32_t compressed_size;
  std::uint32_t size;  // uncompressed
};

/// A minimal perfect-hash table: bucket = h(key, 0) % buckets, slot =
/// h(key, displacement[bucket]) % count, then one key comparison.
struct asset_table {
  const asset_entry* slots;
  std::uint32_t count;
  const std::uint32_t* displacements;
  std::uint32_t bucket_count;
  const unsigned char* blob;
  const char* const* script_hashes;
  std::uint32_t script_hash_count;
};

/// Seeded FNV-1a with a final avalanche, good enough to separate file paths.
constexpr std::uint64_t asset_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ull ^ (seed * 0x9E3779B97F4A7C15ull);
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

/// The table generated from the page's build.
extern const asset_table embedded_assets;

}  // namespace qen
