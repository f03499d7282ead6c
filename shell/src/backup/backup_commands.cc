#include "backup/backup_commands.h"

#include "platform/unavailable_service.h"

namespace qen {

namespace {
failure unavailable() { return fail(not_available_message("Database backups")); }
}  // namespace

result<json> export_backup(app&, const std::string&, const std::string&, const std::string&) { return unavailable(); }
result<json> import_backup(app&, const std::string&, const std::string&, const std::string&) { return unavailable(); }
result<json> create_rotating_backup(app&, const std::string&, const std::string&, std::uint64_t) {
  return unavailable();
}
result<json> list_rotating_backups(const std::string&, const std::string&) { return unavailable(); }
result<json> import_rotating_backup(app&, const std::string&, const std::string&) { return unavailable(); }

}  // namespace qen
