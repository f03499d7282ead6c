/*
 * Reads whole files into memory and creates folders private to the user, reporting failures with
 * the system's own text. The reader can also hand back the errno, which lets device_backup_key
 * tell a missing key file from an unreadable one.
 */
#include "backup/backup_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qen {

namespace fs = std::filesystem;

std::string os_error_text(int err) { return std::error_code(err, std::generic_category()).message(); }

namespace {

// Closes a descriptor once.
class fd_guard {
 public:
  explicit fd_guard(int fd) : m_fd(fd) {}
  ~fd_guard() { reset(); }
  fd_guard(const fd_guard&) = delete;
  fd_guard& operator=(const fd_guard&) = delete;
  int get() const { return m_fd; }
  void reset() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

// Copies errno first, since building the message may change it.
failure errno_failure(int* err) {
  const int e = errno;
  if (err) *err = e;
  return fail_errno(e, os_error_text(e));
}

}  // namespace

result<std::vector<std::uint8_t>> read_whole_file(const fs::path& file, int* err) {
  fd_guard fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno_failure(err);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return errno_failure(err);
  // Opening a folder read-only succeeds, so it is refused here with the matching errno.
  if (S_ISDIR(st.st_mode)) {
    if (err) *err = EISDIR;
    return fail(os_error_text(EISDIR));
  }
  // Read straight into a buffer of the file's size; a file that grows while
  // it is read is read on to its end.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    // A read into zero free bytes would return 0 and look like the end. The spare byte avoids
    // doubling for a stable file: 100 bytes get a buffer of 101.
    if (filled == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(fd.get(), data.data() + filled, data.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno_failure(err);
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  data.resize(filled);
  return data;
}

result<unit> create_private_folders(const fs::path& folder) {
  fs::path so_far;
  for (const auto& part : folder) {
    so_far /= part;
    if (part == so_far.root_path() || part.empty()) continue;
    // EEXIST also covers an ordinary file of that name, which is why the finished path is tested
    // below.
    if (::mkdir(so_far.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return fail(os_error_text(errno));
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return fail(os_error_text(errno));
  if (!S_ISDIR(st.st_mode)) return fail(os_error_text(ENOTDIR));
  return unit{};
}

}  // namespace qen
