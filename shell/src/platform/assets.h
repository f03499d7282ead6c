#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_table.h"

namespace qen {

/// The compressed bytes of `key`, or nullptr. One hash, one comparison, no allocation.
const asset_entry* find_asset(const asset_table& table, std::string_view key);

/// The uncompressed bytes of `key`, or nothing when absent (or corrupt).
std::optional<std::string> load_asset(const asset_table& table, std::string_view key);

/// A file served to the window.
struct served_asset {
  std::string key;  // the table key that matched
  std::string mime_type;
  std::string body;
};

/// Resolves a request path from the window against the table: the path, then
/// path + ".html", then path + "/index.html", then "index.html". Nothing when
/// even "index.html" is absent.
std::optional<served_asset> resolve_asset(const asset_table& table, std::string_view request_path);

/// Removes one trailing "/" and percent-decodes; invalid sequences become U+FFFD.
std::string decode_request_path(std::string_view path);

/// The content type for a file name, by extension.
std::string mime_type_for(std::string_view key);

/// `html` with `<meta name="NAME" content="CONTENT">` as the first element of
/// its head (attribute values escaped); unchanged when it has no `<head>`.
std::string with_head_meta(std::string_view html, std::string_view name, std::string_view content);

}  // namespace qen
