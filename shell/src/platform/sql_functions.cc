#include "platform/sql_functions.h"

#include <string>
#include <string_view>

#include "platform/base64.h"

namespace qen {

namespace {

void byte_list(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT)
    return sqlite3_result_error(context, "byte_list() takes base64 text", -1);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const auto bytes = base64_decode(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(args[0]))));
  if (!bytes) return sqlite3_result_error(context, "byte_list() takes standard base64 text", -1);
  std::string out;
  out.reserve(bytes->size() * 4 + 2);
  out += '[';
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(static_cast<unsigned char>((*bytes)[i]));
  }
  out += ']';
  sqlite3_result_text64(context, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void add_page_sql_functions(sqlite3* db) {
  sqlite3_create_function_v2(db, "byte_list", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             &byte_list, nullptr, nullptr, nullptr);
}

}  // namespace qen
