// The one rule for paths from the page, over the real router: backups are
// written only to the file chosen in a save dialog, read and shown only from
// picked paths or the application data folder, refusals never tell whether a
// file exists, and file writes never follow a link out of a picked folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/recording_desktop.h"
#include "test_support.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::app_fixture;
using testing::read_text;
using testing::temp_dir;
using testing::write_text;

constexpr const char* db_name = "mirevald-admin-0123456789abcdef01234567";

class PagePaths : public ::testing::Test {
 public:
  PagePaths() {
    f.application().set_desktop(&desktop);
    const std::string db = std::string("sqlite:") + db_name + ".db";
    EXPECT_TRUE(f.call("plugin:sql|load", {{"db", db}}).ok);
    EXPECT_TRUE(f.call("plugin:sql|execute", {{"db", db}, {"query", "CREATE TABLE t (x)"}}).ok);
    EXPECT_TRUE(f.call("plugin:sql|close", {{"db", db}}).ok);
  }

  // Answers the next dialog with `path` and shows it as the page would.
  void pick(const fs::path& path, const char* dialog) {
    ASSERT_TRUE(desktop.script_dialog(std::vector<fs::path>{path}).ok());
    ASSERT_TRUE(f.call(std::string("plugin:dialog|") + dialog, json::object()).ok);
  }

  testing::reply export_to(const std::string& dest) {
    return f.call("export_backup", {{"passphrase", "correct horse"}, {"destPath", dest}, {"dbName", db_name}});
  }
  testing::reply import_from(const std::string& src) {
    return f.call("import_backup", {{"passphrase", "correct horse"}, {"srcPath", src}, {"dbName", db_name}});
  }
  testing::reply reveal(const std::string& path) {
    return f.call("plugin:opener|reveal_item_in_dir", {{"path", path}});
  }

  // The message with the path itself taken out, to compare refusals of two paths.
  static std::string without(const json& message, const fs::path& path) {
    std::string text = message.get<std::string>();
    const auto at = text.find(path.string());
    if (at != std::string::npos) text.erase(at, path.string().size());
    return text;
  }

  app_fixture f;
  recording_desktop desktop;
  temp_dir dir;
};

TEST_F(PagePaths, ABackupIsWrittenOnlyToTheFileChosenInASaveDialog) {
  const fs::path chosen = dir.path() / "chosen" / "school.mirevaldbackup";
  const fs::path beside = dir.path() / "chosen" / "other.mirevaldbackup";
  const fs::path existing = dir.path() / "existing.txt";
  const fs::path opened = dir.path() / "opened.mirevaldbackup";
  write_text(existing, "kept");
  write_text(opened, "kept too");
  fs::create_directories(chosen.parent_path());
  pick(chosen, "save");
  pick(opened, "open");
  pick(dir.path() / "chosen", "open");  // a picked folder grants reading, not saving beside the choice

  struct {
    std::string dest;
    const char* why;
  } refused[] = {
      {existing.string(), "an existing file never chosen"},
      {(dir.path() / "missing.mirevaldbackup").string(), "a missing file never chosen"},
      {beside.string(), "beside the chosen file"},
      {opened.string(), "picked to open, not to save"},
      {"school.mirevaldbackup", "relative to wherever the process runs"},
      {"chosen/../chosen/school.mirevaldbackup", "relative, even if it would name the chosen file"},
  };
  for (const auto& c : refused) {
    const auto r = export_to(c.dest);
    EXPECT_FALSE(r.ok) << c.why;
    EXPECT_EQ(r.payload, "Saving to " + c.dest + " is not allowed: choose the destination in a save dialog first.")
        << c.why;
  }
  EXPECT_EQ(read_text(existing), "kept");
  EXPECT_EQ(read_text(opened), "kept too");
  EXPECT_FALSE(fs::exists(beside));
  EXPECT_FALSE(fs::exists(dir.path() / "missing.mirevaldbackup"));

  const auto saved = export_to(chosen.string());
  ASSERT_TRUE(saved.ok) << saved.payload;
  EXPECT_EQ(read_text(chosen).substr(0, 4), "MRVB");
}

TEST_F(PagePaths, RestoringAndShowingReachOnlyPickedPathsAndTheDataFolder) {
  const fs::path existing = dir.path() / "someone-elses.mirevaldbackup";
  const fs::path missing = dir.path() / "nothing-here.mirevaldbackup";
  write_text(existing, "not a backup");
  for (auto call : {&PagePaths::import_from, &PagePaths::reveal}) {
    const auto a = (this->*call)(existing.string());
    const auto b = (this->*call)(missing.string());
    const auto relative = (this->*call)("someone-elses.mirevaldbackup");
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(b.ok);
    EXPECT_FALSE(relative.ok);
    // Nothing in the answer tells the two apart.
    EXPECT_EQ(without(a.payload, existing), without(b.payload, missing)) << a.payload;
    EXPECT_EQ(without(a.payload, existing), without(relative.payload, "someone-elses.mirevaldbackup"));
    EXPECT_TRUE(a.payload.get<std::string>().ends_with(" is not allowed: choose the file in a dialog first."));
  }
  EXPECT_TRUE(desktop.record()["revealed"].empty());

  // Picked: the call goes ahead (and fails on the content, not the path).
  pick(existing, "open");
  EXPECT_EQ(import_from(existing.string()).payload, "Backup file is too small or corrupted.");
  EXPECT_TRUE(reveal(existing.string()).ok);
  // The application data folder is the application's own.
  const fs::path own = f.app_data_dir() / "backups";
  fs::create_directories(own);
  EXPECT_TRUE(reveal(own.string()).ok);
  EXPECT_EQ(desktop.record()["revealed"], json({existing.string(), own.string()}));
}

TEST_F(PagePaths, FileWritesNeverFollowALinkOutOfAPickedFolder) {
  temp_dir outside;
  const fs::path folder = dir.path() / "exports";
  fs::create_directories(folder);
  // Dangling: the grant check sees a missing file inside the folder.
  fs::create_symlink(outside.path() / "planted.txt", folder / "dangling");
  pick(folder, "open");
  const std::string link = (folder / "dangling").string();

  const auto appended = f.call("plugin:fs|write_file",
                               {{"path", link}, {"data", "eA=="}, {"options", {{"append", true}, {"create", true}}}});
  EXPECT_FALSE(appended.ok);
  EXPECT_EQ(appended.payload, "Could not open " + link + ": it is a link, and links are not followed.");
  for (const json& options : {json{{"write", true}, {"create", true}}, json{{"append", true}, {"create", true}},
                              json{{"write", true}, {"createNew", true}}}) {
    const auto opened = f.call("plugin:fs|open", {{"path", link}, {"options", options}});
    EXPECT_FALSE(opened.ok) << options;
  }
  EXPECT_FALSE(fs::exists(outside.path() / "planted.txt"));
  // A whole-file write replaces the link itself, inside the folder.
  ASSERT_TRUE(f.call("plugin:fs|write_file", {{"path", link}, {"data", "eA=="}}).ok);
  EXPECT_FALSE(fs::is_symlink(folder / "dangling"));
  EXPECT_EQ(read_text(folder / "dangling"), "x");
  EXPECT_FALSE(fs::exists(outside.path() / "planted.txt"));
}

}  // namespace
}  // namespace qen
