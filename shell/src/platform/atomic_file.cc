/*
 * Writes a file under a hidden temporary name beside its target, flushes it, then renames it into
 * place. An atomic_file owns a descriptor and a temporary path; -1 and an empty path mark them as
 * given up, which lets discard run at any point, including from the destructor. The order is
 * create, then writes, then either commit, or seal followed later by place_file. The checked_
 * wrappers look at a per-thread fault table before making the real system call, so armed errors
 * follow the same paths as real ones.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <string>
#include <utility>

#include "platform/base64.h"

namespace qen {

namespace fs = std::filesystem;

namespace atomic_file_faults {
namespace {

// errno to fail with per step; 0 when not armed.
thread_local std::array<int, 3> armed{};

}  // namespace

void arm(step at, int err) { armed[static_cast<std::size_t>(at)] = err; }

void clear() { armed = {}; }

// Returns the armed errno for `at` (and disarms it), or 0.
static int take(step at) { return std::exchange(armed[static_cast<std::size_t>(at)], 0); }

}  // namespace atomic_file_faults

namespace {

using atomic_file_faults::step;

std::string os_text(int err) { return std::error_code(err, std::generic_category()).message(); }

failure os_failure(int err) { return fail_errno(err, os_text(err)); }

// The system calls below, each able to fail on a test's request.
ssize_t checked_write(int fd, const void* data, std::size_t size) {
  // The comma expression sets errno and yields -1, which is what a failed system call leaves
  // behind. take has already cleared the slot, so a retry reaches the real call.
  if (const int err = atomic_file_faults::take(step::write)) return errno = err, -1;
  return ::write(fd, data, size);
}

int checked_fsync(int fd) {
  if (const int err = atomic_file_faults::take(step::flush)) return errno = err, -1;
  return ::fsync(fd);
}

int checked_rename(const fs::path& from, const fs::path& to, publish_mode how) {
  if (const int err = atomic_file_faults::take(step::rename)) return errno = err, -1;
  if (how == publish_mode::keep_first) {
    const int err = move_without_replacing(from, to);
    // move_without_replacing returns its errno as a value, so it is turned back into the -1 and
    // errno convention that place_file reads.
    return err == 0 ? 0 : (errno = err, -1);
  }
  return ::rename(from.c_str(), to.c_str());
}

std::string random_suffix() {
  std::array<unsigned char, 6> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    // Only our own other writers need to differ; O_EXCL catches the rest.
    const auto t = static_cast<std::uint64_t>(::getpid()) ^ static_cast<std::uint64_t>(::clock());
    // Spreads the low 48 bits over the six bytes, lowest first: t = 0x1234 gives the suffix
    // 341200000000.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(t >> (8 * i));
  }
  return hex_encode(bytes.data(), bytes.size());
}

fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

}  // namespace

result<atomic_file> atomic_file::create(const fs::path& target, mode_t mode) {
  const fs::path folder = folder_of(target);
  // A name taken by chance is drawn again; anything else is the folder's fault.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // For /a/b.txt this gives /a/.b.txt.tmp- followed by twelve hex digits.
    fs::path temp = folder / ("." + target.filename().string() + ".tmp-" + random_suffix());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return atomic_file(fd, std::move(temp), target);
    if (errno != EEXIST) return os_failure(errno);
  }
  return os_failure(EEXIST);
}

atomic_file::atomic_file(int fd, fs::path temp, fs::path target)
    : m_fd(fd), m_temp(std::move(temp)), m_target(std::move(target)) {}

// The source is left with -1 and an empty path, so its destructor neither closes the descriptor
// nor unlinks the file that the new object now owns.
atomic_file::atomic_file(atomic_file&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_temp(std::exchange(other.m_temp, {})),
      m_target(std::move(other.m_target)) {}

atomic_file::~atomic_file() { discard(); }

void atomic_file::discard() {
  // Each field is reset as it is released, so a second call, such as the destructor's after a
  // failed write, does nothing.
  if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
  if (!m_temp.empty()) ::unlink(std::exchange(m_temp, {}).c_str());
}

result<unit> atomic_file::write(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = checked_write(m_fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because the close and unlink inside discard may overwrite errno.
      const int err = errno;
      discard();
      return os_failure(err);
    }
    // A short write advances by what was accepted: 10 bytes asked and 4 taken leave 6 to write
    // from offset 4.
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return unit{};
}

result<unit> atomic_file::set_mode(mode_t mode) {
  if (::fchmod(m_fd, mode) == 0) return unit{};
  const int err = errno;
  discard();
  return os_failure(err);
}

result<unit> atomic_file::flush_and_close() {
  if (m_fd < 0) return os_failure(EBADF);  // an earlier step failed and discarded the file
  if (checked_fsync(m_fd) != 0) {
    const int err = errno;
    discard();
    return os_failure(err);
  }
  // close can report a late write error (NFS); the data is then not safe.
  if (::close(std::exchange(m_fd, -1)) != 0) {
    // m_fd is already -1 here, so discard only unlinks the temporary file and cannot close a
    // descriptor number that another thread has since been given.
    const int err = errno;
    discard();
    return os_failure(err);
  }
  return unit{};
}

result<unit> atomic_file::commit(publish_mode how) {
  if (auto flushed = flush_and_close(); !flushed) return flushed;
  // Emptying m_temp hands the path to place_file, which renames or unlinks it; the destructor then
  // has nothing left to remove.
  return place_file(std::exchange(m_temp, {}), m_target, how);
}

result<fs::path> atomic_file::seal() {
  if (auto flushed = flush_and_close(); !flushed) return flushed.fault();
  return std::exchange(m_temp, {});
}

result<unit> place_file(const fs::path& sealed, const fs::path& target, publish_mode how) {
  if (checked_rename(sealed, target, how) != 0) {
    const int err = errno;
    ::unlink(sealed.c_str());
    return os_failure(err);
  }
  // The rename has already taken effect, so trouble while flushing the folder does not turn the
  // result into a failure.
  sync_folder(folder_of(target));
  return unit{};
}

int move_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two codes lead on to the hard link; any other, EEXIST included, is the final
  // answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot rename without replacing: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

result<unit> write_file_atomically(const fs::path& target, mode_t mode,
                                   const std::function<result<unit>(atomic_file& file)>& fill, publish_mode how) {
  auto file = atomic_file::create(target, mode);
  if (!file) return file.fault();
  // When fill fails, the file goes out of scope uncommitted and its destructor removes the
  // temporary file.
  if (auto filled = fill(file.value()); !filled) return filled;
  return file.value().commit(how);
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace qen
