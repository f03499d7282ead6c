#pragma once
// The page's backup commands. Each runs as one task of the task pool and
// answers JSON (null for the commands without a result) or a message.
#include <cstdint>
#include <string>

#include "backup/backup_store.h"
#include "platform/app.h"
#include "platform/command_table.h"
#include "platform/result.h"

namespace qen {

/// The running application's data folder and SQL bridge, for the commands below.
backup_env backup_env_of(app& application);

/// Writes a passphrase backup of the database `db_name` to `dest_path`.
result<json> export_backup(app& application, const std::string& passphrase, const std::string& dest_path,
                           const std::string& db_name);
result<unit> export_backup(const backup_env& env, const std::string& passphrase, const std::string& dest_path,
                           const std::string& db_name);

/// Restores a passphrase backup over the database `db_name`.
result<json> import_backup(app& application, const std::string& passphrase, const std::string& src_path,
                           const std::string& db_name);
result<unit> import_backup(const backup_env& env, const std::string& passphrase, const std::string& src_path,
                           const std::string& db_name);

/// Answers the new backup's path.
result<json> create_rotating_backup(app& application, const std::string& db_name, const std::string& backups_dir,
                                    std::uint64_t keep_count);
/// Answers the list of backups, newest first.
result<json> list_rotating_backups(app& application, const std::string& db_name, const std::string& backups_dir);
result<json> import_rotating_backup(app& application, const std::string& src_path, const std::string& db_name);

/// Adds the five backup commands, each a task.
void register_backup_commands(command_table& table);

}  // namespace qen
