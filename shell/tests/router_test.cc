// The router: the permission set in front of every service operation, the
// rejections of the bridge, and the order services are registered in.
#include <gtest/gtest.h>

#include "lib/assemble.h"
#include "platform/permissions.h"
#include "test_support.h"

namespace qen {
namespace {

using testing::app_fixture;

TEST(PermissionSet, GrantsExactlyTheBuiltInOperations) {
  app_fixture f;
  const auto& set = f.application().context().permissions;
  EXPECT_EQ(set.size(), 113u);
  for (const char* granted :
       {"plugin:sql|execute", "plugin:sql|batch", "plugin:dialog|save", "plugin:fs|write_file",
        "plugin:process|restart", "plugin:sql|load", "plugin:sql|set_aside", "plugin:path|resolve_directory",
        "plugin:tray|new"})
    EXPECT_TRUE(set.allows("main", granted)) << granted;
  for (const char* denied : {"plugin:process|exit", "plugin:fs|remove", "plugin:dialog|message", "plugin:dialog|confirm",
                             "plugin:notification|list", "plugin:shell|execute"})
    EXPECT_FALSE(set.allows("main", denied)) << denied;
  // Only window "main" has grants.
  EXPECT_FALSE(set.allows("second", "plugin:sql|load"));
}

struct route_case {
  const char* cmd;
  caller from;
  const char* message;
};

class Routing : public ::testing::TestWithParam<route_case> {};

TEST_P(Routing, RejectsWithTheBridgeMessage) {
  app_fixture f;
  const auto& c = GetParam();
  const auto r = f.call(c.cmd, json::object(), c.from);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.payload, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, Routing,
    ::testing::Values(
        route_case{"plugin:process|exit", {}, "Command plugin:process|exit not allowed by ACL"},
        route_case{"plugin:fs|remove", {}, "Command plugin:fs|remove not allowed by ACL"},
        // Granted, but no tray service is registered.
        route_case{"plugin:tray|new", {}, "plugin tray not found"},
        // A second window, or a main window that navigated away from the
        // embedded page, gets nothing.
        route_case{"plugin:sql|load", {"second", true}, "Command plugin:sql|load not allowed by ACL"},
        route_case{"plugin:sql|load", {"main", false}, "Command plugin:sql|load not allowed by ACL"},
        route_case{"greet", {"main", false}, "Command greet not allowed by ACL"},
        route_case{"plugin:sql", {}, "Command plugin:sql not found"},
        route_case{"plugin:|load", {}, "Command plugin:|load not found"},
        route_case{"plugin:sql|", {}, "Command plugin:sql| not found"}));

TEST(Services, AreRegisteredInTheirOrder) {
  const auto names = make_app_builder().service_names();
  ASSERT_GE(names.size(), 7u);
  const std::vector<std::string> first_seven(names.begin(), names.begin() + 7);
  EXPECT_EQ(first_seven,
            (std::vector<std::string>{"sql", "process", "updater", "notification", "dialog", "fs", "opener"}));
}

TEST(Services, AppInformationComesFromTheConfiguration) {
  app_fixture f;
  EXPECT_EQ(f.call("plugin:app|version").payload, "1.0.12");
  EXPECT_EQ(f.call("plugin:app|name").payload, "QEN Admin");
  EXPECT_EQ(f.call("plugin:app|identifier").payload, "olvex.mirevaldtanso.admin");
}

TEST(Services, EmittedEventsReachThePage) {
  app_fixture f;
  EXPECT_TRUE(f.call("plugin:event|emit", {{"event", "ping"}, {"payload", {{"n", 1}}}}).ok);
  const auto events = f.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "ping");
  EXPECT_EQ(events[0]["payload"], json({{"n", 1}}));
  EXPECT_FALSE(f.call("plugin:event|emit", json::object()).ok);
}

TEST(ManagedState, ASecondStateOfOneTypeEndsTheProcess) {
  struct example_state {};
  EXPECT_EXIT(
      {
        app_builder b;
        b.manage<example_state>().manage<example_state>();
      },
      ::testing::ExitedWithCode(101), "state for type '.*example_state' is already being managed");
}

TEST(GlobMatch, MatchesTheOpenerScope) {
  struct {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"https://*", "https://example.org/a?b", true},
      {"https://*", "http://example.org", false},
      {"mailto:*", "mailto:office@school.test", true},
      {"tel:*", "tel:+2348000000", true},
      {"https://*", "javascript:alert(1)", false},
      {"http://*", "file:///etc/passwd", false},
      {"*", "", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
  };
  for (const auto& c : cases) EXPECT_EQ(glob_match(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

}  // namespace
}  // namespace qen
