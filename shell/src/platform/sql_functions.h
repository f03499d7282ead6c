#pragma once
#include <sqlite3.h>

namespace qen {

/// Adds the SQL functions of our own that page statements may call on `db`:
///   byte_list(base64 text) → the JSON text of its bytes as numbers, "[12,0,255]"
///   byte_list_base64(text) → the base64 of a stored byte list ("[0,1,255]" → "AAH/")
///   sealed_payload_base64(text) → a stored sealed payload with its byte lists as base64,
///     '{"v":1,"iv":[..],"cipher":[..]}' → '{"v":1,"iv":"..","cipher":".."}'
/// Sealed records are stored as such byte lists; the page sends their bytes as
/// base64, a third of the size, and the database writes the stored form. Reads
/// that only open the records ask for base64 back; a text not in the stored form
/// comes back unchanged, so such a row fails to open on the page as it did.
void add_page_sql_functions(sqlite3* db);

}  // namespace qen
