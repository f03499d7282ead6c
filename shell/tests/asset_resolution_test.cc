// Resolution of the window's request paths against the embedded table.
#include <gtest/gtest.h>

#include "platform/asset_table.h"
#include "platform/assets.h"
#include "platform/script_hash.h"
#include "test_support.h"

namespace qen {
namespace {

// Checks the way from a request path to the bytes and type served: decoding, lookup with its
// fallbacks, MIME types, the meta tag put into the page, and script hashes. Most path tests share
// this one small table, built on first use and only read afterwards, so their order does not
// matter. The last test leaves it aside and walks the table embedded in the program, checking that
// its keys and its script hash list agree.
const testing::fixture_assets& fixture() {
  static const testing::fixture_assets assets({
      {"/index.html", "<!doctype html><title>QEN Admin</title>"},
      {"/static/js/main.abc123.js", "console.log('main');"},
      {"/static/css/main.css", "body{}"},
      {"/manifest.json", "{}"},
      {"/docs/index.html", "docs"},
      {"/about.html", "about"},
      {"/my file.txt", "spaced"},
      {"/static/media/pdf.worker.min.mjs", "worker"},
      {"/static/media/KaTeX_Main-Regular.woff2", "font"},
  });
  return assets;
}

// One request and the key it must end up at. The last field is printed when the row fails.
struct path_case {
  const char* request;
  const char* served_key;
  const char* why;
};

class Resolution : public ::testing::TestWithParam<path_case> {};

TEST_P(Resolution, ServesTheExpectedFile) {
  const auto& c = GetParam();
  const auto served = resolve_asset(fixture().table(), c.request);
  ASSERT_TRUE(served.has_value()) << c.why;
  EXPECT_EQ(served->key, c.served_key) << c.why;
}

// Each row runs as its own test. The two rows with trailing slashes mark the limit of the
// clean-up: with one slash removed, "main.abc123.js/" is a key again, while "main.abc123.js//"
// still ends in a slash, matches nothing and gets the index page.
INSTANTIATE_TEST_SUITE_P(
    RequestPaths, Resolution,
    ::testing::Values(
        path_case{"/", "/index.html", "the root"},
        path_case{"", "/index.html", "the empty path"},
        path_case{"/login/admin", "/index.html", "a route of the page falls back after three misses"},
        path_case{"/static/js/main.abc123.js/", "/static/js/main.abc123.js", "one trailing slash is dropped"},
        path_case{"/my%20file.txt", "/my file.txt", "%20 is looked up as a space"},
        path_case{"/about", "/about.html", "the path with .html"},
        path_case{"/docs", "/docs/index.html", "the path with /index.html"},
        path_case{"/Index.html", "/index.html", "keys are case-sensitive; the fallback serves index.html anyway"},
        path_case{"/%zz", "/index.html", "an invalid %-sequence becomes U+FFFD and misses"},
        path_case{"/../../etc/passwd", "/index.html", "dot segments name no key: nothing outside the table is reachable"},
        path_case{"/index.html%00.js", "/index.html", "a NUL byte is part of the key and misses"},
        path_case{"/static/js/main.abc123.js//", "/index.html", "only one trailing slash is removed"}));

// The fallback is itself a lookup and can miss. Without "/index.html" the root yields no value,
// yet a path that names an existing key is still served.
TEST(Resolution, FailsWhenEvenIndexIsAbsent) {
  const testing::fixture_assets empty(std::vector<std::pair<std::string, std::string>>{{"/other.txt", "x"}});
  EXPECT_FALSE(resolve_asset(empty.table(), "/").has_value());
  EXPECT_TRUE(resolve_asset(empty.table(), "/other.txt").has_value());
}

// The expected body is the clear text handed to the fixture. The type follows the key that was
// found, since the request "/" has no extension of its own.
TEST(Resolution, DecompressesTheFile) {
  const auto served = resolve_asset(fixture().table(), "/");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, "<!doctype html><title>QEN Admin</title>");
  EXPECT_EQ(served->mime_type, "text/html; charset=utf-8");
}

TEST(Resolution, DecodesPercentSequences) {
  // Two steps show here: %2F turns into a slash, and the one trailing slash is dropped.
  EXPECT_EQ(decode_request_path("/a%2Fb/"), "/a/b");
  // Three escapes become the three bytes of one UTF-8 character, U+20AC, so validity has to be
  // judged on the decoded bytes together and not escape by escape.
  EXPECT_EQ(decode_request_path("/%e2%82%ac"), "/\xE2\x82\xAC");
  // Only the percent sign is replaced; the 4 after it stays as text. The expected literal is split
  // in two because a hex escape takes as many digits as follow, and \xBD4 would be read as one
  // escape.
  EXPECT_EQ(decode_request_path("/bad%4"), "/bad\xEF\xBF\xBD" "4");
  EXPECT_EQ(decode_request_path("/%"), "/\xEF\xBF\xBD");
}

// The last extension decides, so "main.js.LICENSE.txt" is plain text and not a script. An
// extension without an entry gets the general binary type.
TEST(MimeTypes, FollowTheExtension) {
  struct {
    const char* key;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/static/js/main.js", "text/javascript; charset=utf-8"},
      {"/static/media/pdf.worker.min.mjs", "text/javascript; charset=utf-8"},
      {"/static/css/main.css", "text/css; charset=utf-8"},
      {"/manifest.json", "application/json"},
      {"/logo.png", "image/png"},
      {"/wallpaper3.jpg", "image/jpeg"},
      {"/favicon.ico", "image/x-icon"},
      {"/books.svg", "image/svg+xml"},
      {"/KaTeX_Main-Regular.woff2", "font/woff2"},
      {"/KaTeX_Main-Regular.ttf", "font/ttf"},
      {"/main.js.LICENSE.txt", "text/plain; charset=utf-8"},
      {"/unknown.bin", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(mime_type_for(c.key), c.type) << c.key;
}

// The tag goes directly behind the opening head tag, ahead of what the head already holds. The
// escaping row turns a"b<c>&d into a&quot;b&lt;c&gt;&amp;d, with the ampersand escaped once and
// not again inside the other entities.
TEST(HeadMeta, GoesFirstInTheHeadWithItsValuesEscaped) {
  struct meta_case {
    const char* html;
    const char* content;
    const char* expected;
    const char* why;
  };
  const meta_case cases[] = {
      {"<html><head><title>x</title></head></html>", "http://127.0.0.1:41234",
       "<html><head><meta name=\"qen-server\" content=\"http://127.0.0.1:41234\"><title>x</title></head></html>",
       "an address"},
      {"<head></head>", "a\"b<c>&d", "<head><meta name=\"qen-server\" content=\"a&quot;b&lt;c&gt;&amp;d\"></head>",
       "quotes and markup cannot leave the attribute"},
      {"<body>no head</body>", "x", "<body>no head</body>", "a file without a head stays as it is"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_head_meta(c.html, "qen-server", c.content), c.expected) << c.why;
}

TEST(Lookup, AnAbsentKeyIsAbsent) {
  // find_asset has no fallback: it gives null here, where resolve_asset would serve the index
  // page.
  EXPECT_EQ(find_asset(fixture().table(), "/missing.js"), nullptr);
  EXPECT_NE(find_asset(fixture().table(), "/manifest.json"), nullptr);
}

TEST(ScriptHashes, AreSha256OfTheTextWithCrLfAsLf) {
  // sha256("alert(1);\nx\r") — the lone CR stays.
  EXPECT_EQ(script_hash("alert(1);\r\nx\r"), "'sha256-I/kPkYMNo6MmlOHknF23FpB9g9BXfZHk8gUplBDB1sw='");
  // A script saved with either line ending gets the same hash.
  EXPECT_EQ(script_hash("alert(1);\nx\r"), script_hash("alert(1);\r\nx\r"));
}

// Looks up each slot by its own key and expects the address of that very slot, so a misplaced slot
// or a second one with the same key fails. Each script is then unpacked and hashed again, and the
// result must be in the stored list.
TEST(EmbeddedTable, HoldsThePageWithOneHashPerScript) {
  ASSERT_NE(find_asset(embedded_assets, "/index.html"), nullptr);
  std::uint32_t scripts = 0;
  for (std::uint32_t i = 0; i < embedded_assets.count; ++i) {
    // Built from pointer and size, so the key's end does not depend on a terminating NUL.
    const std::string_view key(embedded_assets.slots[i].key, embedded_assets.slots[i].key_size);
    EXPECT_EQ(find_asset(embedded_assets, key), &embedded_assets.slots[i]) << key;
    if (key.ends_with(".js") || key.ends_with(".mjs")) {
      ++scripts;
      const auto body = load_asset(embedded_assets, key);
      ASSERT_TRUE(body);
      const std::string hash = script_hash(*body);
      bool listed = false;
      for (std::uint32_t h = 0; h < embedded_assets.script_hash_count; ++h)
        listed |= embedded_assets.script_hashes[h] == hash;
      EXPECT_TRUE(listed) << key;
    }
  }
  // The loop shows that no script lacks a hash; the equal counts show that the list has no extra
  // entries. Two scripts with the same text would need their hash listed twice.
  EXPECT_EQ(scripts, embedded_assets.script_hash_count);
}

}  // namespace
}  // namespace qen
