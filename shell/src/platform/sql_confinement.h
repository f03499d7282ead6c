#pragma once
#include <sqlite3.h>

#include <array>
#include <string>
#include <string_view>

namespace qen {

/// The pragmas page SQL may run, by name. Each reads the database's own
/// structure or state; the two that take a setting are limited further
/// (`journal_mode` to WAL or DELETE, `foreign_keys` to reading).
/// `data_version` and `page_size` (read only) are asked by the full-text
/// modules themselves while they work.
inline constexpr std::array<std::string_view, 15> page_pragmas = {
    "table_info",     "table_xinfo",      "table_list",        "index_list",      "index_info",
    "index_xinfo",    "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check",
    "wal_checkpoint", "journal_mode",     "foreign_keys",      "data_version",    "page_size"};

/// Keeps the page's SQL inside the one database file a connection opened: no
/// attached databases (so no ATTACH and no VACUUM, whose INTO form writes a
/// copy anywhere), no extensions, no pragmas beyond `page_pragmas`, and
/// SQLite's defensive mode, so not even schema code reaches what the page
/// may not. Used on the connection's own thread.
class sql_confinement {
 public:
  /// Applies the settings and installs the authorizer on `db`, after the
  /// shell's own set-up statements ran. The object must outlive `db`'s use.
  void apply(sqlite3* db);

  /// Forgets the reason of an earlier refusal; call before each statement.
  void reset() { m_refusal.clear(); }

  /// Why the authorizer refused part of the current statement, or empty.
  const std::string& refusal() const { return m_refusal; }

  /// While a batch runs, its statements may not begin, end or mark a
  /// transaction: the batch is its own transaction, all or nothing.
  void set_in_batch(bool in_batch) { m_in_batch = in_batch; }

 private:
  static int authorize(void* self, int action, const char* a, const char* b, const char* c, const char* d);
  int refuse(std::string why);

  std::string m_refusal;
  bool m_in_batch = false;
};

}  // namespace qen
