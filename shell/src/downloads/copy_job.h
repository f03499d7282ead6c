#pragma once
// The resumable copy of one admitted download: continues its ".part" file,
// looks at the pause and cancel flags before every chunk, reports progress and
// moves the finished file into place without replacing anything.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "downloads/download_registry.h"
#include "platform/json.h"
#include "platform/result.h"

namespace qen {

inline constexpr std::size_t copy_chunk_size = 1 << 20;
inline constexpr std::chrono::milliseconds progress_interval{150};

/// What a copy reaches outside its files. Every hook may be empty.
struct copy_hooks {
  /// The clock the progress cadence is measured with.
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
  /// Receives each "download-progress" payload {downloadId, bytesCopied, totalBytes}.
  std::function<void(const json&)> progress;
  /// Called after chunk `chunk` (counted from 1) is written, before the next flag check.
  std::function<void(std::uint64_t chunk, std::uint64_t copied)> after_chunk;
  /// Called once a copy is in place, with the destination's file name ("Download complete").
  std::function<void(const std::string& file_name)> completed;
  /// Let the kernel move each chunk (copy_file_range) where the file system
  /// can; false keeps to read and write through the buffer.
  bool kernel_copy = true;
};

/// Runs one copy to its outcome, or fails with a message. Blocking; touches
/// no shared state but the job's two flags.
result<copy_outcome> copy_resumable(const download_job& job, const copy_hooks& hooks);

}  // namespace qen
