#include "downloads/copy_job.h"

#include "platform/atomic_file.h"
#include "platform/posix_files.h"

#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

namespace qen {

namespace {

std::string os_text(int err) { return std::error_code(err, std::generic_category()).message(); }

class fd_closer {
 public:
  explicit fd_closer(int fd = -1) : m_fd(fd) {}
  ~fd_closer() {
    if (m_fd >= 0) ::close(m_fd);
  }
  fd_closer(const fd_closer&) = delete;
  fd_closer& operator=(const fd_closer&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

// Moves the finished ".part" file to a name nobody holds yet. A file that
// appeared at the destination meanwhile is kept, and so is the ".part".
result<unit> publish(const std::filesystem::path& part, const std::filesystem::path& destination) {
  const int err = move_without_replacing(part, destination);
  if (err != 0) return fail(os_text(err));
  return unit{};
}

std::string notice_name(const std::filesystem::path& destination) {
  const std::string name = destination.filename().string();
  if (name.empty() || !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) return "file";
  return name;
}

}  // namespace

result<copy_outcome> copy_resumable(const download_job& job, const copy_hooks& hooks) {
  struct stat source_info {};
  if (::stat(job.source.c_str(), &source_info) != 0)
    return fail("The file this download was copying no longer exists (it may have been pruned).");
  if (static_cast<std::uint64_t>(source_info.st_size) != job.total) {
    ::unlink(job.part.c_str());
    return fail("The file this download was copying has changed since it started.");
  }

  std::uint64_t start = 0;
  struct stat part_info {};
  if (!job.fresh && ::stat(job.part.c_str(), &part_info) == 0) {
    if (static_cast<std::uint64_t>(part_info.st_size) > job.total) ::unlink(job.part.c_str());
    else start = static_cast<std::uint64_t>(part_info.st_size);
  }

  fd_closer source(::open(job.source.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return fail("Could not open source file: " + os_text(errno));
  if (::lseek(source.get(), static_cast<off_t>(start), SEEK_SET) < 0)
    return fail("Could not seek source file: " + os_text(errno));
  // A first admission owns nothing at the ".part" path yet: start it empty.
  const int truncate = job.fresh ? O_TRUNC : 0;
  fd_closer part(::open(job.part.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | truncate, 0644));
  if (part.get() < 0) return fail("Could not open destination file: " + os_text(errno));
  if (::lseek(part.get(), static_cast<off_t>(start), SEEK_SET) < 0)
    return fail("Could not seek destination file: " + os_text(errno));

  std::vector<std::uint8_t> buffer;
  bool kernel_copy = hooks.kernel_copy;
  std::uint64_t copied = start;
  std::uint64_t chunk = 0;
  auto last_event = hooks.now();
  const auto emit = [&] {
    if (hooks.progress) hooks.progress(json{{"downloadId", job.id}, {"bytesCopied", copied}, {"totalBytes", job.total}});
  };

  for (;;) {
    // Cancel is looked at first: with both flags set the copy ends cancelled.
    if (job.cancel->load()) return copy_outcome::cancelled;
    if (job.pause->load()) return copy_outcome::paused;

    ssize_t got = -1;
    if (kernel_copy) {
      // Both file positions move on, so a fallback continues where this stopped.
      do got = ::copy_file_range(source.get(), nullptr, part.get(), nullptr, copy_chunk_size, 0);
      while (got < 0 && errno == EINTR);
      // Any refusal (another file system, no support, an I/O error) is retried
      // through the buffer, which also tells a read error from a write error.
      if (got < 0) kernel_copy = false;
    }
    if (got < 0) {
      if (buffer.empty()) buffer.resize(copy_chunk_size);
      do got = ::read(source.get(), buffer.data(), buffer.size());
      while (got < 0 && errno == EINTR);
      if (got < 0) return fail("Read failed: " + os_text(errno));
      for (ssize_t done = 0; done < got;) {
        const ssize_t n = ::write(part.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("Write failed: " + os_text(errno));
        done += n;
      }
    }
    if (got == 0) break;
    copied += static_cast<std::uint64_t>(got);
    ++chunk;

    const auto now = hooks.now();
    if (now - last_event >= progress_interval) {
      emit();
      last_event = now;
    }
    if (hooks.after_chunk) hooks.after_chunk(chunk, copied);
  }

  emit();  // always the last event of a completed run
  if (::fsync(part.get()) != 0) return fail("Could not finalize destination file: " + os_text(errno));
  if (auto placed = publish(job.part, job.destination); !placed)
    return fail("Could not finalize downloaded file: " + placed.error());
  if (hooks.completed) hooks.completed(notice_name(job.destination));
  return copy_outcome::completed;
}

}  // namespace qen
