#include "platform/sql_functions.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/base64.h"

namespace qen {

namespace {

// The decimal text of every byte value, so a list is written by copying, not by formatting: a
// first sync turns tens of megabytes of sealed bytes into these lists.
struct byte_digits {
  char text[256][4];
  unsigned char size[256];
  constexpr byte_digits() : text{}, size{} {
    for (int b = 0; b < 256; ++b) {
      int n = 0;
      if (b >= 100) text[b][n++] = static_cast<char>('0' + b / 100);
      if (b >= 10) text[b][n++] = static_cast<char>('0' + b / 10 % 10);
      text[b][n++] = static_cast<char>('0' + b % 10);
      size[b] = static_cast<unsigned char>(n);
    }
  }
};
constexpr byte_digits digits;

void byte_list(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT)
    return sqlite3_result_error(context, "byte_list() takes base64 text", -1);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const auto bytes = base64_decode(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(args[0]))));
  if (!bytes) return sqlite3_result_error(context, "byte_list() takes standard base64 text", -1);
  // At most three digits and a comma a byte, and the brackets; handed to SQLite without a copy.
  auto* out = static_cast<char*>(sqlite3_malloc64(bytes->size() * 4 + 2));
  if (!out) return sqlite3_result_error_nomem(context);
  char* at = out;
  *at++ = '[';
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    if (i > 0) *at++ = ',';
    const auto b = static_cast<unsigned char>((*bytes)[i]);
    std::memcpy(at, digits.text[b], digits.size[b]);
    at += digits.size[b];
  }
  *at++ = ']';
  sqlite3_result_text64(context, out, static_cast<sqlite3_uint64>(at - out), sqlite3_free, SQLITE_UTF8);
}

}  // namespace

void add_page_sql_functions(sqlite3* db) {
  sqlite3_create_function_v2(db, "byte_list", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             &byte_list, nullptr, nullptr, nullptr);
}

}  // namespace qen
