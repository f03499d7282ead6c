#include "voice/speech_model.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/app_paths.h"
#include "platform/http_fetch.h"

namespace qen {

// The build's settings (generated from the cache values of the build).
extern const char* const speech_model_url;
extern const char* const speech_model_sha256;

namespace fs = std::filesystem;

namespace {

std::string os_error_text(int err) { return std::system_category().message(err) + " (os error " + std::to_string(err) + ")"; }

// "404 Not Found": the number and the standard reason phrase.
std::string status_text(long code) {
  static const std::pair<long, const char*> phrases[] = {
      {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
      {203, "Non Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
      {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"}, {304, "Not Modified"},
      {305, "Use Proxy"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"},
      {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"},
      {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {407, "Proxy Authentication Required"},
      {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"},
      {412, "Precondition Failed"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
      {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
      {418, "I'm a teapot"}, {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"},
      {424, "Failed Dependency"}, {426, "Upgrade Required"}, {428, "Precondition Required"},
      {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
      {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"}, {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"}, {508, "Loop Detected"}, {510, "Not Extended"},
      {511, "Network Authentication Required"}};
  for (const auto& [number, phrase] : phrases)
    if (number == code) return std::to_string(code) + " " + phrase;
  return std::to_string(code) + " <unknown status code>";
}

struct easy_handle {
  CURL* curl = curl_easy_init();
  ~easy_handle() {
    if (curl) curl_easy_cleanup(curl);
  }
};

struct digest_ctx {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~digest_ctx() { EVP_MD_CTX_free(ctx); }
};

// The ".download" file: written as the body arrives, removed unless kept.
class temp_file {
 public:
  explicit temp_file(fs::path path) : m_path(std::move(path)) {}
  ~temp_file() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_opened && !m_kept) {
      std::error_code ignored;
      fs::remove(m_path, ignored);
    }
  }

  // Fails with the cause text.
  result<unit> write(const char* data, std::size_t n) {
    if (!m_opened) {
      m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (m_fd < 0) return fail(os_error_text(errno));
      m_opened = true;
    }
    while (n > 0) {
      const ssize_t w = ::write(m_fd, data, n);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return fail(os_error_text(errno));
      data += w;
      n -= static_cast<std::size_t>(w);
    }
    return unit{};
  }

  // Flushes to disk and closes; fails with the cause text.
  result<unit> finish() {
    if (!m_opened) {
      // An empty body never reaches here: it is below the size threshold.
      return fail("nothing was written");
    }
    const int fd = std::exchange(m_fd, -1);
    if (::fsync(fd) != 0) {
      const int err = errno;
      ::close(fd);
      return fail(os_error_text(err));
    }
    if (::close(fd) != 0) return fail(os_error_text(errno));
    return unit{};
  }

  void keep() { m_kept = true; }
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
  int m_fd = -1;
  bool m_opened = false;
  bool m_kept = false;
};

struct transfer {
  CURL* curl;
  temp_file* file;
  EVP_MD_CTX* digest;  // null when no checksum is pinned
  long status = 0;
  std::uint64_t received = 0;
  bool refused_status = false;
  std::string write_error;

  static bool success(long status) { return status >= 200 && status <= 299; }

  static std::size_t on_write(char* data, std::size_t size, std::size_t count, void* self_ptr) {
    auto* self = static_cast<transfer*>(self_ptr);
    const std::size_t n = size * count;
    if (self->status == 0) curl_easy_getinfo(self->curl, CURLINFO_RESPONSE_CODE, &self->status);
    // An error page is not written anywhere.
    if (!success(self->status)) {
      self->refused_status = true;
      return 0;
    }
    if (auto written = self->file->write(data, n); !written) {
      self->write_error = written.error();
      return 0;
    }
    if (self->digest) EVP_DigestUpdate(self->digest, data, n);
    self->received += n;
    return n;
  }
};

std::string hex(const unsigned char* bytes, unsigned int n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0xF];
  }
  return out;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

result<unit> download_model(const fs::path& model_path, const model_source& source) {
  const std::string reach = "Could not reach the speech-model download server: ";
  if (auto allowed = check_fetch_url(source.url, http_policy{.allow_loopback_http = source.allow_loopback_http});
      !allowed)
    return fail(reach + allowed.error());
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  easy_handle h;
  if (!h.curl) return fail(reach + "the HTTP client could not be created");

  fs::path temp_path = model_path;
  temp_path += ".download";
  temp_file file(temp_path);
  digest_ctx digest;
  const bool pinned = !source.sha256.empty();
  if (pinned && (!digest.ctx || EVP_DigestInit_ex(digest.ctx, EVP_sha256(), nullptr) != 1))
    return fail(reach + "SHA-256 is not available");
  transfer t{h.curl, &file, pinned ? digest.ctx : nullptr};

  const char* protocols = source.allow_loopback_http ? "http,https" : "https";
  char curl_error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h.curl, CURLOPT_URL, source.url.c_str());
  curl_easy_setopt(h.curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h.curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h.curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h.curl, CURLOPT_NOSIGNAL, 1L);
  // Without these a stalled server would keep the stop command waiting forever.
  curl_easy_setopt(h.curl, CURLOPT_CONNECTTIMEOUT, source.connect_timeout_s);
  curl_easy_setopt(h.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h.curl, CURLOPT_LOW_SPEED_TIME, source.stall_timeout_s);
  curl_easy_setopt(h.curl, CURLOPT_ERRORBUFFER, curl_error);
  curl_easy_setopt(h.curl, CURLOPT_WRITEFUNCTION, &transfer::on_write);
  curl_easy_setopt(h.curl, CURLOPT_WRITEDATA, &t);
  const CURLcode rc = curl_easy_perform(h.curl);
  const std::string cause = curl_error[0] ? std::string(curl_error) : curl_easy_strerror(rc);

  if (t.status == 0) curl_easy_getinfo(h.curl, CURLINFO_RESPONSE_CODE, &t.status);
  if (t.status == 0) return fail(reach + cause);  // no answer at all
  if (t.refused_status || !transfer::success(t.status))
    return fail("Speech-model download failed with HTTP " + status_text(t.status));
  if (!t.write_error.empty()) return fail("Could not write speech model file: " + t.write_error);
  if (rc != CURLE_OK) return fail("Speech-model download was interrupted: " + cause);
  if (t.received < MIN_MODEL_BYTES)
    return fail("Downloaded speech model is smaller than expected (" + std::to_string(t.received) +
                " bytes) — the download likely failed partway.");
  if (auto flushed = file.finish(); !flushed) return fail("Could not write speech model file: " + flushed.error());
  if (pinned) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int md_len = 0;
    EVP_DigestFinal_ex(digest.ctx, md, &md_len);
    if (hex(md, md_len) != lower(source.sha256))
      return fail("Downloaded speech model does not match its expected checksum — the file is damaged or not the expected model.");
  }
  std::error_code ec;
  fs::rename(temp_path, model_path, ec);
  if (ec) return fail("Could not finalize speech model file: " + ec.message());
  file.keep();
  return unit{};
}

}  // namespace

model_source built_in_model_source() {
  return model_source{.url = speech_model_url, .sha256 = speech_model_sha256};
}

result<fs::path> models_dir(const result<fs::path>& app_data) {
  if (!app_data) return fail("Could not resolve app data directory: " + app_data.error());
  const fs::path dir = app_data.value() / "models";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("Could not create models directory: " + ec.message());
  return dir;
}

result<fs::path> ensure_speech_model(const result<fs::path>& app_data, const model_source& source) {
  // One run at a time: a second run waits and then finds the finished file.
  static std::mutex one_run;
  std::lock_guard lock(one_run);

  auto dir = models_dir(app_data);
  if (!dir) return fail(dir.error());
  const fs::path model_path = dir.value() / MODEL_FILE_NAME;
  std::error_code ec;
  const auto size = fs::file_size(model_path, ec);
  if (!ec && size >= MIN_MODEL_BYTES) return model_path;

  if (auto downloaded = download_model(model_path, source); !downloaded) return fail(downloaded.error());
  return model_path;
}

result<fs::path> ensure_speech_model(app& application) {
  return ensure_speech_model(app_data_dir(application.context().config.identifier), built_in_model_source());
}

void prefetch_speech_model(app& application) {
  application.tasks().spawn([&application] { (void)ensure_speech_model(application); });
}

}  // namespace qen
