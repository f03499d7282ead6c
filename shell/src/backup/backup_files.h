#pragma once
// Whole-file reads and folder creation for the backup commands; crash-safe
// writes come from platform/atomic_file.h.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/result.h"

namespace qen {

/// The operating system's text for an errno value ("No such file or directory").
std::string os_error_text(int err);

/// Reads a whole file; fails with the system's reason only. `err` (optional)
/// receives the errno of a failure.
result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& file, int* err = nullptr);

/// Creates `folder` and its missing parents; folders it creates get mode 0700.
/// Fails with the system's reason.
result<unit> create_private_folders(const std::filesystem::path& folder);

}  // namespace qen
