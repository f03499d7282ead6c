#pragma once
// Files that take their final name whole or not at all: every writer that
// replaces or creates a file others read goes through here.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/result.h"

namespace qen {

/// How a finished file takes its final name.
enum class publish_mode {
  replace,     // over whatever is there, in one step
  keep_first,  // an existing file wins: the call fails with std::errc::file_exists
};

/// A new file written under a temporary name in its final folder
/// (".<name>.tmp-<random>"), so the last step is one rename on one file
/// system. Nothing appears under the final name before `commit` succeeds, and
/// every failure, like destroying an uncommitted file, removes the temporary
/// file. Failures carry the errno as their code (generic category) and the
/// system's text as their message. One object belongs to one thread.
class atomic_file {
 public:
  /// Creates the temporary file beside `target` with permission bits `mode`
  /// (the umask applies). Fails when the folder cannot be written.
  static result<atomic_file> create(const std::filesystem::path& target, mode_t mode = 0600);

  atomic_file(atomic_file&& other) noexcept;
  atomic_file& operator=(atomic_file&&) = delete;
  atomic_file(const atomic_file&) = delete;
  atomic_file& operator=(const atomic_file&) = delete;
  ~atomic_file();

  /// Writes every byte, continuing short and interrupted writes.
  result<unit> write(const void* data, std::size_t size);
  /// Sets the permission bits exactly, regardless of the umask.
  result<unit> set_mode(mode_t mode);
  /// The open descriptor, for writers that stream into it.
  int fd() const { return m_fd; }
  /// The temporary file's path, for checks that read it back before commit.
  const std::filesystem::path& temp_path() const { return m_temp; }

  /// Flushes the file to disk, closes it, gives it its final name and
  /// flushes the folder so the rename survives a crash.
  result<unit> commit(publish_mode how = publish_mode::replace);

  /// Flushes and closes the file but keeps it under its temporary name, for
  /// a caller that places it later with `place_file` (or removes it). Returns
  /// the temporary path, which the caller owns from then on.
  result<std::filesystem::path> seal();

 private:
  atomic_file(int fd, std::filesystem::path temp, std::filesystem::path target);
  result<unit> flush_and_close();
  void discard();

  int m_fd;
  std::filesystem::path m_temp;
  std::filesystem::path m_target;
};

/// Gives the sealed file `sealed` the name `target` in one rename, then
/// flushes the folder. On failure `sealed` is removed and nothing changes at
/// `target`. Both must lie in the same folder.
result<unit> place_file(const std::filesystem::path& sealed, const std::filesystem::path& target,
                        publish_mode how = publish_mode::replace);

/// Moves `from` to `to` only if nothing is at `to` (renameat2 RENAME_NOREPLACE,
/// or link and unlink on file systems without it). Returns 0, or the errno of
/// the failure (EEXIST when `to` is taken); `from` is left in place on failure.
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

/// Writes `target` through an atomic_file: `fill` writes the content into
/// it; its failure is returned unchanged (code included).
result<unit> write_file_atomically(const std::filesystem::path& target, mode_t mode,
                                   const std::function<result<unit>(atomic_file& file)>& fill,
                                   publish_mode how = publish_mode::replace);

/// Flushes a folder's entries (a rename inside it) to disk; best effort.
void sync_folder(const std::filesystem::path& folder);

namespace atomic_file_faults {

/// The steps where a real disk can fail an atomic write.
enum class step { write, flush, rename };

/// Tests only: the next time this thread reaches `step`, it fails with `err`
/// as the system call would. One armed fault per step; it fires once.
void arm(step at, int err);

/// Tests only: disarms every fault this thread armed.
void clear();

}  // namespace atomic_file_faults

}  // namespace qen
