#pragma once
// The one HTTP client (libcurl): the updater and the speech model fetch
// through it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qen {

/// Which addresses may be fetched, and how patiently. The product fetches
/// over HTTPS only, redirects included; a test build may also fetch plain
/// HTTP from this machine (127.0.0.1, localhost or [::1]).
struct http_policy {
  bool allow_loopback_http = false;
  std::string user_agent = "QEN Admin";
  /// Seconds to connect before giving up.
  long connect_timeout_s = 20;
  /// Seconds without a single byte arriving before the transfer is abandoned.
  long stall_timeout_s = 60;
  long max_redirects = 5;
};

/// What became of a transfer, filled in success and failure alike.
struct http_report {
  long status = 0;             // the final answer's status; 0 when none came
  std::uint64_t received = 0;  // body bytes handed on
  std::string cause;           // libcurl's text for a failed transfer
};

/// Whether `url` may be fetched under `policy`; the failure (code
/// errc::forbidden_address) names why.
result<unit> check_fetch_url(std::string_view url, const http_policy& policy);

/// GETs `url` piece by piece. `on_start` receives the announced length (when
/// the server gives one) before the first piece; `on_piece` returns false to
/// stop. Only a 200 answer is read: error pages reach no callback.
///
/// Fails with a code: errc::forbidden_address, errc::unreachable (no answer
/// at all), errc::http_status, errc::too_large (a body over `max_bytes`,
/// announced or received), errc::stopped (`on_piece` refused),
/// errc::interrupted (the transfer broke off after the answer began).
/// `report` (optional) receives the status, the byte count and the cause.
/// Blocking: call from a pool thread.
result<unit> http_get_stream(const std::string& url, const http_policy& policy, std::uint64_t max_bytes,
                             const std::function<void(std::optional<std::uint64_t>)>& on_start,
                             const std::function<bool(const char*, std::size_t)>& on_piece,
                             http_report* report = nullptr);

/// GETs `url` into memory, with the failures of http_get_stream.
/// Blocking: call from a pool thread.
result<std::string> http_get(const std::string& url, const http_policy& policy, std::size_t max_bytes);

}  // namespace qen
