#include "backup/backup_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "backup/backup_format.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor once.
class fd_guard {
 public:
  explicit fd_guard(int fd) : m_fd(fd) {}
  ~fd_guard() { reset(); }
  fd_guard(const fd_guard&) = delete;
  fd_guard& operator=(const fd_guard&) = delete;
  int get() const { return m_fd; }
  int release_and_close() {
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc;
  }
  void reset() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

failure errno_failure(int* err) {
  const int e = errno;
  if (err) *err = e;
  return fail(os_error_text(e));
}

std::string random_suffix() {
  std::array<std::uint8_t, 6> bytes{};
  if (!random_bytes(bytes)) {
    // Uniqueness only matters against our own other writers; O_EXCL catches the rest.
    const auto t = static_cast<std::uint64_t>(::getpid()) ^ static_cast<std::uint64_t>(::time(nullptr));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(t >> (8 * i));
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace

result<std::vector<std::uint8_t>> read_whole_file(const fs::path& file, int* err) {
  fd_guard fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno_failure(err);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return errno_failure(err);
  if (S_ISDIR(st.st_mode)) {
    if (err) *err = EISDIR;
    return fail(os_error_text(EISDIR));
  }
  // Read straight into a buffer of the file's size; a file that grows while
  // it is read is read on to its end.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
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

result<unit> write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(os_error_text(errno));
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return unit{};
}

result<unit> write_file_atomically(const fs::path& target, unsigned mode,
                                   const std::function<result<unit>(int fd)>& fill, publish_mode how, int* err,
                                   const temp_file_observer& observe) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const fs::path temp = folder / ("." + target.filename().string() + ".tmp-" + random_suffix());
  const auto gone = [&] {
    if (observe) observe(temp, false);
  };
  if (observe) observe(temp, true);
  fd_guard fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    auto f = errno_failure(err);
    gone();
    return f;
  }
  const auto discard = [&temp, &gone] {
    ::unlink(temp.c_str());
    gone();
  };

  if (auto filled = fill(fd.get()); !filled) {
    fd.reset();
    discard();
    return filled;
  }
  if (::fsync(fd.get()) != 0) {
    auto f = errno_failure(err);
    fd.reset();
    discard();
    return f;
  }
  if (fd.release_and_close() != 0) {
    auto f = errno_failure(err);
    discard();
    return f;
  }
  if (how == publish_mode::replace) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      auto f = errno_failure(err);
      discard();
      return f;
    }
    gone();
  } else {
    const int rc = ::link(temp.c_str(), target.c_str());
    const int e = errno;
    discard();
    if (rc != 0) {
      errno = e;
      return errno_failure(err);
    }
  }
  sync_folder(folder);
  return unit{};
}

void sync_folder(const fs::path& folder) {
  fd_guard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

result<unit> create_private_folders(const fs::path& folder) {
  fs::path so_far;
  for (const auto& part : folder) {
    so_far /= part;
    if (part == so_far.root_path() || part.empty()) continue;
    if (::mkdir(so_far.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return fail(os_error_text(errno));
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return fail(os_error_text(errno));
  if (!S_ISDIR(st.st_mode)) return fail(os_error_text(ENOTDIR));
  return unit{};
}

}  // namespace qen
