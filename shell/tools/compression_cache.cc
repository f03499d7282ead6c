/*
 * Compresses data with Brotli and keeps the results on disk under names made from the content's
 * SHA-256, so equal input finds an earlier result. compressed() checks a kept entry by
 * decompressing it, and otherwise compresses afresh and puts the result in place by rename.
 * compressed_all() runs that over a list of inputs on threads sharing one counter. Failing to
 * store a result is not reported, while a failed compression throws. A hit renews the file's time,
 * which prune() compares with its cutoff.
 */
#include "compression_cache.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace qen::embed {
namespace {

// Part of the entry name too, so after a change old entries no longer match and stay until pruned.
constexpr int kQuality = 11;
namespace fs = std::filesystem;

std::string brotli(const std::string& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(kQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

bool decompresses_to(const std::string& compressed, const std::string& data) {
  std::string out(data.size(), '\0');
  std::size_t size = out.size();
  // A buffer of exactly the expected size: a longer stream fails here too.
  if (BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &size,
                              reinterpret_cast<std::uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS) {
    return false;
  }
  // A shorter stream also succeeds and leaves the tail zeroed, so comparing bytes alone would
  // accept it for data ending in NULs; the size check rejects it.
  return size == data.size() && out == data;
}

std::string content_key(const std::string& data) {
  gchar* hex =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(data.data()), data.size());
  std::string key = "q" + std::to_string(kQuality) + "-" + hex;
  g_free(hex);
  return key;
}

bool read_whole(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

compression_cache::compression_cache(fs::path dir) : dir_(std::move(dir)) {}

std::string compression_cache::compressed(const std::string& data) const {
  if (dir_.empty()) return brotli(data);
  const fs::path entry = dir_ / content_key(data);
  std::string kept;
  std::error_code ec;
  if (read_whole(entry, kept) && decompresses_to(kept, data)) {
    fs::last_write_time(entry, fs::file_time_type::clock::now(), ec);
    return kept;
  }
  std::string fresh = brotli(data);
  // Written beside the entry and renamed over it, so a reader never meets half a file; a cache
  // that cannot be written only means the next build compresses again.
  fs::create_directories(dir_, ec);
  // Process and thread ids keep concurrent writers of the same entry on separate part files.
  const fs::path part = entry.string() + ".part-" + std::to_string(::getpid()) + "-" +
                        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(fresh.data(), std::streamsize(fresh.size()));
    if (!out) {
      out.close();
      fs::remove(part, ec);
      return fresh;
    }
  }
  fs::rename(part, entry, ec);
  if (ec) fs::remove(part, ec);
  return fresh;
}

std::vector<std::string> compression_cache::compressed_all(const std::vector<const std::string*>& inputs) const {
  std::vector<std::string> results(inputs.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto work = [&] {
    // next++ hands each index to one thread, so results[i] needs no lock. Once failed is set,
    // threads take no further input.
    for (std::size_t i = next++; i < inputs.size() && !failed; i = next++) {
      try {
        results[i] = compressed(*inputs[i]);
      } catch (...) {
        // exchange lets just the first thrower store its exception; it is read after the joins.
        if (!failed.exchange(true)) failure = std::current_exception();
      }
    }
  };
  // hardware_concurrency() may return 0, hence the floor of 1. With 3 inputs on 8 cores this gives
  // 3, counting the calling thread.
  const unsigned threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), inputs.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
  return results;
}

void compression_cache::prune(std::chrono::hours age) const {
  if (dir_.empty()) return;
  std::error_code ec;
  const auto cutoff = fs::file_time_type::clock::now() - age;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code stat_ec;
    // On error last_write_time returns the minimum time, which is below the cutoff, so stat_ec is
    // tested after it to keep that file.
    if (it->is_regular_file(stat_ec) && it->last_write_time(stat_ec) < cutoff && !stat_ec) {
      fs::remove(it->path(), stat_ec);
    }
  }
}

}  // namespace qen::embed
