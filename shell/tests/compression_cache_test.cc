/*
 * Checks a cache that keeps Brotli results as files in a folder and hands them back for the same
 * input. The tests damage, age or block those files from outside, then decompress what the cache
 * returns and compare it with the original text. The folder is only a help: whatever state it is
 * in, the caller must get correct bytes. Each test that writes uses its own temporary folder, so
 * counting the files there counts the entries.
 */
#include "compression_cache.h"

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;
using qen::embed::compression_cache;

namespace {

// got goes in as the room available and comes out as the bytes written, so a result that is too
// short shows up as a shorter string.
std::string decompressed(const std::string& compressed, std::size_t size) {
  std::string out(size, '\0');
  std::size_t got = size;
  EXPECT_EQ(BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &got,
                                    reinterpret_cast<std::uint8_t*>(out.data())),
            BROTLI_DECODER_RESULT_SUCCESS);
  out.resize(got);
  return out;
}

// Different seeds give different texts: for i = 2, seed 3 writes "value6 = 2".
std::string page_like(int seed) {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "export const value" + std::to_string(i * seed) + " = " + std::to_string(i) + ";\n";
  return text;
}

std::vector<fs::path> entries(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path());
  return found;
}

}  // namespace

TEST(CompressionCache, KeepsEachResultOnceAndHandsItBack) {
  qen::testing::temp_dir home;
  const compression_cache cache(home.path() / "kept");
  const std::string a = page_like(1), b = page_like(2);
  const auto first = cache.compressed_all({&a, &b, &a});
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(decompressed(first[0], a.size()), a);
  EXPECT_EQ(decompressed(first[1], b.size()), b);
  EXPECT_EQ(first[2], first[0]);
  EXPECT_EQ(entries(home.path() / "kept").size(), 2u);  // no half-written ".part" files left behind

  // Served from the folder: the bytes a fresh compression made, byte for byte.
  EXPECT_EQ(cache.compressed(b), first[1]);
}

TEST(CompressionCache, CompressesAgainOverADamagedOrForeignEntry) {
  qen::testing::temp_dir home;
  const compression_cache cache(home.path());
  const std::string data = page_like(3);
  const std::string good = cache.compressed(data);
  const fs::path entry = entries(home.path()).at(0);
  // The last one is valid Brotli of another text, so a check that merely decompresses would accept
  // it.
  for (const std::string damage : {std::string("not brotli"), good.substr(0, good.size() / 2),
                                   compression_cache(fs::path()).compressed(page_like(4))}) {
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << damage;
    EXPECT_EQ(decompressed(cache.compressed(data), data.size()), data);
  }
}

TEST(CompressionCache, WorksWithoutAFolderAndWithOneItCannotWrite) {
  qen::testing::temp_dir home;
  std::ofstream(home.path() / "a-file") << "x";
  const std::string data = page_like(5);
  // A regular file cannot have children, so this folder cannot be created, whatever the user's
  // rights.
  for (const fs::path& dir : {fs::path(), home.path() / "a-file" / "below"}) {
    EXPECT_EQ(decompressed(compression_cache(dir).compressed(data), data.size()), data);
  }
}

TEST(CompressionCache, PruneDropsOnlyEntriesUnusedForTheAge) {
  qen::testing::temp_dir home;
  const compression_cache cache(home.path());
  const std::string old_one = page_like(6), recent = page_like(7);
  cache.compressed(old_one);
  // Read while it is the only entry, since the file name does not tell which text it belongs to.
  const fs::path old_entry = entries(home.path()).at(0);
  fs::last_write_time(old_entry, fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));
  cache.compressed(recent);
  cache.prune(std::chrono::hours(24 * 30));
  const auto left = entries(home.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0], old_entry);
}
