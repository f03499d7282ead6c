#include "platform/sql_confinement.h"

#include <glib.h>

#include <algorithm>

namespace qen {

namespace {

constexpr const char* stays_inside = ": page SQL stays within its own database.";

bool same_word(const char* a, const char* b) { return a && b && g_ascii_strcasecmp(a, b) == 0; }

std::string lower(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = g_ascii_tolower(c);
  return out;
}

// Whether a pragma the page may use is used in an allowed way; `value` is
// its argument (null when it only reads).
bool pragma_allowed(std::string_view name, const char* value) {
  if (std::find(page_pragmas.begin(), page_pragmas.end(), name) == page_pragmas.end()) return false;
  if (name == "journal_mode") return !value || same_word("wal", value) || same_word("delete", value);
  if (name == "foreign_keys" || name == "data_version" || name == "page_size") return !value;
  return true;
}

}  // namespace

void sql_confinement::apply(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // The schema stays trusted: the page's own views and triggers call the JSON
  // functions, which SQLite 3.40 does not mark innocuous. The authorizer below
  // still stands between schema code and anything outside this file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_set_authorizer(db, &sql_confinement::authorize, this);
}

int sql_confinement::refuse(std::string why) {
  if (m_refusal.empty()) m_refusal = std::move(why);
  return SQLITE_DENY;
}

int sql_confinement::authorize(void* self, int action, const char* a, const char* b, const char*, const char*) {
  auto* confinement = static_cast<sql_confinement*>(self);
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      // VACUUM (with or without INTO) attaches its copy the same way.
      return confinement->refuse(std::string("Attaching another database (ATTACH, VACUUM) is not allowed") +
                                 stays_inside);
    case SQLITE_PRAGMA: {
      const std::string name = lower(a);
      if (pragma_allowed(name, b)) return SQLITE_OK;
      return confinement->refuse("PRAGMA " + name + (b ? " = " + std::string(b) : std::string()) + " is not allowed" +
                                 stays_inside);
    }
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
      if (!confinement->m_in_batch) return SQLITE_OK;
      return confinement->refuse(
          "BEGIN, COMMIT, ROLLBACK, SAVEPOINT and RELEASE are not allowed in a batch: the batch is its own "
          "transaction.");
    case SQLITE_FUNCTION:
      if (same_word("load_extension", b))
        return confinement->refuse(std::string("Loading extensions is not allowed") + stays_inside);
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

}  // namespace qen
