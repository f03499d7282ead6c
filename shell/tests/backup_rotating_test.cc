// Rotating device-key backups: naming, pruning, listing and restore.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backup/backup_commands.h"
#include "backup/rotating_backups.h"
#include "backup_test_support.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::run_sql;
using testing::write_bytes;

// 41 characters long, so in a file name "<db_name>-<time>.mirevaldbackup" the time starts at index
// 42. The tests below cut it out at that offset.
constexpr const char* db_name = "mirevald-teacher-0123456789abcdef01234567";

// The backups folder is deliberately not made in SetUp: some tests need it missing, and place() or
// the first successful create brings it into being. Keep home declared first, because data and
// backups are built from it and members are initialised in declaration order.
class RotatingBackups : public ::testing::Test {
 public:
  testing::temp_folder home;
  fs::path data = home / "qen-data";
  fs::path backups = data / "backups";
  backup_env env{[this] { return result<fs::path>(data); }};

  fs::path db_file() const { return data / (std::string(db_name) + ".db"); }

  void SetUp() override {
    fs::create_directories(data);
    // WAL mode is stored in the database file, so later connections use it too. A failed ASSERT
    // here makes gtest skip the test body.
    ASSERT_EQ(run_sql(db_file(), "PRAGMA journal_mode=WAL; CREATE TABLE notes(t); INSERT INTO notes VALUES ('one');"),
              SQLITE_OK);
  }

  // The three bytes are no readable backup, so pruning and listing have to manage with the name
  // and the file's metadata. They also give the size of 3 that the list test expects.
  void place(const std::string& name) {
    fs::create_directories(backups);
    write_bytes(backups / name, {1, 2, 3});
  }

  // Sorted because directory_iterator gives entries in no set order. The folder must exist, or the
  // iterator throws.
  std::vector<std::string> names_in_backups() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(backups)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(RotatingBackups, NameTestKeepsDatabasesApart) {
  struct name_case {
    const char* file;
    const char* db;
    bool belongs;
  };
  // What remains between "<db>-" and ".mirevaldbackup" decides. For mirevald-admin-a, "copy"
  // belongs although it is no time, while "b-1700000000000" does not, because it holds another
  // "-". The byte 0xff is never valid UTF-8, and such a name is refused as well.
  const name_case cases[] = {
      {"mirevald-admin-a-1700000000000.mirevaldbackup", "mirevald-admin-a", true},
      {"mirevald-admin-a-copy.mirevaldbackup", "mirevald-admin-a", true},
      {"mirevald-admin-a-1700000000000.bak", "mirevald-admin-a", false},
      {"mirevald-admin-ab-1700000000000.mirevaldbackup", "mirevald-admin-a", false},
      // Without the "-" rule the short name would claim (and prune) another database's backups.
      {"mirevald-admin-a-1700000000000.mirevaldbackup", "mirevald", false},
      {"mirevald-admin-a-b-1700000000000.mirevaldbackup", "mirevald-admin-a", false},
      {"mirevald-\xff.mirevaldbackup", "mirevald", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_rotating_backup_name(c.file, c.db), c.belongs) << c.file << " / " << c.db;
}

TEST_F(RotatingBackups, CreateWritesADeviceKeyBackupNamedByItsTime) {
  // Taken before the call and cut to whole milliseconds like the stamp in the name, so the stamp
  // can be equal but not smaller.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  auto made = create_rotating_backup(env, db_name, backups.string(), 5);
  ASSERT_TRUE(made) << made.error();
  const fs::path path = made.value();
  EXPECT_EQ(path.parent_path(), backups);
  const std::string name = path.filename().string();
  // Skips the name and its "-", then takes 13 digits, the length of a present-day time in
  // milliseconds.
  const std::string middle = name.substr(std::string(db_name).size() + 1, 13);
  EXPECT_GE(std::stoll(middle), before);
  // Rebuilding the whole name shows that nothing else stands between the time and the extension.
  EXPECT_EQ(name, std::string(db_name) + "-" + middle + ".mirevaldbackup");

  const auto file = read_bytes(path);
  EXPECT_EQ(file[5], 1);
  // The end iterator is exclusive: this compares the sixteen bytes 6 to 21.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 6, file.begin() + 22), std::vector<std::uint8_t>(16, 0));
  // Asking for the key again after the backup must give the key it was written with, otherwise
  // decryption fails.
  auto plain = decrypt_backup(device_backup_key(env).value(), file);
  ASSERT_TRUE(plain);
  // SQLite's file header is these 15 characters and a closing NUL, which is left out of the
  // comparison.
  EXPECT_EQ(std::string(plain.value().begin(), plain.value().begin() + 15), "SQLite format 3");
}

TEST_F(RotatingBackups, PruneKeepsTheNewestOfThisDatabaseOnly) {
  for (const char* stamp : {"1700000000001", "1700000000002", "1700000000003", "1700000000004", "1700000000005"})
    place(std::string(db_name) + "-" + stamp + ".mirevaldbackup");
  // Shares the start "mirevald-teacher-" and has the oldest time of all, so it would be the first
  // to go if pruning counted it.
  place("mirevald-teacher-other-1600000000000.mirevaldbackup");
  auto made = create_rotating_backup(env, db_name, backups.string(), 5);
  ASSERT_TRUE(made);
  const auto names = names_in_backups();
  // Five old backups and the new one make six; keeping 5 drops the one ending in 0001. The other
  // database's file brings the total back to 6.
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string(db_name) + "-1700000000001.mirevaldbackup"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "mirevald-teacher-other-1600000000000.mirevaldbackup"), 1);
  EXPECT_TRUE(fs::exists(made.value()));
}

TEST_F(RotatingBackups, TheBackupJustWrittenIsNeverPruned) {
  // "copy" sorts after every 13-digit time, so by name the new file looks oldest.
  place(std::string(db_name) + "-copy.mirevaldbackup");
  // With room for one file only, either "copy" or the new backup must go.
  auto made = create_rotating_backup(env, db_name, backups.string(), 1);
  ASSERT_TRUE(made) << made.error();
  EXPECT_TRUE(fs::exists(made.value()));
  EXPECT_FALSE(fs::exists(backups / (std::string(db_name) + "-copy.mirevaldbackup")));
}

TEST_F(RotatingBackups, CreateRefusesBadArgumentsBeforeWriting) {
  struct refusal {
    std::string name;
    std::string folder;
    std::uint64_t keep;
    std::string message;
  };
  // Each row has one bad argument, so the expected message does not depend on which check runs
  // first. The path with two ".." steps leads from backups up to home, although its text begins
  // with the allowed folder.
  const refusal cases[] = {
      {db_name, backups.string(), 0, "Keep count must be at least 1."},
      {"../escape", backups.string(), 5, "Database name ../escape is not allowed."},
      {db_name, (home / "elsewhere").string(), 5,
       "Backups folder " + (home / "elsewhere").string() + " is not allowed: rotating backups are kept in " +
           backups.string() + "."},
      {db_name, (backups / ".." / "..").string(), 5,
       "Backups folder " + (backups / ".." / "..").string() + " is not allowed: rotating backups are kept in " +
           backups.string() + "."},
      {db_name, "backups", 5,
       "Backups folder backups is not allowed: rotating backups are kept in " + backups.string() + "."},
  };
  for (const auto& c : cases) {
    auto out = create_rotating_backup(env, c.name, c.folder, c.keep);
    ASSERT_FALSE(out) << c.message;
    EXPECT_EQ(out.error(), c.message);
  }
  // Must stay ahead of the successful call below, which creates the folder.
  EXPECT_FALSE(fs::exists(backups));
  EXPECT_FALSE(fs::exists(home / "elsewhere"));
  // The same folder spelled with a trailing separator is fine.
  EXPECT_TRUE(create_rotating_backup(env, db_name, backups.string() + "/", 5));
}

TEST_F(RotatingBackups, ListIsNewestFirstWithNamesOrModificationTimes) {
  // Has to run before place() creates the folder: a missing folder gives an empty list, not an
  // error.
  EXPECT_TRUE(list_rotating_backups(env, db_name, backups.string()).value().empty()) << "missing folder";
  place(std::string(db_name) + "-1700000000000.mirevaldbackup");
  place(std::string(db_name) + "-copy.mirevaldbackup");
  const auto copy = backups / (std::string(db_name) + "-copy.mirevaldbackup");
  // "copy" holds no time, so its modification time is reported instead. It is set after the file
  // is written, since writing would renew it, and the odd 123 milliseconds show that the fraction
  // of a second survives.
  fs::last_write_time(copy, fs::file_time_type::clock::from_sys(std::chrono::sys_time<std::chrono::milliseconds>(
                                std::chrono::milliseconds(1650000000123))));
  auto made = create_rotating_backup(env, db_name, backups.string(), 5);
  ASSERT_TRUE(made);

  auto listed = list_rotating_backups(env, db_name, backups.string());
  ASSERT_TRUE(listed);
  const auto& e = listed.value();
  ASSERT_EQ(e.size(), 3u);
  // The order follows the names, not created_at_millis: "copy" sorts above any digit and comes
  // first, although its time of 1650000000123 is the smallest of the three.
  EXPECT_EQ(e[0].filename, std::string(db_name) + "-copy.mirevaldbackup");
  EXPECT_EQ(e[0].created_at_millis, 1650000000123u);
  EXPECT_EQ(e[1].path, made.value());
  EXPECT_EQ(e[1].size_bytes, fs::file_size(made.value()));
  EXPECT_EQ(std::to_string(e[1].created_at_millis), e[1].filename.substr(std::string(db_name).size() + 1, 13));
  EXPECT_EQ(e[2].created_at_millis, 1700000000000u);
  EXPECT_EQ(e[2].size_bytes, 3u);

  const json j = to_json(e[2]);
  EXPECT_EQ(j, (json{{"filename", e[2].filename},
                     {"path", e[2].path},
                     {"sizeBytes", 3},
                     {"createdAtMillis", 1700000000000u}}));
}

TEST_F(RotatingBackups, ImportRestoresWithTheDeviceKey) {
  auto made = create_rotating_backup(env, db_name, backups.string(), 5);
  ASSERT_TRUE(made);
  // Dumps are compared instead of file bytes, since the same rows can be laid out differently in
  // the file. This one must be taken before the DELETE.
  const std::string before = testing::sql_dump(db_file());
  ASSERT_EQ(run_sql(db_file(), "DELETE FROM notes"), SQLITE_OK);
  auto restored = import_rotating_backup(env, made.value(), db_name);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(testing::sql_dump(db_file()), before);
  EXPECT_TRUE(fs::exists(made.value())) << "the source backup stays";
}

TEST_F(RotatingBackups, ImportRefusesPassphraseBackupsAndForeignKeys) {
  const fs::path passphrase_backup = home / "p.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, "long enough", passphrase_backup.string(), db_name));
  EXPECT_EQ(import_rotating_backup(env, passphrase_backup.string(), db_name).error(),
            "This backup needs its passphrase. Use \"Restore from a backup\" with its passphrase instead.");
  // Checked before create_rotating_backup, which needs the key. No key file at this point shows
  // that the refusal came without making one.
  EXPECT_FALSE(fs::exists(data / ".device_backup_key")) << "the device key is not touched";

  auto made = create_rotating_backup(env, db_name, backups.string(), 5);
  ASSERT_TRUE(made);
  // Without its key file, this computer is in the same position as a foreign one.
  fs::remove(data / ".device_backup_key");
  EXPECT_EQ(import_rotating_backup(env, made.value(), db_name).error(),
            "This backup was made on another computer (or its key is gone), so it can't be opened here.");

  // Byte 5 is 1 here, as in a real device-key backup, yet the answer is about the size.
  write_bytes(home / "short", std::vector<std::uint8_t>(33, 1));
  EXPECT_EQ(import_rotating_backup(env, (home / "short").string(), db_name).error(),
            "Backup file is too small or corrupted.");
}

}  // namespace
}  // namespace qen
