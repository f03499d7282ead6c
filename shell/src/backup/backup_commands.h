#pragma once
#include <cstdint>
#include <string>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

result<json> export_backup(app& application, const std::string& passphrase, const std::string& dest_path,
                           const std::string& db_name);
result<json> import_backup(app& application, const std::string& passphrase, const std::string& src_path,
                           const std::string& db_name);
result<json> create_rotating_backup(app& application, const std::string& db_name, const std::string& backups_dir,
                                    std::uint64_t keep_count);
result<json> list_rotating_backups(const std::string& db_name, const std::string& backups_dir);
result<json> import_rotating_backup(app& application, const std::string& src_path, const std::string& db_name);

}  // namespace qen
