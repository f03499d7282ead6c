#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/result.h"

namespace qen {

/// How deep JSON from the page may nest. The page's own calls stay below ten
/// levels; the bound keeps every later recursive copy, comparison or dump of
/// the value far from the end of the stack.
inline constexpr int max_page_json_depth = 64;

/// Parses JSON text from the page without building anything nested deeper
/// than `max_page_json_depth`. Fails (with a message the page can be shown)
/// when the text is not JSON or nests deeper; the parse itself never recurses,
/// so no text can exhaust the stack.
result<json> parse_page_json(std::string_view text);

/// One call from the page: {"id": integer, "cmd": text, "args": object}.
struct page_call {
  std::int64_t id = 0;
  std::string cmd;
  json args = json::object();
};

/// What reading a call message gave: the call, or why it was refused. A
/// refusal with an id settles that call with `error`; without one the message
/// is dropped (there is nothing to answer).
struct page_call_reading {
  std::optional<page_call> call;
  std::optional<std::int64_t> refused_id;
  std::string error;
};

/// Reads one call message as both front doors receive it.
page_call_reading read_page_call(std::string_view text);

class app;

/// What both front doors do with a call message: route it as a call from the
/// main page (`embedded` when the page is the application's own), settle it
/// with the reason it was refused, or drop it with a line on standard error
/// naming `door` when there is no call to answer.
void route_page_call(app& application, std::string_view text, bool embedded, const char* door);

}  // namespace qen
