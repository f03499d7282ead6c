// The HTTP client against the loopback test server: each way a fetch ends
// carries its own code, so callers word their messages without reading ours.
#include <gtest/gtest.h>

#include <string>

#include "http_fixture_server.h"
#include "platform/http_fetch.h"

namespace qen {
namespace {

using testing::http_fixture_server;

TEST(HttpFetch, EachEndingCarriesItsCode) {
  http_fixture_server server;
  const http_policy policy{.allow_loopback_http = true, .connect_timeout_s = 2, .stall_timeout_s = 1};
  struct fetch_case {
    const char* note;
    http_fixture_server::response answer;
    std::uint64_t max_bytes;
    bool refuse_pieces;
    std::error_code code;  // empty: success
    long status;
  };
  const fetch_case cases[] = {
      {"a whole body", {.body = "hello"}, 100, false, {}, 200},
      {"an empty body", {.body = ""}, 100, false, {}, 200},
      {"an error page", {.status = 404, .body = "gone"}, 100, false, errc::http_status, 404},
      {"an empty error page", {.status = 500}, 100, false, errc::http_status, 500},
      // A non-200 success would hand on a body that is not the file asked for.
      {"partial content", {.status = 206, .body = "part"}, 100, false, errc::http_status, 206},
      {"announced over the cap", {.body = "0123456789"}, 9, false, errc::too_large, 200},
      {"exactly the cap", {.body = "0123456789"}, 10, false, {}, 200},
      {"the reader stops", {.body = "hello"}, 100, true, errc::stopped, 200},
      {"cut short", {.body = "hello", .announced = 50}, 100, false, errc::interrupted, 200},
      {"stalls after the head",
       {.body = "hello", .announced = 50, .stall_after_body = true},
       100,
       false,
       errc::interrupted,
       200},
      {"never answers", {.stall_before_head = true}, 100, false, errc::unreachable, 0},
      {"a redirect is followed", {.status = 302, .location = "/target"}, 100, false, {}, 200},
  };
  server.set("/target", {.body = "moved here"});
  for (const auto& c : cases) {
    server.set("/file", c.answer);
    std::string body;
    http_report report;
    auto got = http_get_stream(
        server.url("/file"), policy, c.max_bytes, nullptr,
        [&](const char* data, std::size_t n) {
          body.append(data, n);
          return !c.refuse_pieces;
        },
        &report);
    EXPECT_EQ(got.ok(), !c.code) << c.note << ": " << (got ? "" : got.error());
    if (!got) {
      EXPECT_EQ(got.code(), c.code) << c.note << ": " << got.error();
    }
    EXPECT_EQ(report.status, c.status) << c.note;
    if (c.code == errc::http_status) {
      EXPECT_TRUE(body.empty()) << c.note << ": an error page reaches no reader";
    }
    if (!c.code) {
      EXPECT_EQ(report.received, body.size()) << c.note;
    }
  }
}

TEST(HttpFetch, OnlyHttpsLeavesThisMachine) {
  struct address_case {
    std::string url;
    bool loopback_http;
    bool allowed;
  };
  const address_case cases[] = {
      {"https://updates.example.org/latest.json", false, true},
      {"http://updates.example.org/latest.json", false, false},
      {"http://updates.example.org/latest.json", true, false},
      {"http://127.0.0.1:8080/x", false, false},
      {"http://127.0.0.1:8080/x", true, true},
      {"http://[::1]:8080/x", true, true},
      {"http://localhost/x", true, true},
      {"https://user:secret@updates.example.org/x", false, false},
      {"ftp://updates.example.org/x", true, false},
      {"not an address", true, false},
  };
  for (const auto& c : cases) {
    auto checked = check_fetch_url(c.url, http_policy{.allow_loopback_http = c.loopback_http});
    EXPECT_EQ(checked.ok(), c.allowed) << c.url;
    if (!checked) {
      EXPECT_EQ(checked.code(), errc::forbidden_address) << c.url;
    }
  }
}

}  // namespace
}  // namespace qen
