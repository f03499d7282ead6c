#pragma once
// Small POSIX file helpers shared by the services that write files in place.
#include <cstddef>
#include <filesystem>

namespace qen {

/// Writes all `n` bytes to `fd`, retrying short writes and EINTR. False on error (errno set).
bool write_all(int fd, const void* data, std::size_t n);

/// Moves `from` to `to` only if nothing is at `to` (renameat2 RENAME_NOREPLACE,
/// or link + unlink on file systems without it). Returns 0, or the errno of
/// the failure (EEXIST when `to` is taken); `from` is left in place on failure.
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace qen
