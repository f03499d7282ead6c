#pragma once
// Small POSIX file helpers shared by the services that write files in place.
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/result.h"

namespace qen {

/// What the user is told when a write finds no space, whatever was being
/// written: the reason in plain words and that nothing saved before is lost.
inline constexpr const char* disk_full_message =
    "This computer's disk is full: QEN could not save the school's records. Free some space; nothing already "
    "saved is lost.";

/// Whether an errno value means the disk (or the user's quota on it) is full.
bool is_disk_full(int err);

/// The system's text for an errno value, or `disk_full_message` for a full disk.
std::string os_error_text(int err);

/// "`context`: `why`", or `why` alone when it is `disk_full_message`, which says all the user needs.
std::string with_context(const std::string& context, const std::string& why);

/// Writes all `n` bytes to `fd`, retrying short writes and EINTR. False on error (errno set).
bool write_all(int fd, const void* data, std::size_t n);

/// Creates `folder` with its missing parents (new ones mode 0700) and makes
/// the folder itself 0700, also when an earlier version made it readable to
/// others: user data inside is for its owner alone. Fails with the system's reason.
result<unit> make_private_folder(const std::filesystem::path& folder);

/// Creates `file` if missing and makes it 0600 (never through a link at the
/// name), with SQLite's "-wal" and "-shm" companions that exist, which SQLite
/// otherwise creates with the database's own mode. Fails with the system's reason.
result<unit> make_private_database_file(const std::filesystem::path& file);

}  // namespace qen
