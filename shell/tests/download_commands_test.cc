// The copy commands as the page reaches them: which paths a copy may read and
// write, and the completion notice on the desktop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "backup_test_support.h"
#include "downloads/download_commands.h"
#include "lib/config.h"
#include "platform/recording_desktop.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::write_bytes;

class DownloadCommands : public ::testing::Test {
 public:
  testing::temp_folder home;
  fs::path data = home / "share" / app_identifier;
  std::unique_ptr<app> application;
  recording_desktop desktop;

  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
    fs::create_directories(data / "backups");
    fs::create_directories(home / "picked");
    fs::create_directories(home / "elsewhere");
    application = app_builder().manage<DownloadManagerState>().build(app_context{});
    application->set_desktop(&desktop);
  }
  void TearDown() override {
    application.reset();
    ::unsetenv("XDG_DATA_HOME");
  }

  result<json> start(const std::string& id, const fs::path& src, const fs::path& dest) {
    return start_download(*application, application->state<DownloadManagerState>(), id, src.string(), dest.string());
  }
};

TEST_F(DownloadCommands, CopiesOnlyOwnOrPickedFilesToPickedPlaces) {
  write_bytes(data / "backups" / "b.mirevaldbackup", {1, 2, 3});
  write_bytes(home / "elsewhere" / "secret", {4});
  write_bytes(home / "elsewhere" / "chosen", {5});
  fs::create_symlink(home / "elsewhere" / "secret", data / "link-out");
  application->picked().allow(home / "picked");
  application->picked().allow(home / "elsewhere" / "chosen");

  const auto not_from = [](const fs::path& p) {
    return "Copying from " + p.string() + " is not allowed: choose the file in a dialog first.";
  };
  struct path_case {
    const char* note;
    fs::path source;
    fs::path dest;
    std::string error;  // empty: the copy completes
  };
  const path_case cases[] = {
      {"a backup to a picked folder", data / "backups" / "b.mirevaldbackup", home / "picked" / "a.bak", ""},
      {"a picked file", home / "elsewhere" / "chosen", home / "picked" / "b.bak", ""},
      {"a file the user never chose", home / "elsewhere" / "secret", home / "picked" / "c.bak",
       not_from(home / "elsewhere" / "secret")},
      {"a link out of the data folder", data / "link-out", home / "picked" / "d.bak", not_from(data / "link-out")},
      {"a climb out of the data folder", data / ".." / ".." / "elsewhere" / "secret", home / "picked" / "e.bak",
       not_from(data / ".." / ".." / "elsewhere" / "secret")},
      {"a destination never chosen", data / "backups" / "b.mirevaldbackup", home / "elsewhere" / "f.bak",
       "Saving to " + (home / "elsewhere" / "f.bak").string() +
           " is not allowed: choose the destination in a save dialog first."},
  };
  int n = 0;
  for (const auto& c : cases) {
    auto out = start("id" + std::to_string(n++), c.source, c.dest);
    if (c.error.empty()) {
      ASSERT_TRUE(out) << c.note << ": " << out.error();
      EXPECT_EQ(out.value()["status"], "completed") << c.note;
    } else {
      ASSERT_FALSE(out) << c.note;
      EXPECT_EQ(out.error(), c.error) << c.note;
      EXPECT_FALSE(fs::exists(c.dest)) << c.note;
    }
  }
  EXPECT_EQ(desktop.record()["notifications"],
            (json::array({{{"title", "Download complete"}, {"body", "a.bak"}},
                          {{"title", "Download complete"}, {"body", "b.bak"}}})));
}

}  // namespace
}  // namespace qen
