// Passphrase export and import, the staged restore and the device key, over a
// temporary application data folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <thread>

#include "backup/backup_commands.h"
#include "backup/backup_files.h"
#include "backup_test_support.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::run_sql;
using testing::write_bytes;

// Runs export, import and the device key against real SQLite files in a temporary folder. The
// fixture supplies the environment: where the data folder is, and whether the SQL bridge has the
// database open. Most restore tests follow one path: make a database, export it, change the live
// file or its surroundings, import, then compare contents and look for leftover files. Refused
// operations must leave the live database byte for byte as it was.
constexpr const char* db_name = "mirevald-admin-65f1c0ffee00112233445566";
constexpr const char* passphrase = "correct horse";

// The members are public because the import cases reach them through a BackupRestore reference
// from lambdas, where protected access would not compile.
class BackupRestore : public ::testing::Test {
 public:
  testing::temp_folder home;
  // Only a path at first: the folder appears when make_database, a test or the device key code
  // creates it.
  fs::path data = home / "qen-data";
  bool open_in_bridge = false;
  // Both callbacks read the fixture's members when called, so a test can change open_in_bridge
  // later and the next import sees it.
  backup_env env{[this] { return result<fs::path>(data); },
                 [this](const std::string&) { return open_in_bridge; }};

  fs::path db_file() const { return data / (std::string(db_name) + ".db"); }
  // The suffix goes behind the whole file name, as SQLite does it: "x.db" gives "x.db-wal", not
  // "x-wal".
  fs::path companion(const char* suffix) const { return fs::path(db_file().string() + suffix); }

  // The rows include a NULL, a blob with a zero byte and a non-ASCII name, and the schema an index
  // and a view, so a restore that loses one of these shows in the dump. A failed assertion here
  // returns from this helper only; the calling test goes on.
  void make_database() {
    fs::create_directories(data);
    ASSERT_EQ(run_sql(db_file(),
                      "PRAGMA journal_mode=WAL;"
                      "CREATE TABLE students(id TEXT PRIMARY KEY, name TEXT, score REAL, photo BLOB);"
                      "CREATE INDEX students_name ON students(name);"
                      "INSERT INTO students VALUES ('s1','Ada',91.5,x'00ff10'),('s2','Émile',NULL,NULL);"
                      "CREATE VIEW top AS SELECT name FROM students WHERE score > 90;"),
              SQLITE_OK);
  }

  // Packs arbitrary bytes as a well-formed passphrase backup, so import gets past the tag and has
  // to judge the content. The fixed salt is enough because it travels in the file and import
  // derives its key from there.
  std::vector<std::uint8_t> encrypted_with(const std::vector<std::uint8_t>& plain, const std::string& pass) {
    backup_salt salt{};
    salt[0] = 42;
    return encrypt_backup(derive_passphrase_key(pass, salt), plain, salt, backup_key_mode::passphrase).value();
  }
};

TEST_F(BackupRestore, ExportThenImportRestoresAnIdenticalDatabase) {
  make_database();
  const std::string before = testing::sql_dump(db_file());
  const fs::path backup = home / "school.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, passphrase, backup.string(), db_name));

  // The live database must differ from the backup first; otherwise an import that did nothing
  // would pass.
  ASSERT_EQ(run_sql(db_file(), "DELETE FROM students; DROP VIEW top;"), SQLITE_OK);
  // A leftover journal belongs to the old database. Left in place, SQLite could take it for the
  // restored file's own, so the restore has to remove it.
  write_bytes(companion("-journal"), {1, 2, 3});
  auto restored = import_backup(env, passphrase, backup.string(), db_name);
  ASSERT_TRUE(restored) << restored.error();

  EXPECT_EQ(testing::sql_dump(db_file()), before);
  // Uses the sqlite3 command-line tool, a second reader apart from the code under test. The tool
  // must be installed where the tests run.
  EXPECT_EQ(testing::command_output("sqlite3 '" + db_file().string() + "' 'PRAGMA integrity_check'"), "ok\n");
  for (const char* suffix : {"-wal", "-shm", "-journal", ".staging"})
    EXPECT_FALSE(fs::exists(companion(suffix))) << suffix;
  // The restored file was written under its working name with the mode it keeps.
  struct stat st {};
  ASSERT_EQ(::stat(db_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "clear-text records are the user's alone";
}

TEST_F(BackupRestore, ExportTakesCommittedWalContentThroughSqlite) {
  make_database();
  // A writer that has not checkpointed: the rows live only in the "-wal" file.
  sqlite3* writer = nullptr;
  // This connection stays open until the export is done, because closing the last connection would
  // checkpoint the log into the main file and remove the case being tested.
  ASSERT_EQ(sqlite3_open(db_file().c_str(), &writer), SQLITE_OK);
  // Switches off the automatic checkpoint, so the new row stays in the log. An export that merely
  // copied the ".db" file would miss it.
  ASSERT_EQ(sqlite3_exec(writer, "PRAGMA wal_autocheckpoint=0; INSERT INTO students VALUES ('s3','Late',1,NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_GT(fs::file_size(companion("-wal")), 0u);
  const fs::path backup = home / "b.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, passphrase, backup.string(), db_name));
  sqlite3_close(writer);

  const auto file = read_bytes(backup);
  backup_salt salt{};
  // The salt is in bytes 6 to 21 of the file; the key can be derived only after reading it back.
  std::copy_n(file.begin() + 6, 16, salt.begin());
  auto plain = decrypt_backup(derive_passphrase_key(passphrase, salt), file);
  ASSERT_TRUE(plain);
  // The plaintext is written out as a database of its own with no log beside it, so finding the
  // row proves that the export merged the log into the one file.
  write_bytes(home / "copy.db", plain.value());
  EXPECT_EQ(testing::command_output("sqlite3 '" + (home / "copy.db").string() + "' \"SELECT name FROM students WHERE id='s3'\""),
            "Late\n");
}

TEST_F(BackupRestore, ExportChecksThePassphraseInUtf8BytesBeforeAnythingElse) {
  // No database exists: only the length test can answer.
  EXPECT_EQ(export_backup(env, "seven77", (home / "x").string(), db_name).error(),
            "Passphrase must be at least 8 characters.");
  make_database();
  const fs::path out = home / "x.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", out.string(), db_name))
      << "four two-byte characters are eight bytes";
  const auto first = read_bytes(out);
  ASSERT_TRUE(export_backup(env, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", out.string(), db_name));
  const auto second = read_bytes(out);
  // Byte 5 is the key mode, 0 for a passphrase. The 16 bytes after it are the salt.
  EXPECT_EQ(first[5], 0);
  EXPECT_NE(std::vector<std::uint8_t>(first.begin() + 6, first.begin() + 22),
            std::vector<std::uint8_t>(second.begin() + 6, second.begin() + 22))
      << "a fresh salt for every export, and the second export replaced the first";
}

TEST_F(BackupRestore, ExportReportsAnUnreadableDatabaseAndAnUnwritableDestination) {
  // Called before the database is made, so the missing source is what gets reported, with its full
  // path and the system's reason.
  EXPECT_EQ(export_backup(env, passphrase, (home / "x").string(), db_name).error(),
            "Could not read local database at " + db_file().string() + ": No such file or directory");
  make_database();
  // Export does not create the destination's folder; a missing one is an error that names the path
  // the user chose.
  const std::string dest = (home / "missing-folder" / "b.mirevaldbackup").string();
  EXPECT_EQ(export_backup(env, passphrase, dest, db_name).error(),
            "Could not write backup to " + dest + ": No such file or directory");
}

TEST_F(BackupRestore, AFailedExportLeavesTheEarlierBackupWhole) {
  make_database();
  // 200 rows of 1000 random bytes make a database of about 200 KB, well over the 64 KiB limit set
  // below, so the export must fail part-way and not at its first byte.
  ASSERT_EQ(run_sql(db_file(), "CREATE TABLE bulk(x); INSERT INTO bulk SELECT randomblob(1000) FROM "
                               "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200) SELECT i FROM n);"),
            SQLITE_OK);
  const fs::path out = home / "keep.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, passphrase, out.string(), db_name));
  const auto good = read_bytes(out);

  // The next export runs out of room part-way (a file-size limit stands in for a full disk).
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process. With it ignored, the write fails with an errno that the
  // export can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. An unprivileged process could not raise the hard limit again
  // afterwards.
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  auto failed = export_backup(env, passphrase, out.string(), db_name);
  // Put back before the first assertion: an ASSERT returns at once, and the limit would then stay
  // on for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Could not write backup to " + out.string() + ": File too large");
  EXPECT_EQ(read_bytes(out), good);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.path())) ++files;
  // The two entries are the data folder and the earlier backup.
  EXPECT_EQ(files, 2u) << "no temporary file is left beside the backup";
}

// The content comes from a function and not a value because some cases need the fixture's live
// database or its device key, which exist only once the test runs.
struct import_case {
  const char* note;
  std::function<std::vector<std::uint8_t>(BackupRestore&)> file;
  const char* message;
};

TEST_F(BackupRestore, ImportRefusesBadFilesAndTouchesNothing) {
  make_database();
  const auto sqlite_garbage = [] {
    std::vector<std::uint8_t> p(4096, 0xEE);
    // Copies 15 characters and the closing NUL, which together are the 16-byte magic of an SQLite
    // file. A check of the header alone would accept this page; the garbage behind it must be
    // found by reading it as a database.
    std::memcpy(p.data(), "SQLite format 3", 16);
    return p;
  }();
  const import_case cases[] = {
      {"empty file", [](BackupRestore&) { return std::vector<std::uint8_t>{}; }, "Backup file is too small or corrupted."},
      {"a text file of 100 bytes", [](BackupRestore&) { return std::vector<std::uint8_t>(100, 'x'); },
       "Not a QEN backup file."},
      {"wrong passphrase",
       [](BackupRestore& t) { return t.encrypted_with(read_bytes(t.db_file()), "another passphrase"); },
       "Wrong passphrase, or the backup file is corrupted."},
      {"a device-key backup",
       [](BackupRestore& t) {
         // The key mode byte says device, but import derives a key from the passphrase all the
         // same, so the file fails at the tag with the general message.
         return encrypt_backup(device_backup_key(t.env).value(), read_bytes(t.db_file()), backup_salt{},
                               backup_key_mode::device)
             .value();
       },
       "Wrong passphrase, or the backup file is corrupted."},
      {"plaintext that is not SQLite",
       [](BackupRestore& t) { return t.encrypted_with(std::vector<std::uint8_t>(5000, 'z'), passphrase); },
       "Decrypted backup is not a valid SQLite database."},
      {"SQLite header over garbage",
       [&](BackupRestore& t) { return t.encrypted_with(sqlite_garbage, passphrase); },
       "Decrypted backup is not a valid SQLite database."},
  };
  // An empty log serves as a marker. If it is still there after each refusal, import has checked
  // the backup before clearing away the live database's companions.
  write_bytes(companion("-wal"), {});
  const auto live = read_bytes(db_file());
  for (const auto& c : cases) {
    const fs::path src = home / "in.mirevaldbackup";
    write_bytes(src, c.file(*this));
    auto out = import_backup(env, passphrase, src.string(), db_name);
    ASSERT_FALSE(out) << c.note;
    EXPECT_EQ(out.error(), c.message) << c.note;
    // Compares bytes and not an SQL dump, so even a rewrite with equal content would be noticed.
    EXPECT_EQ(read_bytes(db_file()), live) << c.note;
    EXPECT_TRUE(fs::exists(companion("-wal"))) << c.note;
    EXPECT_FALSE(fs::exists(companion(".staging"))) << c.note;
  }
  EXPECT_EQ(import_backup(env, passphrase, (home / "nope").string(), db_name).error(),
            "Could not read backup file at " + (home / "nope").string() + ": No such file or directory");
}

TEST_F(BackupRestore, RestoreRefusesWhileTheSqlBridgeHoldsTheDatabase) {
  make_database();
  const fs::path backup = home / "b.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, passphrase, backup.string(), db_name));
  // Makes the live file differ from the backup, so an import that went ahead in spite of the
  // bridge would change the bytes compared below.
  ASSERT_EQ(run_sql(db_file(), "DELETE FROM students"), SQLITE_OK);
  const auto live = read_bytes(db_file());

  // The backup and passphrase are good; the open database is the only reason to refuse. Replacing
  // a file under an open connection would leave that connection working on the old one.
  open_in_bridge = true;
  auto refused = import_backup(env, passphrase, backup.string(), db_name);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Could not remove " + companion("-wal").string() +
                                 ": the database is open in QEN. Close QEN on this computer and try again.");
  EXPECT_EQ(read_bytes(db_file()), live);

  // The same import then succeeds, so the refusal left nothing behind that blocks a second try.
  open_in_bridge = false;
  EXPECT_TRUE(import_backup(env, passphrase, backup.string(), db_name));
}

TEST_F(BackupRestore, AStaleStagingFileIsOverwrittenAndGone) {
  make_database();
  const fs::path backup = home / "b.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, passphrase, backup.string(), db_name));
  // 1 MiB is far more than this small database needs. Writing over it in place without cutting it
  // off would leave old bytes behind the new ones.
  write_bytes(companion(".staging"), std::vector<std::uint8_t>(1 << 20, 7));
  ASSERT_TRUE(import_backup(env, passphrase, backup.string(), db_name));
  EXPECT_FALSE(fs::exists(companion(".staging")));
}

TEST_F(BackupRestore, ALinkWhereTheRestoreStagesLeadsNowhere) {
  // The restored plaintext must never be written through a link planted
  // beside the database, wherever it points.
  make_database();
  const fs::path backup = home / "b.mirevaldbackup";
  ASSERT_TRUE(export_backup(env, passphrase, backup.string(), db_name));
  const fs::path outside = home / "outside";
  write_bytes(outside, {1, 2, 3});
  fs::create_symlink(outside, companion(".staging"));
  ASSERT_TRUE(import_backup(env, passphrase, backup.string(), db_name));
  // Still its three bytes: the restore neither wrote through the link nor emptied the file it
  // pointed to.
  EXPECT_EQ(read_bytes(outside), (std::vector<std::uint8_t>{1, 2, 3}));
  // is_symlink looks at the link itself, while exists would follow it and answer for the target.
  EXPECT_FALSE(fs::is_symlink(companion(".staging")));
  for (const auto& entry : fs::directory_iterator(db_file().parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(BackupRestore, DatabaseNamesAreCheckedBeforeTheyBecomeFileNames) {
  struct name_case {
    std::string name;
    bool allowed;
  };
  // Accepted are the bare name, or a known role followed by a part that is not empty and holds no
  // slash or dot. "mirevald-parent-x" is well formed but its role is not on the list.
  const name_case cases[] = {
      {"mirevald", true},
      {"mirevald-admin-65f1c0ffee00112233445566", true},
      {"mirevald-teacher-T_42-b", true},
      {"mirevald-non-teaching-staff-x", true},
      {"mirevald-parent-x", false},
      {"mirevald-admin-", false},
      {"mirevald-admin-../../etc/passwd", false},
      {"mirevald-admin-a/b", false},
      {"../mirevald", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valid_db_name(c.name), c.allowed) << c.name;
    // No database exists in this test, so a name that slipped through would give the read error
    // instead. The expected message shows that the name is checked before the file is touched.
    if (!c.allowed)
      EXPECT_EQ(export_backup(env, passphrase, (home / "x").string(), c.name).error(),
                "Database name " + c.name + " is not allowed.");
  }
}

TEST_F(BackupRestore, DeviceKeyIsCreatedPrivatelyOnce) {
  fs::create_directories(data);
  // Opened up on purpose, so that finding 0700 afterwards proves that the key code tightened an
  // existing folder and not only one it made itself.
  fs::permissions(data, fs::perms(0755));
  auto key = device_backup_key(env);
  ASSERT_TRUE(key) << key.error();
  const fs::path key_file = data / ".device_backup_key";
  const auto stored = read_bytes(key_file);
  // The file holds the raw key bytes, with no header or encoding.
  EXPECT_EQ(stored, std::vector<std::uint8_t>(key.value().begin(), key.value().end()));
  struct stat st {};
  ASSERT_EQ(::stat(key_file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A second call must read the stored key back. A new key would leave earlier device backups
  // unreadable.
  EXPECT_EQ(device_backup_key(env).value(), key.value());
}

TEST_F(BackupRestore, DeviceKeyOfTheWrongLengthIsReplacedButAnUnreadableOneIsKept) {
  const fs::path key_file = data / ".device_backup_key";
  // One byte short, one byte long and empty: each is replaced by a full 32-byte key, since a key
  // of another length could not be used.
  for (std::size_t n : {31u, 33u, 0u}) {
    fs::create_directories(data);
    write_bytes(key_file, std::vector<std::uint8_t>(n, 1));
    auto key = device_backup_key(env);
    ASSERT_TRUE(key) << n;
    EXPECT_EQ(fs::file_size(key_file), 32u) << n;
  }
  // A read error other than "missing" (here: a folder in its place) may hide
  // a good key: nothing is overwritten.
  fs::remove(key_file);
  // Reading a folder fails with "Is a directory", an error other than a missing file. The folder
  // inside keeps it from being empty, so a plain remove or a rename over it could not succeed
  // unnoticed.
  fs::create_directories(key_file / "inside");
  auto refused = device_backup_key(env);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Could not read device backup key: Is a directory");
  EXPECT_TRUE(fs::exists(key_file / "inside"));
}

// The data folder does not exist yet, so the threads race to create the folder as well as the key.
// One key must win, and the others must return that one and not the key they drew themselves.
TEST_F(BackupRestore, ConcurrentFirstUsesAgreeOnOneKey) {
  constexpr int threads = 16;
  // Sized before the threads start, and each thread writes only to its own index, so neither
  // vector needs a lock. Growing them while the threads run would move the elements.
  std::vector<backup_key> keys(threads);
  std::vector<std::string> errors(threads);
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i)
    pool.emplace_back([&, i] {
      auto k = device_backup_key(env);
      if (k) keys[i] = k.value();
      else errors[i] = k.error();
    });
  // The results are read only after the joins, which also make the threads' writes visible here.
  for (auto& t : pool) t.join();
  const auto on_disk = read_bytes(data / ".device_backup_key");
  for (int i = 0; i < threads; ++i) {
    EXPECT_EQ(errors[i], "");
    // Compared with the file and not only with each other: a thread holding a key that was never
    // stored would make backups nobody could open later.
    EXPECT_EQ(std::vector<std::uint8_t>(keys[i].begin(), keys[i].end()), on_disk) << i;
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(data)) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary key file is left";
}

}  // namespace
}  // namespace qen
