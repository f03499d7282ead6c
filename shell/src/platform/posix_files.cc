/*
 * Wraps POSIX calls for writing files and keeping them private to their owner, and turns errno
 * values into text. A full disk gets one fixed message, which os_error_text produces and
 * with_context recognises by its content.
 */
#include "platform/posix_files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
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
    // A write of zero bytes also ends the loop, which would otherwise spin without progress.
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

result<unit> make_private_folder(const std::filesystem::path& folder) {
  // An existing folder keeps its mode through the first call, so the chmod is what tightens it.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0 || ::chmod(folder.c_str(), 0700) != 0)
    return fail(std::strerror(errno));
  return unit{};
}

result<unit> make_private_database_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  // The mode given to open counts only for a new file. Working on the descriptor changes the very
  // file that was opened, even if the name is replaced meanwhile.
  const bool made = ::fchmod(fd, 0600) == 0;
  // Saved because close may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (!made) return fail(std::strerror(err));
  for (const char* companion : {"-wal", "-shm"}) {
    const std::string path = file.string() + companion;
    const int c = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (c < 0) continue;  // absent: SQLite creates it with the database's mode
    ::fchmod(c, 0600);
    ::close(c);
  }
  return unit{};
}

}  // namespace qen
