// The Content-Security-Policy both front doors send, built from the assets.
#include <gtest/gtest.h>

#include "platform/content_policy.h"
#include "test_support.h"

namespace qen {
namespace {

// "name source source…" of one directive, or "" when the policy lacks it.
std::string directive(const std::string& policy, const std::string& name) {
  const auto at = policy.find("; " + name + " ");
  if (at == std::string::npos) return policy.starts_with(name + " ") ? policy.substr(0, policy.find(';')) : "";
  const auto start = at + 2;
  return policy.substr(start, policy.find(';', start) - start);
}

TEST(ContentPolicy, ListsTheBuildsServersAndHashesAndNothingThatCouldAddADirective) {
  testing::fixture_assets assets{{
      {"/index.html", "<!doctype html>"},
      {"/server-origins.json", R"json([
        "https://school.example", "wss://school.example:8443", "http://[::1]:4000",
        "https://evil.example; script-src *", "javascript:alert(1)", "https://school.example/path",
        "'unsafe-eval'", 7
      ])json"},
  }};
  app_context context;
  context.assets = &assets.table();
  context.script_hashes = {"'sha256-AAAA+/='", "'sha256-x' 'unsafe-inline'", "'unsafe-eval'", "'sha256-a;b'"};
  const std::string policy = content_security_policy(context, {"ws://127.0.0.1:5555", "ws://x; img-src *"});

  EXPECT_EQ(directive(policy, "default-src"), "default-src 'self'");
  EXPECT_EQ(directive(policy, "script-src"), "script-src 'self' 'wasm-unsafe-eval' 'sha256-AAAA+/='");
  EXPECT_EQ(directive(policy, "style-src"), "style-src 'self' 'unsafe-inline'");
  EXPECT_EQ(directive(policy, "connect-src"),
            "connect-src 'self' data: blob: https://school.example wss://school.example:8443 http://[::1]:4000 "
            "ws://127.0.0.1:5555");
  // Images come from web servers only, never from a socket address.
  EXPECT_EQ(directive(policy, "img-src"), "img-src 'self' data: blob: https://school.example http://[::1]:4000");
  EXPECT_EQ(directive(policy, "object-src"), "object-src 'none'");
  EXPECT_EQ(directive(policy, "frame-ancestors"), "frame-ancestors 'none'");
  EXPECT_EQ(policy.find("'unsafe-eval'"), std::string::npos);
  EXPECT_EQ(policy.find('*'), std::string::npos);
}

TEST(ContentPolicy, WithoutServerOriginsThePageReachesOnlyItsHost) {
  testing::fixture_assets assets{{{"/index.html", "<!doctype html>"}}};
  app_context context;
  context.assets = &assets.table();
  const std::string policy = content_security_policy(context);
  EXPECT_EQ(directive(policy, "connect-src"), "connect-src 'self' data: blob:");
  EXPECT_EQ(directive(policy, "script-src"), "script-src 'self' 'wasm-unsafe-eval'");
  EXPECT_EQ(directive(policy, "img-src"), "img-src 'self' data: blob:");
}

// The loopback host names its school server at run time: its http origin and
// the socket twin join the build's, each once; an address that is not a plain
// http(s) one adds nothing.
TEST(ContentPolicy, AddsTheServersNamedAtRunTimeOnce) {
  testing::fixture_assets assets{{{"/index.html", "<!doctype html>"},
                                  {"/server-origins.json", R"(["http://127.0.0.1:4000", "ws://127.0.0.1:4000"])"}}};
  app_context context;
  context.assets = &assets.table();
  const std::string policy = content_security_policy(
      context, {"ws://127.0.0.1:7000"},
      {"http://127.0.0.1:4000/", "https://school.example:8443/graphql", "ftp://files.example",
       "https://user:pw@school.example", "https://user@school.example", "https://a.example; script-src *"});
  EXPECT_EQ(directive(policy, "connect-src"),
            "connect-src 'self' data: blob: http://127.0.0.1:4000 ws://127.0.0.1:4000 https://school.example:8443 "
            "wss://school.example:8443 ws://127.0.0.1:7000");
  EXPECT_EQ(directive(policy, "img-src"),
            "img-src 'self' data: blob: http://127.0.0.1:4000 https://school.example:8443");
}

// The window's pages come from app://localhost: it stands beside 'self' in
// every directive that names it, whatever an engine makes of 'self' there.
TEST(ContentPolicy, NamesTheWindowsOwnSchemeBesideSelf) {
  testing::fixture_assets assets{{{"/index.html", "<!doctype html>"}}};
  app_context context;
  context.assets = &assets.table();
  const std::string policy = content_security_policy(context, {"app://localhost"});
  EXPECT_EQ(directive(policy, "default-src"), "default-src 'self' app://localhost");
  EXPECT_EQ(directive(policy, "script-src"), "script-src 'self' app://localhost 'wasm-unsafe-eval'");
  EXPECT_EQ(directive(policy, "connect-src"), "connect-src 'self' app://localhost data: blob:");
  EXPECT_EQ(directive(policy, "worker-src"), "worker-src 'self' app://localhost blob:");
}

}  // namespace
}  // namespace qen
