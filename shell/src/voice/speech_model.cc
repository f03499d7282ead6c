/*
 * Makes sure a speech model file is on disk and hands back its path. A caller resolves the models
 * folder, accepts a large enough file already there, and otherwise streams the download into an
 * atomic file while hashing it. The new file is committed only after its size and, when a checksum
 * is configured, its digest have passed. Failures come back as message texts for the caller to
 * pass on. A process-wide mutex covers the check and the download together, so the background
 * prefetch and a later foreground call share one result.
 */
#include "voice/speech_model.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/base64.h"
#include "platform/http_fetch.h"

namespace qen {

// The build's settings (generated from the cache values of the build).
extern const char* const speech_model_url;
extern const char* const speech_model_sha256;

namespace fs = std::filesystem;

namespace {

// Callers pass the raw errno-style value, so the text carries both the system's message and the
// number, as in "No such file or directory (os error 2)" on Linux.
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
  // Servers may send codes outside the table; the number is still shown, as in "599 <unknown
  // status code>".
  return std::to_string(code) + " <unknown status code>";
}

// Owns the OpenSSL context so that each early return of the download frees it. Copying is deleted
// because two owners would free the same context twice. The allocation may yield null, which
// EVP_MD_CTX_free accepts and which the caller tests before hashing.
struct digest_ctx {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~digest_ctx() { EVP_MD_CTX_free(ctx); }
  digest_ctx() = default;
  digest_ctx(const digest_ctx&) = delete;
  digest_ctx& operator=(const digest_ctx&) = delete;
};

// Only A to F are changed, the letters hex digits use, so a checksum configured in upper case
// compares equal as well.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Fetches the body into a pending file, then checks length and digest before the commit. The order
// matters: a return before the commit leaves an existing model file as it was.
result<unit> download_model(const fs::path& model_path, const model_source& source) {
  const std::string reach = "Could not reach the speech-model download server: ";
  const http_policy policy{.allow_loopback_http = source.allow_loopback_http,
                           .connect_timeout_s = source.connect_timeout_s,
                           .stall_timeout_s = source.stall_timeout_s,
                           .max_redirects = 10};
  // The address is checked against the policy before a file is created, so a refused URL leaves
  // nothing on disk.
  if (auto allowed = check_fetch_url(source.url, policy); !allowed) return fail(reach + allowed.error());

  digest_ctx digest;
  // Without a configured checksum the digest is neither set up nor compared, and the minimum size
  // is the remaining check.
  const bool pinned = !source.sha256.empty();
  if (pinned && (!digest.ctx || EVP_DigestInit_ex(digest.ctx, EVP_sha256(), nullptr) != 1))
    return fail(reach + "SHA-256 is not available");
  // The file appears under the model's name only once complete and checked.
  auto file = atomic_file::create(model_path, 0644);
  if (!file) return fail("Could not write speech model file: " + os_error_text(file.code().value()));
  // The body callback can only answer true or false, so the cause of a failed write is kept here
  // for the message below.
  std::error_code write_error;
  http_report report;
  auto fetched = http_get_stream(
      source.url, policy, UINT64_MAX, nullptr,
      [&](const char* data, std::size_t n) {
        if (auto written = file.value().write(data, n); !written) {
          write_error = written.code();
          return false;
        }
        // Hashing follows the successful write, so the digest covers the same bytes in the same
        // order as the file.
        if (pinned) EVP_DigestUpdate(digest.ctx, data, n);
        return true;
      },
      &report);
  if (!fetched) {
    if (fetched.code() == errc::unreachable) return fail(reach + report.cause);
    if (fetched.code() == errc::http_status)
      return fail("Speech-model download failed with HTTP " + status_text(report.status));
    // The callback returns false only after a failed write, so a stopped transfer is reported as a
    // disk error, not a network one.
    if (fetched.code() == errc::stopped)
      return fail("Could not write speech model file: " + os_error_text(write_error.value()));
    return fail("Speech-model download was interrupted: " + report.cause);
  }
  // Catches a short body that arrived with a success status: an error page of 20,000 bytes is far
  // below 104,857,600 and is refused here, before the digest is looked at.
  if (report.received < MIN_MODEL_BYTES)
    return fail("Downloaded speech model is smaller than expected (" + std::to_string(report.received) +
                " bytes) — the download likely failed partway.");
  if (pinned) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int md_len = 0;
    EVP_DigestFinal_ex(digest.ctx, md, &md_len);
    if (hex_encode(md, md_len) != lower(source.sha256))
      return fail("Downloaded speech model does not match its expected checksum — the file is damaged or not the expected model.");
  }
  if (auto placed = file.value().commit(); !placed)
    return fail("Could not finalize speech model file: " + os_error_text(placed.code().value()));
  return unit{};
}

}  // namespace

// The fields not named keep their defaults: no plain HTTP, 30 seconds to connect and 60 seconds of
// stall. Both settings must be non-null, since they initialise std::string members.
model_source built_in_model_source() {
  return model_source{.url = speech_model_url, .sha256 = speech_model_sha256};
}

result<fs::path> models_dir(const result<fs::path>& app_data) {
  if (!app_data) return fail("Could not resolve app data directory: " + app_data.error());
  const fs::path dir = app_data.value() / "models";
  std::error_code ec;
  // An existing directory is not an error here, so repeated calls succeed.
  fs::create_directories(dir, ec);
  if (ec) return fail("Could not create models directory: " + ec.message());
  return dir;
}

result<fs::path> ensure_speech_model(const result<fs::path>& app_data, const model_source& source) {
  // One run at a time: a second run waits and then finds the finished file.
  static std::mutex one_run;
  // Held through the whole download. If that download fails, the next waiter finds no usable file
  // and tries again itself.
  std::lock_guard lock(one_run);

  auto dir = models_dir(app_data);
  if (!dir) return fail(dir.error());
  const fs::path model_path = dir.value() / MODEL_FILE_NAME;
  std::error_code ec;
  const auto size = fs::file_size(model_path, ec);
  // The error code must be tested first: for a missing file file_size returns the largest
  // uintmax_t value, which would pass the size comparison. The checksum is compared at download
  // time, not here.
  if (!ec && size >= MIN_MODEL_BYTES) return model_path;

  if (auto downloaded = download_model(model_path, source); !downloaded) return fail(downloaded.error());
  return model_path;
}

result<fs::path> ensure_speech_model(app& application) {
  return ensure_speech_model(app_data_dir(application.context().config.identifier), built_in_model_source());
}

void prefetch_speech_model(app& application) {
  // The task holds a reference, so the application must outlive it. Dropping the result loses
  // nothing lasting, because a later ensure call repeats the check and reports its own failure.
  application.tasks().spawn([&application] { (void)ensure_speech_model(application); });
}

}  // namespace qen
