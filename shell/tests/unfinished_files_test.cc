// What a killed export, restore or copy leaves behind, and what the next
// start-up removes; and the plain words for a full disk.
#include "lib/unfinished_files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/posix_files.h"
#include "test_support.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::write_text;

class UnfinishedFiles : public ::testing::Test {
 public:
  testing::temp_dir home;
  fs::path data = home.path() / "qen-data";
  fs::path chosen = home.path() / "Documents";
  unfinished_files journal{data};
};

TEST_F(UnfinishedFiles, StartUpRemovesNotedWorkingFilesAndWipesStagingOnly) {
  const fs::path export_temp = chosen / ".backup.mirevaldbackup.tmp-0a1b2c";
  const fs::path copy_part = chosen / "report.pdf.part";
  const fs::path finished_copy = chosen / "done.pdf.part";
  const fs::path not_ours = chosen / "notes.txt";  // a journal line must never reach a user's file
  const fs::path staging = data / "mirevald-admin-65f1c0ffee00112233445566.db.staging";
  const fs::path live = data / "mirevald-admin-65f1c0ffee00112233445566.db";
  for (const auto& file : {export_temp, copy_part, finished_copy, not_ours, staging, live}) write_text(file, "records");
  for (const auto& file : {export_temp, copy_part, finished_copy, not_ours}) journal.note(file);
  journal.done(finished_copy);

  EXPECT_EQ(journal.clear_leftovers(), 3u);

  EXPECT_FALSE(fs::exists(export_temp));
  EXPECT_FALSE(fs::exists(copy_part));
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_TRUE(fs::exists(finished_copy)) << "forgotten once done: not the journal's to remove";
  EXPECT_EQ(read_text(not_ours), "records");
  EXPECT_EQ(read_text(live), "records");
  EXPECT_FALSE(fs::exists(data / ".unfinished-files"));
  EXPECT_EQ(journal.clear_leftovers(), 0u) << "a second start-up finds nothing";
}

TEST_F(UnfinishedFiles, StartUpRemovesEveryWriterLeftoverInTheDataFolderUnnoted) {
  struct leftover_case {
    fs::path file;
    bool removed;
    const char* note;
  };
  const std::string db = "mirevald-admin-65f1c0ffee00112233445566.db";
  const std::vector<leftover_case> cases = {
      {data / ("." + db + ".tmp-0a1b2c3d4e5f"), true, "a killed restore's decrypted database"},
      {data / ("." + db + ".tmp-ffffffffffff"), true, "a second killed restore"},
      {data / (db + ".staging"), true, "an earlier release's staging name"},
      {data / ".device_backup_key.tmp-00112233aabb", true, "the key writer"},
      {data / "backups" / ".mirevald-20250101-0800.mirevaldbackup.tmp-a1a2a3a4a5a6", true, "a rotating backup"},
      {data / "models" / ".ggml-base.en.bin.tmp-0123456789ab", true, "a speech model download"},
      {data / db, false, "the live database"},
      {data / (db + "-wal"), false, "its write-ahead log"},
      {data / ".device_backup_key", false, "the key itself"},
      {data / "backups" / "mirevald-20250101-0800.mirevaldbackup", false, "a finished backup"},
      {data / ".notes.tmp-not-hex-here", false, "not the writer's form"},
      {data / "report.tmp-0a1b2c3d4e5f", false, "no leading dot: not the writer's form"},
      {data / ("." + db + ".tmp-0a1b2c3d4e5"), false, "eleven digits: not the writer's form"},
  };
  for (const auto& c : cases) write_text(c.file, "records");

  EXPECT_EQ(journal.clear_leftovers(), 6u);

  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.file), !c.removed) << c.note << ": " << c.file;
}

TEST_F(UnfinishedFiles, ALeftoverNameThatIsALinkGoesWithoutItsTarget) {
  const fs::path outside = home.path() / "outside.db";
  write_text(outside, "user's file");
  fs::create_directories(data);
  const fs::path link = data / ".mirevald.db.tmp-0a1b2c3d4e5f";
  fs::create_symlink(outside, link);

  EXPECT_EQ(journal.clear_leftovers(), 1u);

  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(read_text(outside), "user's file") << "nothing is wiped through a link";
}

TEST(DiskFullWords, AFullDiskIsToldPlainlyWithoutItsContext) {
  struct plain_case {
    int err;
    std::string expected;
  };
  const std::vector<plain_case> cases = {
      {ENOSPC, disk_full_message},
      {EDQUOT, disk_full_message},  // a quota is a full disk to the user
      {EACCES, "Could not write backup: Permission denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_context("Could not write backup", os_error_text(c.err)), c.expected) << c.err;
}

}  // namespace
}  // namespace qen
