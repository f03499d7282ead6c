#pragma once
// Where a user's database and the device backup key live, how a consistent
// copy of the database is taken, and how a restored copy is swapped in.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "backup/backup_format.h"
#include "platform/result.h"

struct sqlite3;

namespace qen {

/// What the backup commands need from the running application; tests give
/// their own.
struct backup_env {
  /// The application data folder (resolved, not yet created).
  std::function<result<std::filesystem::path>()> data_dir;
  /// Whether the SQL bridge holds the database file ("<dbName>.db") open.
  std::function<bool(const std::string& db_file_name)> database_open = [](const std::string&) { return false; };
};

/// Whether `db_name` is one of the page's database names:
/// "mirevald" or "mirevald-<admin|teacher|non-teaching-staff>-<id>".
bool valid_db_name(std::string_view db_name);

/// The application data folder, created (mode 0700 for what is created).
result<std::filesystem::path> app_data_dir_created(const backup_env& env);

/// The database file of `db_name` in the application data folder.
result<std::filesystem::path> database_path(const backup_env& env, const std::string& db_name);

/// The 32-byte device key, created on first use. A key already on disk is
/// never replaced unless it reads whole with the wrong length; concurrent
/// first uses all end up with the one key that was published first.
result<backup_key> device_backup_key(const backup_env& env);

/// A consistent copy of a database, taken through SQLite, held in memory.
class database_snapshot {
 public:
  ~database_snapshot();
  database_snapshot(database_snapshot&&) noexcept;
  database_snapshot& operator=(database_snapshot&&) = delete;
  std::span<const std::uint8_t> bytes() const { return m_bytes; }

  /// Copies `db_file` as one read transaction sees it (committed WAL content
  /// included). Fails with the cause only.
  static result<database_snapshot> take(const std::filesystem::path& db_file);

 private:
  database_snapshot() = default;
  sqlite3* m_copy = nullptr;
  std::span<const std::uint8_t> m_bytes;
};

/// Reads the database of `db_name` for a backup: "Could not read local
/// database at {}: {}" on failure.
result<database_snapshot> read_database_for_backup(const backup_env& env, const std::string& db_name);

/// Checks that `plaintext` is an SQLite database, stages it beside the live
/// file, removes the live file's companions and renames it into place.
/// Refuses while the SQL bridge holds the database open.
result<unit> restore_database(const backup_env& env, const std::string& db_name,
                              std::span<const std::uint8_t> plaintext);

}  // namespace qen
