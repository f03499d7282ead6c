/*
 * Brings the earlier release's files into the current application folders without replacing
 * anything. migrate_legacy_data pairs each current folder with its old sibling, copy_dir_merge
 * walks the old tree, and copy_new_file publishes one missing file at a time. An error ends the
 * walk of that folder but not of the others. Files already in place are skipped, so a repeated run
 * only adds what is still missing.
 */
#include "lib/legacy_data.h"

#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/app_paths.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// The web view's profile folder of the earlier release; it cannot be reused.
constexpr std::string_view webview_profile_folder = "EBWebView";

failure os_error(const std::string& what, const fs::path& path, int err) {
  return fail(what + " " + path.string() + ": " + std::strerror(err));
}

// Both values count as success for copy_dir_merge, which looks only for an error.
enum class copy_outcome { copied, kept_existing };

// The errno a failed atomic-file step carries.
int errno_of(const result<unit>& step) { return step.code().value(); }

result<copy_outcome> copy_new_file(const fs::path& source, const fs::path& target, mode_t mode) {
  // O_NOFOLLOW makes the open fail if the entry was swapped for a link after copy_dir_merge
  // examined it.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return os_error("reading", source, errno);
  struct closer {
    int fd;
    ~closer() { ::close(fd); }
  } close_in{in};
  // Secrets such as the device backup key keep their narrow permissions.
  auto out = atomic_file::create(target, mode & 0777);
  if (!out) return os_error("creating a file in", target.parent_path(), out.code().value());
  char buf[128 * 1024];
  while (true) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_error("reading", source, errno);
    if (n == 0) break;
    if (auto written = out.value().write(buf, static_cast<std::size_t>(n)); !written)
      return os_error("writing", target, errno_of(written));
  }
  // A mode given at creation is normally cut by the umask, 0664 under 022 becoming 0644, so the
  // source's permission bits are set again explicitly.
  if (auto exact = out.value().set_mode(mode & 0777); !exact) return os_error("writing", target, errno_of(exact));
  auto sealed = out.value().seal();
  if (!sealed) return os_error("flushing", target, sealed.code().value());
  auto published = place_file(sealed.value(), target, publish_mode::keep_first);
  if (published) return copy_outcome::copied;
  if (published.code() == std::errc::file_exists) return copy_outcome::kept_existing;  // appeared meanwhile: it is kept
  return os_error("publishing", target, errno_of(published));
}

// Data and local data may resolve to the same folder, which must not be merged twice. std::unique
// drops only neighbouring duplicates, hence the sort. A folder that cannot be resolved is left
// out.
std::vector<fs::path> current_folders(std::string_view identifier) {
  std::vector<fs::path> folders;
  if (auto d = app_data_dir(identifier)) folders.push_back(d.value());
  if (auto c = base_dir(base_directory::config)) folders.push_back(c.value() / identifier);
  if (auto l = app_local_data_dir(identifier)) folders.push_back(l.value());
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

}  // namespace

result<unit> copy_dir_merge(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return fail("creating " + destination.string() + ": " + ec.message());

  DIR* listing = ::opendir(source.c_str());
  if (!listing) return os_error("listing", source, errno);
  struct closer {
    DIR* d;
    ~closer() { ::closedir(d); }
  } close_listing{listing};

  while (true) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (!entry) {
      if (errno != 0) return os_error("listing", source, errno);
      return unit{};
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path from = source / name;
    const fs::path to = destination / name;
    struct stat st{};
    // lstat describes the link itself; stat would follow it, and the link test below would never
    // match.
    if (::lstat(from.c_str(), &st) != 0) return os_error("reading", from, errno);

    if (S_ISLNK(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode)) {
      // Matched at every depth, but only for folders: a regular file of this name is still copied.
      if (name == webview_profile_folder) continue;
      if (auto merged = copy_dir_merge(from, to); !merged) return merged;
      continue;
    }
    // Pipes, sockets and devices are not data; reading a pipe would hang start-up.
    if (!S_ISREG(st.st_mode)) continue;

    struct stat existing{};
    // lstat also finds a dangling link, so that name counts as taken.
    if (::lstat(to.c_str(), &existing) == 0) continue;  // never overwritten
    // Only a plain "not there" lets the copy go ahead; any other answer is
    // a failure of this folder rather than a guess.
    if (errno != ENOENT) return os_error("checking", to, errno);
    if (auto copied = copy_new_file(from, to, st.st_mode); !copied) return fail(copied.error());
  }
}

void migrate_legacy_data(std::string_view identifier, std::string_view legacy_identifier) {
  const auto folders = current_folders(identifier);
  const auto data_dir = app_data_dir(identifier);
  // Without a data folder there is no place for the marker, so nothing is merged.
  if (!data_dir) return;
  const fs::path marker = data_dir.value() / legacy_marker_name;
  struct stat st{};
  if (::lstat(marker.c_str(), &st) == 0) return;

  bool every_copy_succeeded = true;
  for (const auto& folder : folders) {
    // Skips a path without a parent and the root, which is its own parent; neither can have a
    // sibling folder.
    if (!folder.has_parent_path() || folder.parent_path() == folder) continue;
    const fs::path legacy = folder.parent_path() / legacy_identifier;
    if (legacy == folder) continue;
    struct stat legacy_st{};
    // A missing old folder is no failure, so a first install also gets the marker and skips this
    // work from then on.
    if (::stat(legacy.c_str(), &legacy_st) != 0 || !S_ISDIR(legacy_st.st_mode)) continue;
    if (auto merged = copy_dir_merge(legacy, folder); !merged) {
      std::fprintf(stderr, "[legacy_data] copying %s -> %s failed: %s\n", legacy.c_str(), folder.c_str(),
                   merged.error().c_str());
      every_copy_succeeded = false;
    }
  }
  if (!every_copy_succeeded) return;
  std::error_code ec;
  // The data folder may not exist yet when there was nothing to merge, and creating the marker
  // would then fail.
  fs::create_directories(data_dir.value(), ec);
  // A marker that cannot be written only means the (idempotent) merge runs again next start.
  if (const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644); fd >= 0) ::close(fd);
}

}  // namespace qen
