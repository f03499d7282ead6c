#include "platform/http_fetch.h"

#include <curl/curl.h>
#include <glib.h>

#include <mutex>

namespace qen {

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct curl_handle {
  CURL* curl = curl_easy_init();
  ~curl_handle() {
    if (curl) curl_easy_cleanup(curl);
  }
};

struct transfer {
  const std::function<void(std::optional<std::uint64_t>)>* on_start;
  const std::function<bool(const char*, std::size_t)>* on_piece;
  CURL* curl;
  std::uint64_t max_bytes;
  std::uint64_t received = 0;
  bool started = false;
  long status = 0;
  std::string stop_reason;  // why a piece was refused

  bool start() {
    if (started) return true;
    started = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
      stop_reason = "status";
      return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0 && static_cast<std::uint64_t>(length) > max_bytes) {
      stop_reason = "too large";
      return false;
    }
    if (*on_start) (*on_start)(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
    return true;
  }

  static std::size_t on_write(char* data, std::size_t size, std::size_t count, void* self_ptr) {
    auto* self = static_cast<transfer*>(self_ptr);
    const std::size_t n = size * count;
    if (!self->start()) return 0;
    self->received += n;
    if (self->received > self->max_bytes) {
      self->stop_reason = "too large";
      return 0;
    }
    if (!(*self->on_piece)(data, n)) {
      self->stop_reason = "refused";
      return 0;
    }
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
  if (!uri) return fail(text + " is not a valid address");
  const std::string scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  const std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  const bool has_user = g_uri_get_userinfo(uri) != nullptr;
  g_uri_unref(uri);
  if (host.empty()) return fail(text + " names no host");
  if (has_user) return fail(text + " must not carry a user name or password");
  if (scheme == "https") return unit{};
  if (scheme == "http" && policy.allow_loopback_http && is_loopback_host(host)) return unit{};
  return fail(text + " is not an HTTPS address");
}

result<unit> http_get_stream(const std::string& url, const http_policy& policy, std::uint64_t max_bytes,
                             const std::function<void(std::optional<std::uint64_t>)>& on_start,
                             const std::function<bool(const char*, std::size_t)>& on_piece) {
  if (auto ok = check_fetch_url(url, policy); !ok) return fail(ok.error());
  init_curl_once();
  curl_handle h;
  if (!h.curl) return fail("the HTTP client could not start");
  transfer t{&on_start, &on_piece, h.curl, max_bytes};
  const char* protocols = policy.allow_loopback_http ? "http,https" : "https";
  char curl_error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h.curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h.curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h.curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h.curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.curl, CURLOPT_CONNECTTIMEOUT, 20L);
  // A stalled server is given up after a minute without progress.
  curl_easy_setopt(h.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h.curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(h.curl, CURLOPT_USERAGENT, policy.user_agent.c_str());
  curl_easy_setopt(h.curl, CURLOPT_ERRORBUFFER, curl_error);
  curl_easy_setopt(h.curl, CURLOPT_WRITEFUNCTION, &transfer::on_write);
  curl_easy_setopt(h.curl, CURLOPT_WRITEDATA, &t);
  const CURLcode rc = curl_easy_perform(h.curl);

  if (t.stop_reason == "status") return fail("the server answered " + std::to_string(t.status) + " for " + url);
  if (t.stop_reason == "too large") return fail("the file at " + url + " is larger than " + std::to_string(max_bytes) + " bytes");
  if (t.stop_reason == "refused") return fail("the download was stopped");
  if (rc == CURLE_PARTIAL_FILE) return fail("the download from " + url + " was cut short");
  if (rc != CURLE_OK)
    return fail("could not fetch " + url + ": " + (curl_error[0] ? std::string(curl_error) : curl_easy_strerror(rc)));
  if (!t.start()) return fail("the server answered " + std::to_string(t.status) + " for " + url);  // empty body
  return unit{};
}

result<std::string> http_get(const std::string& url, const http_policy& policy, std::size_t max_bytes) {
  std::string body;
  auto ok = http_get_stream(url, policy, max_bytes, nullptr, [&](const char* data, std::size_t n) {
    body.append(data, n);
    return true;
  });
  if (!ok) return fail(ok.error());
  return body;
}

}  // namespace qen
