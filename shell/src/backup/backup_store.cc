#include "backup/backup_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <regex>

#include "backup/backup_files.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

constexpr const char* device_key_file = ".device_backup_key";
constexpr unsigned char sqlite_header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                             'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr const char* not_a_database = "Decrypted backup is not a valid SQLite database.";

std::string sqlite_reason(sqlite3* db, int rc) {
  const int code = (db ? sqlite3_extended_errcode(db) : rc) & 0xff;
  if (code == SQLITE_FULL) return disk_full_message;
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// A file path as an SQLite URI ("file:" and the percent-encoded path).
std::string file_uri(const fs::path& file, const char* query) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(hex[c >> 4]);
      uri.push_back(hex[c & 15]);
    }
  }
  return uri + "?" + query;
}

// Runs "PRAGMA quick_check" on a file nobody else writes: immutable, so no
// lock and no "-wal"/"-shm" files are made beside it.
bool passes_quick_check(const fs::path& file) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file_uri(file, "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> guard(db, sqlite3_close_v2);
  if (rc != SQLITE_OK) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) return false;
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt_guard(stmt, sqlite3_finalize);
  // A sound database answers exactly one row, "ok".
  if (sqlite3_step(stmt) != SQLITE_ROW) return false;
  const auto* text = sqlite3_column_text(stmt, 0);
  if (!text || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) return false;
  return sqlite3_step(stmt) == SQLITE_DONE;
}

// Writes the restored database beside the live one and seals it, so it can
// be checked before it takes the live name. It holds clear-text records and
// becomes the live database: the user's alone, as the bridge makes them.
result<fs::path> write_staging(const fs::path& db_file, std::span<const std::uint8_t> plaintext) {
  auto file = atomic_file::create(db_file, 0600);
  if (!file) return file.fault();
  if (auto written = file.value().write(plaintext.data(), plaintext.size()); !written) return written.fault();
  return file.value().seal();
}

// Publishes a new key file: on a first creation the key already on disk wins.
result<backup_key> publish_new_key(const fs::path& key_file, bool replace_existing) {
  // The key opens every rotating backup: its folder is the user's alone (the
  // SQL bridge may have made the folder first, with the usual mode).
  ::chmod(key_file.parent_path().c_str(), 0700);
  backup_key key{};
  if (auto drawn = random_bytes(key); !drawn) return fail("Could not write device backup key: " + drawn.error());
  auto written = write_file_atomically(
      key_file, 0600, [&key](atomic_file& file) { return file.write(key.data(), key.size()); },
      replace_existing ? publish_mode::replace : publish_mode::keep_first);
  if (written) return key;
  if (written.code() != std::errc::file_exists) return fail("Could not write device backup key: " + written.error());
  // Another command created the key first: use that one.
  auto theirs = read_whole_file(key_file);
  if (!theirs) return fail("Could not read device backup key: " + theirs.error());
  if (theirs.value().size() != key.size()) return publish_new_key(key_file, true);
  std::copy(theirs.value().begin(), theirs.value().end(), key.begin());
  return key;
}

}  // namespace

bool valid_db_name(std::string_view db_name) {
  static const std::regex pattern("mirevald(-(admin|teacher|non-teaching-staff)-[A-Za-z0-9_-]+)?");
  return std::regex_match(db_name.begin(), db_name.end(), pattern);
}

result<fs::path> app_data_dir_created(const backup_env& env) {
  auto dir = env.data_dir();
  if (!dir) return fail("Could not resolve app data directory: " + dir.error());
  if (auto made = create_private_folders(dir.value()); !made)
    return fail("Could not create app data directory: " + made.error());
  return dir.value();
}

result<fs::path> database_path(const backup_env& env, const std::string& db_name) {
  // The name becomes a file name in the data folder: nothing else may reach it.
  if (!valid_db_name(db_name)) return fail("Database name " + db_name + " is not allowed.");
  auto dir = app_data_dir_created(env);
  if (!dir) return dir;
  return dir.value() / (db_name + ".db");
}

result<backup_key> device_backup_key(const backup_env& env) {
  auto dir = app_data_dir_created(env);
  if (!dir) return fail(dir.error());
  const fs::path key_file = dir.value() / device_key_file;
  int err = 0;
  auto existing = read_whole_file(key_file, &err);
  if (existing && existing.value().size() == backup_key_size) {
    backup_key key{};
    std::copy(existing.value().begin(), existing.value().end(), key.begin());
    return key;
  }
  // Only a missing file is created. Any other read error may hide a good key:
  // overwriting it would make every rotating backup unreadable.
  if (!existing && err != ENOENT) return fail("Could not read device backup key: " + existing.error());
  // A file of the wrong length holds no usable key; it is replaced.
  return publish_new_key(key_file, existing.ok());
}

database_snapshot::~database_snapshot() {
  if (m_copy) sqlite3_close_v2(m_copy);
}

database_snapshot::database_snapshot(database_snapshot&& other) noexcept
    : m_copy(other.m_copy), m_bytes(other.m_bytes) {
  other.m_copy = nullptr;
  other.m_bytes = {};
}

result<database_snapshot> database_snapshot::take(const fs::path& db_file) {
  // SQLite would report a missing file only as "unable to open database file".
  if (const int fd = ::open(db_file.c_str(), O_RDONLY | O_CLOEXEC); fd < 0) return fail(os_error_text(errno));
  else ::close(fd);

  sqlite3* source = nullptr;
  int rc = sqlite3_open_v2(file_uri(db_file, "mode=ro").c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> source_guard(source, sqlite3_close_v2);
  if (rc != SQLITE_OK) return fail(sqlite_reason(source, rc));
  sqlite3_busy_timeout(source, 5000);

  database_snapshot snap;
  rc = sqlite3_open_v2("file:backup-snapshot?vfs=memdb", &snap.m_copy,
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return fail(sqlite_reason(snap.m_copy, rc));
  // One backup step copies every page inside a single read transaction.
  sqlite3_backup* copy = sqlite3_backup_init(snap.m_copy, "main", source, "main");
  if (!copy) return fail(sqlite_reason(snap.m_copy, SQLITE_ERROR));
  rc = sqlite3_backup_step(copy, -1);
  sqlite3_backup_finish(copy);
  if (rc != SQLITE_DONE) return fail(std::string(sqlite3_errstr(rc)));

  sqlite3_int64 size = 0;
  const unsigned char* data = sqlite3_serialize(snap.m_copy, "main", &size, SQLITE_SERIALIZE_NOCOPY);
  if (!data && size > 0) return fail("SQLite could not hand over the copied database");
  snap.m_bytes = std::span<const std::uint8_t>(data, static_cast<std::size_t>(data ? size : 0));
  return snap;
}

result<database_snapshot> read_database_for_backup(const backup_env& env, const std::string& db_name) {
  auto db_file = database_path(env, db_name);
  if (!db_file) return fail(db_file.error());
  auto snap = database_snapshot::take(db_file.value());
  if (!snap) return fail("Could not read local database at " + db_file.value().string() + ": " + snap.error());
  return snap;
}

result<unit> restore_database(const backup_env& env, const std::string& db_name,
                              std::span<const std::uint8_t> plaintext) {
  if (plaintext.size() < sizeof sqlite_header || std::memcmp(plaintext.data(), sqlite_header, 16) != 0)
    return fail(not_a_database);
  auto live = database_path(env, db_name);
  if (!live) return fail(live.error());
  const fs::path db_file = live.value();
  const auto companion = [&db_file](const char* suffix) { return fs::path(db_file.string() + suffix); };

  // Linux lets the rename below succeed under a live connection, which would
  // keep writing the old file's WAL into the new one.
  if (env.database_open(db_file.filename().string()))
    return fail("Could not remove " + companion("-wal").string() +
                ": the database is open in QEN. Close QEN on this computer and try again.");

  // Earlier releases staged under this fixed name; a leftover one is dropped.
  ::unlink((db_file.string() + ".staging").c_str());
  auto staged = write_staging(db_file, plaintext);
  if (!staged) return fail("Could not write staging file: " + staged.error());
  const fs::path& staging = staged.value();
  const auto drop_staging = [&staging] { ::unlink(staging.c_str()); };
  if (!passes_quick_check(staging)) {
    drop_staging();
    return fail(not_a_database);
  }

  // A leftover rollback journal would be "replayed" into the restored file.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path file = companion(suffix);
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
      const std::string why = os_error_text(errno);
      drop_staging();
      return fail("Could not remove " + file.string() + ": " + why + ". Close QEN on this computer and try again.");
    }
  }
  if (auto placed = place_file(staging, db_file); !placed)
    return fail(placed.code(), "Could not swap in the restored database: " + placed.error());
  return unit{};
}

}  // namespace qen
