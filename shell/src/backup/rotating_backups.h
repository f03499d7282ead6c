#pragma once
// Rotating backups: a short series of device-key backups per database in the
// application data folder's "backups" folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backup/backup_store.h"
#include "platform/json.h"
#include "platform/result.h"

namespace qen {

/// One listed rotating backup, as the page receives it.
struct rotating_backup_entry {
  std::string filename;
  std::string path;
  std::uint64_t size_bytes = 0;
  std::uint64_t created_at_millis = 0;
};

json to_json(const rotating_backup_entry& entry);

/// Whether `file_name` is a rotating backup of `db_name`: "<dbName>-<part>.mirevaldbackup"
/// where the part holds no "-", so "mirevald" never claims "mirevald-admin-…" files.
bool is_rotating_backup_name(const std::string& file_name, const std::string& db_name);

/// The database's rotating backups in `backups_dir`, oldest first (by name).
result<std::vector<std::filesystem::path>> list_rotating_backup_files(const std::filesystem::path& backups_dir,
                                                                    const std::string& db_name);

/// Deletes the oldest backups of `db_name` until `keep_count` remain counting
/// `keep` (the file just written), which is never deleted.
result<unit> prune_rotating_backups(const std::filesystem::path& backups_dir, const std::string& db_name,
                                    std::uint64_t keep_count, const std::filesystem::path& keep);

/// Writes a new device-key backup of `db_name` into `backups_dir` (which must
/// be the data folder's "backups") and prunes; answers the new file's path.
result<std::string> create_rotating_backup(const backup_env& env, const std::string& db_name,
                                           const std::string& backups_dir, std::uint64_t keep_count);

/// The backups of `db_name`, newest first; a missing folder gives none.
result<std::vector<rotating_backup_entry>> list_rotating_backups(const backup_env& env, const std::string& db_name,
                                                                 const std::string& backups_dir);

/// Restores a device-key backup over the database of `db_name`.
result<unit> import_rotating_backup(const backup_env& env, const std::string& src_path, const std::string& db_name);

}  // namespace qen
