/*
 * Serves the page's files out of the compressed table built into the program. A request path is
 * decoded and tried as a series of keys; the first key present is decompressed and paired with a
 * content type taken from its extension. A separate helper inserts a meta element into HTML text.
 */
#include "platform/assets.h"

#include <brotli/decode.h>

#include <array>
#include <cstring>

namespace qen {

const asset_entry* find_asset(const asset_table& table, std::string_view key) {
  // Guards the two modulo operations below against division by zero.
  if (table.count == 0 || table.bucket_count == 0) return nullptr;
  const std::uint32_t bucket = static_cast<std::uint32_t>(asset_hash(key, 0) % table.bucket_count);
  const std::uint32_t slot =
      static_cast<std::uint32_t>(asset_hash(key, table.displacements[bucket]) % table.count);
  const asset_entry& e = table.slots[slot];
  // The hash sends an unknown key to some occupied slot too, so this comparison is what tells a
  // hit from a miss.
  if (e.key_size != key.size() || std::memcmp(e.key, key.data(), key.size()) != 0) return nullptr;
  return &e;
}

std::optional<std::string> load_asset(const asset_table& table, std::string_view key) {
  const asset_entry* e = find_asset(table, key);
  if (!e) return std::nullopt;
  std::string out(e->size, '\0');
  // Holds the buffer's capacity going in and the number of bytes written coming out; a shorter
  // result than the table promised counts as corrupt.
  std::size_t decoded = out.size();
  const auto status = BrotliDecoderDecompress(e->compressed_size, table.blob + e->offset, &decoded,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != e->size) return std::nullopt;
  return out;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string decode_request_path(std::string_view path) {
  // Done before decoding, so a final "%2F" survives as a slash. A lone "/" becomes empty.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out.push_back(path[i]);
      continue;
    }
    const int hi = i + 1 < path.size() ? hex_value(path[i + 1]) : -1;
    const int lo = i + 2 < path.size() ? hex_value(path[i + 2]) : -1;
    // Only the percent sign is consumed here, so the characters after it are kept: "%4G" gives
    // U+FFFD followed by "4G". A valid "%41" gives 4 * 16 + 1 = 65, the letter A.
    if (hi < 0 || lo < 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for an invalid sequence
      continue;
    }
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

std::string mime_type_for(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
  }};
  // Each extension includes its dot, so ".js" cannot match "x.mjs" and the order of the table does
  // not matter. Matching is case-sensitive: "A.PNG" gets the generic type.
  for (const auto& [ext, type] : types)
    if (ends_with(key, ext)) return std::string(type);
  return "application/octet-stream";
}

namespace {

std::string escape_attribute(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  // One pass over the input, so the ampersands of the entities added here are not escaped again.
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string with_head_meta(std::string_view html, std::string_view name, std::string_view content) {
  const auto head = html.find("<head>");
  if (head == std::string_view::npos) return std::string(html);
  // The position just past the tag: in "<html><head>" the tag starts at 6, so the element goes in
  // at 12.
  const auto at = head + std::string_view("<head>").size();
  std::string out(html.substr(0, at));
  out += "<meta name=\"" + escape_attribute(name) + "\" content=\"" + escape_attribute(content) + "\">";
  out += html.substr(at);
  return out;
}

std::optional<served_asset> resolve_asset(const asset_table& table, std::string_view request_path) {
  std::string path = decode_request_path(request_path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // "/about/" arrives here as "about" and is tried as "/about", "/about.html", "/about/index.html"
  // and finally "/index.html", so an unknown path still receives the start page.
  const std::array<std::string, 4> candidates{"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                              "/index.html"};
  for (const auto& key : candidates) {
    if (!find_asset(table, key)) continue;
    auto body = load_asset(table, key);
    // A key that is present but fails to decompress ends the search, rather than letting a later
    // candidate answer in its place.
    if (!body) return std::nullopt;
    return served_asset{key, mime_type_for(key), std::move(*body)};
  }
  return std::nullopt;
}

}  // namespace qen
