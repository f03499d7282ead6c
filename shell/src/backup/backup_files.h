#pragma once
// Whole-file reads and crash-safe writes for the backup commands.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix_files.h"
#include "platform/result.h"

namespace qen {

/// Reads a whole file; fails with the system's reason only. `err` (optional)
/// receives the errno of a failure.
result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& file, int* err = nullptr);

/// Writes every byte to `fd`, continuing short and interrupted writes; fails
/// with the system's reason.
result<unit> write_all(int fd, const std::uint8_t* data, std::size_t size);

/// How a finished temporary file takes its final name.
enum class publish_mode {
  replace,     // rename(2) over whatever is there
  keep_first,  // link(2): an existing file wins and the call fails with EEXIST
};

/// Told of the temporary file of `write_file_atomically`: `present` true just
/// before it is created, false once it is gone (moved into place or removed).
using temp_file_observer = std::function<void(const std::filesystem::path& temp, bool present)>;

/// Writes `target` through a temporary file beside it: `fill` writes the
/// content to the open descriptor, then the file is flushed, closed and moved
/// into place. Nothing of an earlier file at `target` is lost when any step
/// fails, and the temporary file is removed. Fails with the system's reason;
/// `err` (optional) receives the errno of a failed publish step.
result<unit> write_file_atomically(const std::filesystem::path& target, unsigned mode,
                                   const std::function<result<unit>(int fd)>& fill,
                                   publish_mode how = publish_mode::replace, int* err = nullptr,
                                   const temp_file_observer& observe = {});

/// Flushes a folder's entries (a rename inside it) to disk; best effort.
void sync_folder(const std::filesystem::path& folder);

/// Creates `folder` and its missing parents; folders it creates get mode 0700.
/// Fails with the system's reason.
result<unit> create_private_folders(const std::filesystem::path& folder);

}  // namespace qen
