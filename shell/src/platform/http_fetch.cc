/*
 * Fetches an address with libcurl on the calling thread and sorts the ways it can end into error
 * codes. The address is checked first; then libcurl pushes the body through a write callback,
 * which checks status and size before it passes a piece on. When that callback ends the transfer
 * it records why, since libcurl itself reports only a write error, and the recorded reason is read
 * before libcurl's code. The in-memory variant is the same stream with a callback that appends to
 * a string.
 */
#include "platform/http_fetch.h"

#include <curl/curl.h>
#include <glib.h>

#include <mutex>

namespace qen {

namespace {

// First fetches on several threads at once share one initialisation: the others wait until it is
// done before they create a handle.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Not copyable, as two copies would clean up the same handle. `curl` is null when libcurl could
// not create one, so check it before use.
struct curl_handle {
  CURL* curl = curl_easy_init();
  ~curl_handle() {
    if (curl) curl_easy_cleanup(curl);
  }
  curl_handle() = default;
  curl_handle(const curl_handle&) = delete;
  curl_handle& operator=(const curl_handle&) = delete;
};

// Why the transfer's own callback ended it, when it did.
enum class stop { none, status, too_large, refused };

// The state of one transfer. Its pointers borrow the arguments and locals of http_get_stream, so
// it must not outlive that call.
struct transfer {
  const std::function<void(std::optional<std::uint64_t>)>* on_start;
  const std::function<bool(const char*, std::size_t)>* on_piece;
  CURL* curl;
  std::uint64_t max_bytes;
  http_report* report;
  bool started = false;
  stop stopped = stop::none;

  // Runs once, before the first piece (or after an empty body).
  bool start() {
    // Later calls repeat the first verdict without running on_start again.
    if (started) return stopped == stop::none;
    started = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &report->status);
    if (report->status != 200) {
      stopped = stop::status;
      return false;
    }
    // libcurl gives -1 for an unknown length. That reaches on_start as no value, while an
    // announced 0 reaches it as 0.
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Refuses before any callback runs: with a limit of 1000, an announced 1001 stops here and
    // 1000 goes on.
    if (length > 0 && static_cast<std::uint64_t>(length) > max_bytes) {
      stopped = stop::too_large;
      return false;
    }
    if (*on_start) (*on_start)(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
    return true;
  }

  // Returning fewer bytes than were offered makes libcurl abort, so each refusal sets its reason
  // and returns 0.
  static std::size_t on_write(char* data, std::size_t size, std::size_t count, void* self_ptr) {
    auto* self = static_cast<transfer*>(self_ptr);
    const std::size_t n = size * count;
    if (!self->start()) return 0;
    // Catches a body whose length was not announced. With a limit of 1000 and 900 received, a
    // piece of 200 is refused whole, so on_piece never gets more than the limit in total.
    if (self->report->received + n > self->max_bytes) {
      self->stopped = stop::too_large;
      return 0;
    }
    if (!(*self->on_piece)(data, n)) {
      self->stopped = stop::refused;
      return 0;
    }
    // Counted only after on_piece accepted it, so the report leaves out a refused piece.
    self->report->received += n;
    return n;
  }
};

bool is_loopback_host(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

}  // namespace

result<unit> check_fetch_url(std::string_view url, const http_policy& policy) {
  const std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return fail(errc::forbidden_address, text + " is not a valid address");
  const std::string scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  const std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  const bool has_user = g_uri_get_userinfo(uri) != nullptr;
  g_uri_unref(uri);
  if (host.empty()) return fail(errc::forbidden_address, text + " names no host");
  if (has_user) return fail(errc::forbidden_address, text + " must not carry a user name or password");
  // Comes after the host and user checks, so those bind HTTPS addresses as well.
  if (scheme == "https") return unit{};
  if (scheme == "http" && policy.allow_loopback_http && is_loopback_host(host)) return unit{};
  return fail(errc::forbidden_address, text + " is not an HTTPS address");
}

result<unit> http_get_stream(const std::string& url, const http_policy& policy, std::uint64_t max_bytes,
                             const std::function<void(std::optional<std::uint64_t>)>& on_start,
                             const std::function<bool(const char*, std::size_t)>& on_piece, http_report* report) {
  http_report own_report;
  if (!report) report = &own_report;
  *report = {};
  if (auto ok = check_fetch_url(url, policy); !ok) return ok;
  init_curl_once();
  curl_handle h;
  if (!h.curl) return fail(errc::unreachable, "the HTTP client could not start");
  transfer t{&on_start, &on_piece, h.curl, max_bytes, report};
  // Redirects obey the same rule as the first address.
  const char* protocols = policy.allow_loopback_http ? "http,https" : "https";
  char curl_error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h.curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h.curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h.curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.curl, CURLOPT_MAXREDIRS, policy.max_redirects);
  // Keeps libcurl from using signals for its timeouts, which does not suit a process with several
  // threads.
  curl_easy_setopt(h.curl, CURLOPT_NOSIGNAL, 1L);
  // Without these a stalled server would hold the calling thread (and a
  // stop command waiting on it) forever.
  curl_easy_setopt(h.curl, CURLOPT_CONNECTTIMEOUT, policy.connect_timeout_s);
  // Abandons the transfer when it stays below one byte per second for stall_timeout_s. No limit is
  // set on the total time, so a slow download that keeps moving may finish.
  curl_easy_setopt(h.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h.curl, CURLOPT_LOW_SPEED_TIME, policy.stall_timeout_s);
  curl_easy_setopt(h.curl, CURLOPT_USERAGENT, policy.user_agent.c_str());
  curl_easy_setopt(h.curl, CURLOPT_ERRORBUFFER, curl_error);
  curl_easy_setopt(h.curl, CURLOPT_WRITEFUNCTION, &transfer::on_write);
  curl_easy_setopt(h.curl, CURLOPT_WRITEDATA, &t);
  const CURLcode rc = curl_easy_perform(h.curl);
  // The buffer holds the more exact text but may be empty; then the general text for the code is
  // used.
  if (rc != CURLE_OK) report->cause = curl_error[0] ? std::string(curl_error) : curl_easy_strerror(rc);

  const auto answered = [&] { return "the server answered " + std::to_string(report->status) + " for " + url; };
  // Must come before the checks of `rc`: a stop by the callback also makes `rc` an error, which
  // would be reported as an interruption.
  switch (t.stopped) {
    case stop::status:
      return fail(errc::http_status, answered());
    case stop::too_large:
      return fail(errc::too_large, "the file at " + url + " is larger than " + std::to_string(max_bytes) + " bytes");
    case stop::refused:
      return fail(errc::stopped, "the download was stopped");
    case stop::none:
      break;
  }
  // No body arrived, so start() never read the status. Reading it here tells a server that
  // answered and then stalled (interrupted) from one that never answered (status 0, unreachable).
  if (rc != CURLE_OK && !t.started) curl_easy_getinfo(h.curl, CURLINFO_RESPONSE_CODE, &report->status);
  if (rc != CURLE_OK && report->status == 0)
    return fail(errc::unreachable, "could not fetch " + url + ": " + report->cause);
  if (rc == CURLE_PARTIAL_FILE) return fail(errc::interrupted, "the download from " + url + " was cut short");
  if (rc != CURLE_OK) return fail(errc::interrupted, "could not fetch " + url + ": " + report->cause);
  // An empty body never reached the write callback: its status is checked here.
  if (!t.start()) return fail(errc::http_status, answered());
  return unit{};
}

// The null on_start becomes an empty function, which start() skips. `max_bytes` bounds the memory
// used, and a body that broke off is dropped, not returned in part.
result<std::string> http_get(const std::string& url, const http_policy& policy, std::size_t max_bytes) {
  std::string body;
  auto ok = http_get_stream(url, policy, max_bytes, nullptr, [&](const char* data, std::size_t n) {
    body.append(data, n);
    return true;
  });
  if (!ok) return ok.fault();
  return body;
}

}  // namespace qen
