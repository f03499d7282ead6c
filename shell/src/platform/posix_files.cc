#include "platform/posix_files.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qen {

bool is_disk_full(int err) { return err == ENOSPC || err == EDQUOT; }

std::string os_error_text(int err) {
  if (is_disk_full(err)) return disk_full_message;
  return std::error_code(err, std::generic_category()).message();
}

std::string with_context(const std::string& context, const std::string& why) {
  return why == disk_full_message ? why : context + ": " + why;
}

bool write_all(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace qen
