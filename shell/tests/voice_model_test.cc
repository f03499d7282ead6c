// Speech model provisioning against a loopback server: what is kept, what is
// refused, and that nothing partial is ever left beside the model.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "http_fixture_server.h"
#include "test_support.h"
#include "voice/speech_model.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::generated_byte;
using testing::http_fixture_server;
using testing::temp_dir;

// Hashes the body that the server generates for a given length without holding all of it: the body
// is over 100 MB, the buffer 64 KiB. Each byte depends on its offset in the whole body, hence done
// + k and not k alone.
std::string body_sha256(std::uint64_t length) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  std::string chunk(1 << 16, '\0');
  for (std::uint64_t done = 0; done < length;) {
    // The last piece may be shorter. For 104857617 bytes there are 1600 full pieces of 65536 and
    // one of 17.
    const std::uint64_t n = std::min<std::uint64_t>(chunk.size(), length - done);
    for (std::uint64_t k = 0; k < n; ++k) chunk[k] = generated_byte(done + k);
    EVP_DigestUpdate(ctx, chunk.data(), n);
    done += n;
  }
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx, md, &len);
  EVP_MD_CTX_free(ctx);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // High half first, then low: the byte 0xAF becomes "af". The 32 bytes of SHA-256 make 64
  // lower-case digits.
  for (unsigned int i = 0; i < len; ++i) hex += {digits[md[i] >> 4], digits[md[i] & 15]};
  return hex;
}

// Each test gets its own temporary folder and its own server, so file listings and request counts
// start from nothing and can be checked as absolute numbers.
class voice_model : public ::testing::Test {
 protected:
  // The stall cases pass a short stall time-out to stay quick; every other
  // download keeps a long one, since a 100 MB body served under a sanitizer
  // on a busy machine can pause for over a second without being stalled.
  model_source source(const std::string& path, std::string sha256 = "", long stall_timeout_s = 30) {
    return model_source{.url = server.url(path), .sha256 = std::move(sha256), .allow_loopback_http = true,
                        .connect_timeout_s = 2, .stall_timeout_s = stall_timeout_s};
  }
  // Returns a result because ensure_speech_model takes the folder as one and reports a folder that
  // could not be resolved itself.
  result<fs::path> app_data() const { return home.path() / "app"; }
  fs::path models() const { return home.path() / "app" / "models"; }
  fs::path model_file() const { return models() / "ggml-base.en.bin"; }

  // The models folder holds exactly these names afterwards.
  std::vector<std::string> models_listing() const {
    // A missing folder gives an empty list, so "empty" means that no file is there, whether or not
    // the folder was created. The sort is needed because directory iteration has no fixed order.
    std::vector<std::string> names;
    if (fs::exists(models()))
      for (const auto& e : fs::directory_iterator(models())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Creates an empty file and extends it, which sets the size without writing 100 MB. The contents
  // are zeros, enough for tests in which only the size of an existing file matters.
  void place_model(std::uint64_t size) {
    fs::create_directories(models());
    std::ofstream(model_file()).close();
    fs::resize_file(model_file(), size);
  }

  temp_dir home;
  http_fixture_server server;
};

constexpr std::uint64_t min_bytes = MIN_MODEL_BYTES;

// The lower size limit is inclusive: 104857599 bytes are refused and 104857600 are kept. An HTTP
// error status is reported as such, even though its body is also far too small.
TEST_F(voice_model, downloads_are_refused_or_kept_as_the_body_says) {
  struct download_case {
    const char* note;
    http_fixture_server::response route;
    std::string expected_error;  // empty: success
  };
  const download_case cases[] = {
      {"404", {.status = 404, .length = 9}, "Speech-model download failed with HTTP 404 Not Found"},
      {"500", {.status = 500, .length = 0}, "Speech-model download failed with HTTP 500 Internal Server Error"},
      {"a small file", {.length = 1234},
       "Downloaded speech model is smaller than expected (1234 bytes) — the download likely failed partway."},
      {"an empty body", {.length = 0},
       "Downloaded speech model is smaller than expected (0 bytes) — the download likely failed partway."},
      {"one byte under the limit", {.length = min_bytes - 1},
       "Downloaded speech model is smaller than expected (104857599 bytes) — the download likely failed partway."},
      {"exactly the limit", {.length = min_bytes}, ""},
  };
  for (const auto& c : cases) {
    // Starts each row without a model; one of sufficient size left in place would be used without
    // asking the server.
    fs::remove_all(models());
    server.set("/model", c.route);
    auto got = ensure_speech_model(app_data(), source("/model"));
    if (c.expected_error.empty()) {
      ASSERT_TRUE(got.ok()) << c.note << ": " << got.error();
      EXPECT_EQ(got.value(), model_file());
      EXPECT_EQ(fs::file_size(model_file()), c.route.length);
      EXPECT_EQ(models_listing(), std::vector<std::string>{"ggml-base.en.bin"}) << c.note;
    } else {
      ASSERT_FALSE(got.ok()) << c.note;
      EXPECT_EQ(got.error(), c.expected_error) << c.note;
      EXPECT_TRUE(models_listing().empty()) << c.note << ": nothing may stay on disk";
    }
  }
}

// The checksum is that of the body at the redirect's target, so success shows that the redirect
// was followed and the hash taken over the final bytes. The byte read back lies 10 past the size
// limit, in the last stretch of the file.
TEST_F(voice_model, a_kept_model_is_the_bytes_served_and_a_redirect_is_followed) {
  server.set("/moved", {.status = 302, .length = 0, .location = server.url("/model")});
  server.set("/model", {.length = min_bytes + 17});
  auto got = ensure_speech_model(app_data(), source("/moved", body_sha256(min_bytes + 17)));
  ASSERT_TRUE(got.ok()) << got.error();
  std::ifstream in(model_file(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(min_bytes + 10));
  char c = 0;
  in.get(c);
  EXPECT_EQ(c, generated_byte(min_bytes + 10));
}

TEST_F(voice_model, a_checksum_mismatch_keeps_nothing) {
  place_model(1000);  // a too-small model that must not be replaced by a wrong one
  server.set("/model", {.length = min_bytes});
  // Has the length of a SHA-256 in hex but not the value for this body, so the download completes
  // and fails only at the comparison.
  auto got = ensure_speech_model(app_data(), source("/model", std::string(64, 'a')));
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error(),
            "Downloaded speech model does not match its expected checksum — the file is damaged or not the expected "
            "model.");
  // The one name left is the old file, so the rejected download was removed; the size below shows
  // that the old file was not overwritten.
  EXPECT_EQ(models_listing(), std::vector<std::string>{"ggml-base.en.bin"});
  EXPECT_EQ(fs::file_size(model_file()), 1000u);
}

// The wording depends on how far the exchange got. Once the response head has arrived a failure is
// an interruption; without a head the server counts as not reached. The first two rows announce
// the full size but send 5000 bytes.
TEST_F(voice_model, a_stalled_or_cut_transfer_times_out_and_leaves_no_partial_file) {
  struct stall_case {
    const char* note;
    http_fixture_server::response route;
    std::string expected_prefix;
  };
  const stall_case cases[] = {
      {"stalls after part of the body", {.length = 5000, .announced = min_bytes, .stall_after_body = true},
       "Speech-model download was interrupted: "},
      {"cut short by the server", {.length = 5000, .announced = min_bytes},
       "Speech-model download was interrupted: "},
      {"never answers", {.stall_before_head = true}, "Could not reach the speech-model download server: "},
  };
  for (const auto& c : cases) {
    server.set("/model", c.route);
    // A stall time-out of one second keeps the waiting rows short.
    auto got = ensure_speech_model(app_data(), source("/model", "", 1));
    ASSERT_FALSE(got.ok()) << c.note;
    // rfind with position 0 tests for a prefix. The text after it comes from the transfer layer
    // and is only printed, not compared.
    EXPECT_EQ(got.error().rfind(c.expected_prefix, 0), 0u) << c.note << ": " << got.error();
    EXPECT_TRUE(models_listing().empty()) << c.note;
  }
}

TEST_F(voice_model, a_closed_port_or_a_plain_http_address_cannot_be_reached) {
  // The probe server is destroyed when the lambda returns, which leaves a port number that it no
  // longer listens on.
  const int port = [] {
    http_fixture_server probe;  // take a port, then free it
    return probe.port();
  }();
  // Keeps plain loopback HTTP allowed, so this failure comes from the connection and not from the
  // address check.
  auto closed = source("/model");
  closed.url = "http://127.0.0.1:" + std::to_string(port) + "/model";
  auto got = ensure_speech_model(app_data(), closed);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().rfind("Could not reach the speech-model download server: ", 0), 0u) << got.error();

  // The opposite case: the server is up at this address, but plain HTTP is not allowed. The
  // request count of 0 at the end shows that the refusal comes before any request.
  auto product_policy = source("/model");
  product_policy.allow_loopback_http = false;
  got = ensure_speech_model(app_data(), product_policy);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error(), "Could not reach the speech-model download server: " + product_policy.url +
                             " is not an HTTPS address");
  EXPECT_EQ(server.requests(), 0);
}

// No route is set for this path, so success can only come from the file on disk. The limit is
// inclusive for an existing file as well.
TEST_F(voice_model, an_existing_file_at_the_limit_is_used_without_the_network) {
  place_model(min_bytes);
  auto got = ensure_speech_model(app_data(), source("/nothing-here"));
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(got.value(), model_file());
  EXPECT_EQ(server.requests(), 0);
}

// The served size is one above the limit and the old size one below, so the final size tells which
// file is in place.
TEST_F(voice_model, an_existing_file_one_byte_short_is_downloaded_again_and_replaced) {
  place_model(min_bytes - 1);
  server.set("/model", {.length = min_bytes + 1});
  auto got = ensure_speech_model(app_data(), source("/model"));
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(fs::file_size(model_file()), min_bytes + 1);
  EXPECT_EQ(server.requests(), 1);
}

// Both failures must come before any request: without a usable folder there is nowhere to put the
// download. The second compares only the prefix, because the cause after it is the system's own
// text.
TEST_F(voice_model, folder_failures_name_their_cause) {
  auto unresolved = ensure_speech_model(result<fs::path>(fail("$HOME is not set")), source("/model"));
  ASSERT_FALSE(unresolved.ok());
  EXPECT_EQ(unresolved.error(), "Could not resolve app data directory: $HOME is not set");

  fs::create_directories(home.path() / "app");
  std::ofstream(home.path() / "app" / "models").close();  // a file where the folder belongs
  auto blocked = ensure_speech_model(app_data(), source("/model"));
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error().rfind("Could not create models directory: ", 0), 0u) << blocked.error();
  EXPECT_EQ(server.requests(), 0);
}

// The server holds back the body so that the first download is still open when the second run
// begins. The second run must wait and then use the finished file, which is why one request is
// enough for two successes.
TEST_F(voice_model, overlapping_runs_download_once_and_leave_one_writer) {
  std::promise<void> release;
  auto held = std::make_shared<std::shared_future<void>>(release.get_future().share());
  server.set("/model", {.length = min_bytes, .hold_body = held});
  auto first = std::async(std::launch::async, [&] { return ensure_speech_model(app_data(), source("/model")); });
  while (server.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto second = std::async(std::launch::async, [&] { return ensure_speech_model(app_data(), source("/model")); });
  // Give the second run the chance to start a download of its own, were it allowed one.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Has to happen before the get() calls below, since neither run can finish while the body is
  // held.
  release.set_value();
  auto a = first.get();
  auto b = second.get();
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_TRUE(b.ok()) << b.error();
  // Two requests here would mean that the second run had started a download beside the first.
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(fs::file_size(model_file()), min_bytes);
  EXPECT_EQ(models_listing(), std::vector<std::string>{"ggml-base.en.bin"});
}

}  // namespace
}  // namespace qen
