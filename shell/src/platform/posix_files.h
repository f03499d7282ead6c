#pragma once
// Small POSIX file helpers shared by the services that write files in place.
#include <cstddef>

namespace qen {

/// Writes all `n` bytes to `fd`, retrying short writes and EINTR. False on error (errno set).
bool write_all(int fd, const void* data, std::size_t n);

}  // namespace qen
