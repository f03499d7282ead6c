// The updater against a loopback server, with releases signed by Debian's
// minisign using keys made in the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "http_fixture_server.h"
#include "platform/base64.h"
#include "platform_services_fixture.h"

namespace {

namespace fs = std::filesystem;
using qen::json;
using qen::testing::http_fixture_server;
using qen::testing::services_fixture;
using qen::testing::temp_dir;

using qen::testing::read_text;
using qen::testing::write_text;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

constexpr const char* installed_build = "#!/bin/sh\necho installed 1.0.12\n";

// A release artefact large enough to arrive in many pieces.
std::string new_build() {
  std::string s = "#!/bin/sh\necho new 1.1.0\n";
  for (int i = 0; s.size() < 300 * 1024; ++i) s += "# padding line " + std::to_string(i) + "\n";
  return s;
}

class Updater : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!run("command -v minisign")) return;
    keys = std::make_unique<temp_dir>();
    for (const char* name : {"release", "other"}) {
      const fs::path base = keys->path() / name;
      run("minisign -G -W -p " + base.string() + ".pub -s " + base.string() + ".key");
    }
  }
  static void TearDownTestSuite() { keys.reset(); }

  void SetUp() override {
    if (!keys) GTEST_SKIP() << "minisign is not installed";
    executable = dir.path() / "qen-admin";
    write_text(executable, installed_build);
    fs::permissions(executable, fs::perms(0755));
  }

  /// The build setting's form: the base64 of the public-key file.
  static std::string pubkey(const char* name) { return qen::base64_encode(read_text(keys->path() / (std::string(name) + ".pub"))); }

  /// Signs `bytes` with key `name` (prehashed unless `legacy`), answering the signature file's text.
  std::string sign(const std::string& bytes, const char* name = "release", bool legacy = false) {
    const fs::path file = dir.path() / "artefact-to-sign";
    write_text(file, bytes);
    const fs::path sig = dir.path() / "artefact.minisig";
    EXPECT_TRUE(run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s " + (keys->path() / name).string() +
                    ".key -m " + file.string() + " -x " + sig.string() + " -t 'QEN Admin 1.1.0'"));
    return read_text(sig);
  }

  json manifest(const std::string& version, const std::string& signature, const std::string& artefact_path = "/qen-admin") {
    return {{"version", version},
            {"notes", "Faster sync."},
            {"pub_date", "2025-01-31T10:00:00Z"},
            {"platforms", {{"linux-x86_64", {{"url", server.url(artefact_path)}, {"signature", signature}}},
                           {"linux-aarch64", {{"url", server.url(artefact_path)}, {"signature", signature}}}}}};
  }

  services_fixture make_fixture(bool allow_http = true) {
    json settings = {{"endpoints", {server.url("/latest.json")}}, {"pubkey", pubkey("release")}};
    if (allow_http) settings["allowLoopbackHttp"] = true;
    return services_fixture({.updater_settings = settings, .executable = executable});
  }

  static std::unique_ptr<temp_dir> keys;
  temp_dir dir;
  fs::path executable;
  http_fixture_server server;
};

std::unique_ptr<temp_dir> Updater::keys;

TEST_F(Updater, ANewerSignedReleaseIsOfferedDownloadedWithProgressAndInstalled) {
  const std::string build = new_build();
  server.set("/qen-admin", {200, build});
  // The manifest carries the signature file as base64, one line of JSON.
  server.set("/latest.json", {200, manifest("1.1.0", qen::base64_encode(sign(build))).dump()});
  auto f = make_fixture();

  const auto checked = f.call("plugin:updater|check");
  ASSERT_TRUE(checked.ok) << checked.payload;
  EXPECT_EQ(checked.payload["version"], "1.1.0");
  EXPECT_EQ(checked.payload["currentVersion"], "1.0.12");
  EXPECT_EQ(checked.payload["date"], "2025-01-31T10:00:00Z");
  EXPECT_EQ(checked.payload["body"], "Faster sync.");
  EXPECT_EQ(checked.payload["rawJson"]["version"], "1.1.0");

  const auto installed = f.call("plugin:updater|download_and_install",
                                {{"rid", checked.payload["rid"]}, {"onEvent", {{"__qenChannel", 7}}}});
  ASSERT_TRUE(installed.ok) << installed.payload;
  EXPECT_EQ(read_text(executable), build);
  EXPECT_TRUE((fs::status(executable).permissions() & fs::perms::owner_exec) != fs::perms::none);

  const auto events = f.channel(7);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), json({{"event", "Started"}, {"data", {{"contentLength", build.size()}}}}));
  EXPECT_EQ(events.back(), json({{"event", "Finished"}}));
  std::uint64_t received = 0;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i]["event"], "Progress");
    received += events[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, build.size());
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
        << "no temporary download is left behind: " << entry.path();
}

TEST_F(Updater, AnEqualOrOlderVersionIsNotOffered) {
  const std::string build = new_build();
  server.set("/qen-admin", {200, build});
  auto f = make_fixture();
  for (const char* version : {"1.0.12", "1.0.11", "v1.0.12", "1.0.13-beta.1", "0.9.99"}) {
    // 1.0.13-beta.1 is newer than 1.0.12 and is offered; the others are not.
    server.set("/latest.json", {200, manifest(version, sign(build)).dump()});
    const auto checked = f.call("plugin:updater|check");
    ASSERT_TRUE(checked.ok) << checked.payload;
    EXPECT_EQ(checked.payload.is_null(), std::string(version) != "1.0.13-beta.1") << version;
  }
  EXPECT_EQ(read_text(executable), installed_build);
}

struct refused_check {
  const char* name;
  std::function<void(json&)> edit;  // edits the served manifest
  std::optional<http_fixture_server::response> raw;  // served instead of a manifest
  const char* message;
};

TEST_F(Updater, ABadManifestIsRefusedWithItsReason) {
  const std::string build = new_build();
  server.set("/qen-admin", {200, build});
  const std::string signature = sign(build);
  auto both_platforms = [](json& m, const char* key, const json& value) {
    for (const char* p : {"linux-x86_64", "linux-aarch64"}) {
      if (value.is_null()) m["platforms"][p].erase(key);
      else m["platforms"][p][key] = value;
    }
  };
  const std::vector<refused_check> cases = {
      {"missing version", [](json& m) { m.erase("version"); }, {}, "the release manifest has no `version`"},
      {"version not a version", [](json& m) { m["version"] = "latest"; }, {},
       "the release manifest's `version` \"latest\" is not a version number"},
      {"notes not text", [](json& m) { m["notes"] = 5; }, {}, "the release manifest's `notes` is not text"},
      {"no platforms", [](json& m) { m.erase("platforms"); }, {}, "the release manifest has no `platforms`"},
      {"no signature", [&](json& m) { both_platforms(m, "signature", nullptr); }, {}, "has no `signature`"},
      {"download over plain HTTP elsewhere", [&](json& m) { both_platforms(m, "url", "http://example.org/qen-admin"); },
       {}, "http://example.org/qen-admin is not an HTTPS address"},
      {"not JSON", nullptr, http_fixture_server::response{200, "{\"version\": "}, "the release manifest is not a JSON object"},
      {"manifest 404", nullptr, http_fixture_server::response{404, "gone"}, "the server answered 404 for http://127.0.0.1"},
  };
  auto f = make_fixture();
  for (const auto& c : cases) {
    json m = manifest("1.1.0", signature);
    if (c.edit) c.edit(m);
    server.set("/latest.json", c.raw ? *c.raw : http_fixture_server::response{200, m.dump()});
    const auto checked = f.call("plugin:updater|check");
    EXPECT_FALSE(checked.ok) << c.name;
    const std::string message = checked.payload.is_string() ? checked.payload.get<std::string>() : checked.payload.dump();
    EXPECT_TRUE(message.starts_with("Could not check for updates: ")) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
  EXPECT_EQ(read_text(executable), installed_build);
}

struct refused_install {
  const char* name;
  // Given the real build and its good signature, answers the bytes served and the signature listed.
  std::function<std::pair<http_fixture_server::response, std::string>(Updater&, const std::string&, const std::string&)> make;
  const char* message;
};

TEST_F(Updater, AReleaseThatFailsAnyCheckLeavesTheInstalledExecutableUntouched) {
  const std::vector<refused_install> cases = {
      {"tampered artefact",
       [](Updater&, const std::string& build, const std::string& sig) {
         std::string bad = build;
         bad[bad.size() / 2] ^= 1;
         return std::pair{http_fixture_server::response{200, bad}, sig};
       },
       "the release's signature does not verify: the file's signature does not verify"},
      {"wrong key id",
       [](Updater& t, const std::string& build, const std::string&) {
         return std::pair{http_fixture_server::response{200, build}, t.sign(build, "other")};
       },
       "the release was signed with key "},
      {"trusted comment changed",
       [](Updater&, const std::string& build, const std::string& sig) {
         std::string bad = sig;
         bad.replace(bad.find("QEN Admin 1.1.0"), 15, "QEN Admin 9.9.9");
         return std::pair{http_fixture_server::response{200, build}, bad};
       },
       "the signature's trusted comment does not verify"},
      {"legacy signature",
       [](Updater& t, const std::string& build, const std::string&) {
         return std::pair{http_fixture_server::response{200, build}, t.sign(build, "release", true)};
       },
       "legacy (not prehashed) minisign signatures are not accepted"},
      {"signature of the wrong form",
       [](Updater&, const std::string& build, const std::string&) {
         return std::pair{http_fixture_server::response{200, build}, std::string("not a signature")};
       },
       "the release signature is unusable"},
      {"artefact 404",
       [](Updater&, const std::string&, const std::string& sig) {
         return std::pair{http_fixture_server::response{404, "missing"}, sig};
       },
       "the server answered 404 for http://127.0.0.1"},
      {"truncated download",
       [](Updater&, const std::string& build, const std::string& sig) {
         return std::pair{
             http_fixture_server::response{.body = build.substr(0, build.size() / 2), .announced = build.size()}, sig};
       },
       "was cut short"},
  };
  const std::string build = new_build();
  const std::string good_signature = sign(build);
  for (const auto& c : cases) {
    auto [served, signature] = c.make(*this, build, good_signature);
    server.set("/qen-admin", served);
    server.set("/latest.json", {200, manifest("1.1.0", signature).dump()});
    auto f = make_fixture();
    const auto checked = f.call("plugin:updater|check");
    ASSERT_TRUE(checked.ok) << c.name << ": " << checked.payload;
    const auto installed = f.call("plugin:updater|download_and_install",
                                  {{"rid", checked.payload["rid"]}, {"onEvent", {{"__qenChannel", 1}}}});
    EXPECT_FALSE(installed.ok) << c.name;
    const std::string message = installed.payload.get<std::string>();
    EXPECT_TRUE(message.starts_with("The update was not installed: ")) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(read_text(executable), installed_build) << c.name;
    for (const auto& e : f.channel(1)) EXPECT_NE(e["event"], "Finished") << c.name;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 3u) << c.name << ": only the executable, the signed copy and its signature remain";
  }
}

TEST_F(Updater, TheProductFetchesOnlyOverHttps) {
  server.set("/latest.json", {200, manifest("1.1.0", "x").dump()});
  auto f = make_fixture(/*allow_http=*/false);
  const auto checked = f.call("plugin:updater|check");
  EXPECT_FALSE(checked.ok);
  EXPECT_EQ(checked.payload, "Could not check for updates: " + server.url("/latest.json") + " is not an HTTPS address");
}

TEST_F(Updater, AnUnknownUpdateOrAMissingConfigurationIsAPlainMessage) {
  auto f = make_fixture();
  EXPECT_EQ(f.call("plugin:updater|download_and_install", {{"rid", 42}}).payload,
            "The update is unknown; check for updates again.");
  services_fixture unconfigured({.updater_settings = {{"endpoints", json::array()}, {"pubkey", ""}}, .executable = executable});
  EXPECT_EQ(unconfigured.call("plugin:updater|check").payload,
            "Could not check for updates: updates are not configured in this build");
}

}  // namespace
