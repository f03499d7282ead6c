#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/bridge.h"
#include "platform/result.h"

namespace qen {

class recording_desktop;

struct loopback_options {
  std::uint16_t port = 0;  // 0: any free port
  /// When set, the token is written here (mode 0600) instead of being printed.
  std::optional<std::filesystem::path> token_file;
  /// When set, tests drive it over HTTP with the token in "X-QEN-Token":
  /// POST /__qen/test/dialog-answers (a JSON list: path, list of paths or
  /// null per dialog) and GET /__qen/test/record (what was recorded).
  recording_desktop* desktop = nullptr;
  /// When set, the school server the page should talk to instead of its
  /// built-in address: pages are served with it in a `qen-server` meta tag,
  /// so one page build serves hosts next to stand-ins on any port.
  std::optional<std::string> server_url;
};

/// The second front door: the embedded page, its commands and services over
/// HTTP and one WebSocket on 127.0.0.1 only, for browser tests and development.
/// A 256-bit token is made per launch. A browser trades it once, in the query
/// of the printed address (`/?launch=<token>`), for an HttpOnly SameSite=Strict
/// cookie named cookie_name() holding it, so page script never sees it. The
/// socket upgrade needs that cookie (non-browser clients send it as a `Cookie`
/// header) together with this host's own Origin; one page is served at a time
/// (a newer socket replaces the older). Main thread only.
class loopback_host final : public page_transport {
 public:
  static result<std::unique_ptr<loopback_host>> create(app& application, const loopback_options& options);
  ~loopback_host() override;

  /// "http://127.0.0.1:<port>"
  const std::string& origin() const;
  const std::string& token() const;
  /// "qen-loopback-<port>": cookies are shared across the ports of a host.
  const std::string& cookie_name() const;

  void deliver(const std::string& message) override;

  struct impl;

 private:
  explicit loopback_host(std::unique_ptr<impl> p);
  std::unique_ptr<impl> m_impl;
};

/// Compares two secrets in time that depends only on their lengths.
bool constant_time_equal(std::string_view a, std::string_view b);

/// 32 bytes from the system's random source, as 64 lowercase hex digits.
result<std::string> make_token();

}  // namespace qen
