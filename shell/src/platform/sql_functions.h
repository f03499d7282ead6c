#pragma once
#include <sqlite3.h>

namespace qen {

/// Adds the SQL functions of our own that page statements may call on `db`:
///   byte_list(base64 text) → the JSON text of its bytes as numbers, "[12,0,255]"
/// Sealed records are stored as such byte lists; the page sends their bytes as
/// base64, a third of the size, and the database writes the stored form.
void add_page_sql_functions(sqlite3* db);

}  // namespace qen
