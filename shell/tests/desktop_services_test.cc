// Notifications, the opener and restart, over the recording desktop.
#include <gtest/gtest.h>

#include "platform/opener_service.h"
#include "platform_services_fixture.h"

namespace {

using qen::json;
using qen::testing::services_fixture;

TEST(Notifications, PermissionIsGrantedAndANotificationIsShownWithTitleAndBody) {
  services_fixture f;
  EXPECT_EQ(f.call("plugin:notification|is_permission_granted").payload, true);
  EXPECT_EQ(f.call("plugin:notification|request_permission").payload, "granted");
  const auto shown = f.call("plugin:notification|notify",
                            {{"options", {{"title", "Download complete"}, {"body", "report.pdf"}, {"icon", "x.png"}}}});
  ASSERT_TRUE(shown.ok) << shown.payload;
  EXPECT_EQ(f.desktop().record()["notifications"], json::parse(R"([{"title":"Download complete","body":"report.pdf"}])"));
}

TEST(Notifications, ANotificationWithoutATitleIsRefused) {
  services_fixture f;
  for (const json& args : {json::object(), json{{"options", {{"body", "x"}}}}, json{{"options", {{"title", ""}}}}}) {
    const auto r = f.call("plugin:notification|notify", args);
    EXPECT_FALSE(r.ok) << args;
  }
  EXPECT_EQ(f.call("plugin:notification|notify", {{"options", {{"title", "T"}, {"body", 3}}}}).payload,
            "A notification's body must be text.");
  EXPECT_TRUE(f.desktop().record()["notifications"].empty());
}

struct url_case {
  const char* url;
  bool opens;
};
void PrintTo(const url_case& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class OpenUrl : public ::testing::TestWithParam<url_case> {};

TEST_P(OpenUrl, OpensOnlyWebMailAndTelephoneAddresses) {
  services_fixture f;
  const auto& c = GetParam();
  const auto r = f.call("plugin:opener|open_url", {{"url", c.url}});
  EXPECT_EQ(r.ok, c.opens) << r.payload;
  const auto opened = f.desktop().record()["opened"];
  if (c.opens) {
    EXPECT_EQ(opened, json({c.url}));
  } else {
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(r.payload.get<std::string>().starts_with("The address ")) << r.payload;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUrl,
    ::testing::Values(url_case{"https://example.org/help?q=1", true}, url_case{"http://example.org", true},
                      url_case{"mailto:office@school.example", true}, url_case{"tel:+233201234567", true},
                      url_case{"javascript:alert(1)", false}, url_case{"file:///etc/passwd", false},
                      url_case{"data:text/html,hi", false}, url_case{"app://localhost/index.html", false},
                      // The scope is written in lower case; so are the addresses it lets through.
                      url_case{"HTTPS://example.org", false}, url_case{"https://exa mple.org", false},
                      url_case{"https://", false}, url_case{"https:///path-only", false}, url_case{"", false},
                      // A user name disguises the host; an attachment would send a local file.
                      url_case{"https://user:pass@example.org/", false},
                      url_case{"https://bank.example@evil.example", false},
                      url_case{"mailto:a@school.example?attach=/etc/passwd", false},
                      url_case{"mailto:a@school.example?subject=Hi&Attachment=%2Fhome%2Fx", false},
                      url_case{"mailto:a@school.example?att%61ch=x", false},
                      url_case{"mailto:a@school.example?subject=attach%3Dx&body=attachment", true}));

TEST(Opener, ALinkTheUserFollowedOpensOnlyOnceTheyAgree) {
  struct confirm_case {
    const char* name;
    std::vector<json> script;  // the answers queued for the question
    json answer;               // what the page hears
    bool opened;
  };
  const std::vector<confirm_case> cases = {
      {"agreed", {true}, true, true},
      {"declined", {false}, false, false},
      {"nobody answered", {}, false, false},  // a question without a scripted yes is a no
  };
  for (const auto& c : cases) {
    services_fixture f;
    ASSERT_TRUE(f.desktop().script_dialogs(json(c.script)).ok()) << c.name;
    const auto r = f.call("plugin:opener|open_url", {{"url", "https://example.org/lesson"}, {"confirm", true}});
    ASSERT_TRUE(r.ok) << c.name << ": " << r.payload;
    EXPECT_EQ(r.payload, c.answer) << c.name;
    const auto record = f.desktop().record();
    EXPECT_EQ(record["openQuestions"], json({"https://example.org/lesson"})) << c.name;
    EXPECT_EQ(record["opened"], c.opened ? json({"https://example.org/lesson"}) : json::array()) << c.name;
  }
}

TEST(Opener, AnAddressThatCannotBeOpenedIsRefusedBeforeTheUserIsAsked) {
  services_fixture f;
  ASSERT_TRUE(f.desktop().script_dialogs(json({true})).ok());
  for (const json& args :
       {json{{"url", "javascript:alert(1)"}, {"confirm", true}}, json{{"url", "file:///etc/passwd"}, {"confirm", true}},
        json{{"url", "https://example.org"}, {"confirm", "yes"}}}) {
    EXPECT_FALSE(f.call("plugin:opener|open_url", args).ok) << args;
  }
  EXPECT_TRUE(f.desktop().record()["openQuestions"].empty());
  EXPECT_TRUE(f.desktop().record()["opened"].empty());
}

TEST(Opener, ChoosingTheProgramIsNotOffered) {
  services_fixture f;
  const auto r = f.call("plugin:opener|open_url", {{"url", "https://example.org"}, {"with", "firefox"}});
  EXPECT_EQ(r.payload, "Opening an address with a chosen program is not supported.");
  EXPECT_TRUE(f.desktop().record()["opened"].empty());
}

TEST(Opener, RevealsOnlyPickedPathsThatExist) {
  services_fixture f;
  EXPECT_FALSE(f.call("plugin:opener|reveal_item_in_dir", {{"paths", {"/tmp"}}}).ok);
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<std::filesystem::path>{"/tmp"}).ok());
  ASSERT_TRUE(f.call("plugin:dialog|open", {{"options", {{"directory", true}}}}).ok);
  EXPECT_TRUE(f.call("plugin:opener|reveal_item_in_dir", {{"paths", {"/tmp"}}}).ok);
  EXPECT_FALSE(f.call("plugin:opener|reveal_item_in_dir", {{"paths", {"/no/such/file"}}}).ok);
  EXPECT_FALSE(f.call("plugin:opener|reveal_item_in_dir", {{"paths", {"relative"}}}).ok);
  EXPECT_EQ(f.desktop().record()["revealed"], json({"/tmp"}));
}

TEST(Process, RestartIsAskedOfTheDesktopAndExitIsNotAllowed) {
  services_fixture f;
  EXPECT_TRUE(f.call("plugin:process|restart").ok);
  EXPECT_EQ(f.desktop().record()["restarts"], 1);
  const auto exit = f.call("plugin:process|exit", {{"code", 0}});
  EXPECT_FALSE(exit.ok);
  EXPECT_EQ(exit.payload, "Command plugin:process|exit not allowed by ACL");
}

}  // namespace
