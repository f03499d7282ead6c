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

// Reads the JSON byte list at `at` ("[12,0,255]", as JSON.stringify writes it: no spaces, no
// leading zeros) into `bytes` and moves `at` past it. Anything else answers false, and the caller
// hands the stored text on unchanged, so the page meets exactly what it met before.
bool read_byte_list(std::string_view text, std::size_t& at, std::string& bytes) {
  if (at >= text.size() || text[at] != '[') return false;
  ++at;
  if (at < text.size() && text[at] == ']') return false;  // an empty list stays as stored
  for (;;) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    unsigned value = 0;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 4)
      value = value * 10 + static_cast<unsigned>(text[at++] - '0');
    if (value > 255 || (text[first] == '0' && at - first > 1)) return false;
    bytes.push_back(static_cast<char>(value));
    if (at >= text.size()) return false;
    if (text[at] == ']') return ++at, true;
    if (text[at++] != ',') return false;
  }
}

std::string_view text_of(sqlite3_value* value) {
  return {reinterpret_cast<const char*>(sqlite3_value_text(value)),
          static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

void result_string(sqlite3_context* context, const std::string& text) {
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void byte_list_base64(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT) return sqlite3_result_value(context, args[0]);
  const auto text = text_of(args[0]);
  std::string bytes;
  std::size_t at = 0;
  if (!read_byte_list(text, at, bytes) || at != text.size()) return sqlite3_result_value(context, args[0]);
  result_string(context, base64_encode(bytes));
}

// Takes `literal` at `at`, moving past it.
bool take(std::string_view text, std::size_t& at, std::string_view literal) {
  if (text.substr(at, literal.size()) != literal) return false;
  at += literal.size();
  return true;
}

void sealed_payload_base64(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT) return sqlite3_result_value(context, args[0]);
  const auto text = text_of(args[0]);
  std::size_t at = 0;
  if (!take(text, at, "{\"v\":")) return sqlite3_result_value(context, args[0]);
  const std::size_t version_at = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  const auto version = text.substr(version_at, at - version_at);
  std::string iv, cipher;
  if (version.empty() || !take(text, at, ",\"iv\":") || !read_byte_list(text, at, iv) ||
      !take(text, at, ",\"cipher\":") || !read_byte_list(text, at, cipher) || !take(text, at, "}") || at != text.size())
    return sqlite3_result_value(context, args[0]);
  std::string out;
  out.reserve(text.size() / 2);
  out.append("{\"v\":").append(version).append(",\"iv\":\"").append(base64_encode(iv));
  out.append("\",\"cipher\":\"").append(base64_encode(cipher)).append("\"}");
  result_string(context, out);
}

}  // namespace

void add_page_sql_functions(sqlite3* db) {
  constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "byte_list", 1, flags, nullptr, &byte_list, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "byte_list_base64", 1, flags, nullptr, &byte_list_base64, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "sealed_payload_base64", 1, flags, nullptr, &sealed_payload_base64, nullptr, nullptr,
                             nullptr);
}

}  // namespace qen
