#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qen {

/// Which addresses the updater may fetch. The product fetches over HTTPS only;
/// a test build may also fetch plain HTTP from this machine (127.0.0.1,
/// localhost or [::1]).
struct http_policy {
  bool allow_loopback_http = false;
  std::string user_agent = "QEN Admin";
};

/// Whether `url` may be fetched under `policy`; the failure names why.
result<unit> check_fetch_url(std::string_view url, const http_policy& policy);

/// GETs `url` into memory; fails on any status but 200 or a body over `max_bytes`.
/// Blocking: call from a pool thread.
result<std::string> http_get(const std::string& url, const http_policy& policy, std::size_t max_bytes);

/// GETs `url` piece by piece. `on_start` receives the announced length (when
/// the server gives one) before the first piece; `on_piece` returns false to
/// stop. Fails on any status but 200, a body over `max_bytes`, or a transfer
/// cut short. Blocking: call from a pool thread.
result<unit> http_get_stream(const std::string& url, const http_policy& policy, std::uint64_t max_bytes,
                             const std::function<void(std::optional<std::uint64_t>)>& on_start,
                             const std::function<bool(const char*, std::size_t)>& on_piece);

}  // namespace qen
