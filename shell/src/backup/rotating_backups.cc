/*
 * Creates, lists, prunes and restores device-key backups, whose file names carry the database name
 * and the creation time in milliseconds. Creating one takes a snapshot, encrypts it into a new
 * file and only then prunes, so a failed write costs no older backup. Listing and pruning find
 * their files through the same name test, and both rely on name order standing for age. Restoring
 * checks the header, decrypts with the device key and hands the plaintext to restore_database.
 * Nothing is remembered between calls: the folder's contents are the only record.
 */
#include "backup/rotating_backups.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "backup/backup_files.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// Used both to build names and to recognise them, so changing it hides existing backups from
// listing and pruning.
constexpr std::string_view extension = ".mirevaldbackup";

// The middle part of a rotating backup's name ("<dbName>-<middle>.mirevaldbackup").
std::string_view middle_part(std::string_view file_name, std::string_view db_name) {
  // The name must already have passed the length test in is_rotating_backup_name, or the unsigned
  // subtraction wraps. For "mirevald-1700000000000.mirevaldbackup" and "mirevald" this is
  // substr(9, 37 - 8 - 1 - 15), the 13 digits. The result points into file_name and must not
  // outlive it.
  return file_name.substr(db_name.size() + 1, file_name.size() - db_name.size() - 1 - extension.size());
}

// The backups folder must be the data folder's own "backups": the page's
// path decides where files are written and pruned.
result<fs::path> checked_backups_dir(const backup_env& env, const std::string& backups_dir) {
  auto data = env.data_dir();
  if (!data) return fail("Could not resolve app data directory: " + data.error());
  // weakly_canonical follows links in the part of the path that exists and accepts a missing tail,
  // so the comparison works before the folder is first created.
  const auto resolved = [](const fs::path& p, std::error_code& ec) {
    fs::path out = fs::weakly_canonical(p, ec).lexically_normal();
    return out.has_filename() ? out : out.parent_path();  // "backups/" is "backups"
  };
  std::error_code ec1, ec2;
  const fs::path wanted = resolved(data.value() / "backups", ec1);
  const fs::path given = resolved(fs::path(backups_dir), ec2);
  // A relative path is refused even if it would lead to the right folder, since its meaning
  // depends on the current directory.
  if (ec1 || ec2 || backups_dir.empty() || !fs::path(backups_dir).is_absolute() || wanted != given)
    return fail("Backups folder " + backups_dir + " is not allowed: rotating backups are kept in " +
                (data.value() / "backups").string() + ".");
  // The caller's own spelling is returned, not the resolved one, so listed paths begin with the
  // text the page sent.
  return fs::path(backups_dir);
}

std::uint64_t millis_since_epoch(fs::file_time_type t) {
  const auto since = std::chrono::file_clock::to_sys(t).time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // A time before 1970 becomes 0; cast directly, a negative count would turn into a huge unsigned
  // number.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace

json to_json(const rotating_backup_entry& entry) {
  return json{{"filename", entry.filename},
              {"path", entry.path},
              {"sizeBytes", entry.size_bytes},
              {"createdAtMillis", entry.created_at_millis}};
}

bool is_rotating_backup_name(const std::string& file_name, const std::string& db_name) {
  // The file name goes into the JSON entry unrepaired, unlike the path, so names that are not
  // UTF-8 are left out here.
  if (!g_utf8_validate(file_name.data(), static_cast<gssize>(file_name.size()), nullptr)) return false;
  if (file_name.size() < db_name.size() + 1 + extension.size()) return false;
  if (!file_name.starts_with(db_name + "-") || !file_name.ends_with(extension)) return false;
  // For "mirevald", the file "mirevald-admin-7-1700000000000.mirevaldbackup" has the middle
  // "admin-7-1700000000000" and is rejected by its dashes. The middle need not be a number and may
  // even be empty.
  return middle_part(file_name, db_name).find('-') == std::string_view::npos;
}

result<std::vector<fs::path>> list_rotating_backup_files(const fs::path& backups_dir, const std::string& db_name) {
  std::error_code ec;
  fs::directory_iterator it(backups_dir, ec);
  if (ec) return fail("Could not list backups directory: " + ec.message());
  std::vector<fs::path> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return fail("Could not list backups directory: " + ec.message());
    if (is_rotating_backup_name(it->path().filename().string(), db_name)) found.push_back(it->path());
  }
  // Text order equals age only while the numbers have equally many digits, as present-day 13-digit
  // millisecond values do. Pruning deletes from the front of this order.
  std::sort(found.begin(), found.end());
  return found;
}

result<unit> prune_rotating_backups(const fs::path& backups_dir, const std::string& db_name, std::uint64_t keep_count,
                                    const fs::path& keep) {
  auto listed = list_rotating_backup_files(backups_dir, db_name);
  if (!listed) return fail(listed.error());
  std::vector<fs::path> others;
  for (auto& p : listed.value())
    if (p.filename() != keep.filename()) others.push_back(std::move(p));
  // The kept file takes one of the places. With keep_count 3 and five others, room is 2 and the
  // three oldest go.
  const std::uint64_t room = keep_count > 0 ? keep_count - 1 : 0;
  // The index moves on even when a removal fails, so the loop ends, though more than keep_count
  // files may then remain. The subtraction cannot wrap, because the loop stops at the latest when
  // i reaches the size.
  for (std::size_t i = 0; others.size() - i > room; ++i) {
    std::error_code ignored;  // a file that will not go is passed over
    fs::remove(others[i], ignored);
  }
  return unit{};
}

result<std::string> create_rotating_backup(const backup_env& env, const std::string& db_name,
                                           const std::string& backups_dir, std::uint64_t keep_count) {
  if (!valid_db_name(db_name)) return fail("Database name " + db_name + " is not allowed.");
  auto folder = checked_backups_dir(env, backups_dir);
  if (!folder) return fail(folder.error());
  // Keeping none would delete the backup just made.
  if (keep_count < 1) return fail("Keep count must be at least 1.");

  // Snapshot and key come before the folder is made, so a failure in either does not leave a new,
  // empty backups folder.
  auto snapshot = read_database_for_backup(env, db_name);
  if (!snapshot) return fail(snapshot.error());
  auto key = device_backup_key(env);
  if (!key) return fail(key.error());
  if (auto made = create_private_folders(folder.value()); !made)
    return fail("Could not create backups directory: " + made.error());

  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // A negative count would also put a "-" into the middle part, and is_rotating_backup_name would
  // no longer recognise the file.
  if (now.count() < 0) return fail("Clock error: the system clock is set before 1970");
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  const fs::path target = folder.value() / (db_name + "-" + std::to_string(millis) + std::string(extension));

  // The encrypted pieces go straight into the atomic file, and a failed write is passed back
  // through the callback. The device mode given here is what import_rotating_backup later looks
  // for in the header.
  auto written = write_file_atomically(target, 0600, [&](atomic_file& file) {
    return encrypt_backup_to(
        key.value(), snapshot.value().bytes(), backup_salt{}, backup_key_mode::device,
        [&file](std::span<const std::uint8_t> piece) { return file.write(piece.data(), piece.size()); });
  });
  // An encryption fault keeps its own message; other failures get the prefix but keep their code.
  if (!written && written.code() == errc::encryption_failed) return written.fault();
  if (!written) return fail(written.code(), "Could not write rotating backup: " + written.error());

  // If pruning fails the command reports an error, although the new backup is already in place.
  if (auto pruned = prune_rotating_backups(folder.value(), db_name, keep_count, target); !pruned)
    return fail(pruned.error());
  return target.string();
}

result<std::vector<rotating_backup_entry>> list_rotating_backups(const backup_env& env, const std::string& db_name,
                                                                 const std::string& backups_dir) {
  if (!valid_db_name(db_name)) return fail("Database name " + db_name + " is not allowed.");
  auto folder = checked_backups_dir(env, backups_dir);
  if (!folder) return fail(folder.error());
  // A folder that is not there yet simply holds no backups.
  std::error_code ec;
  (void)fs::status(folder.value(), ec);
  if (ec) return std::vector<rotating_backup_entry>{};

  auto listed = list_rotating_backup_files(folder.value(), db_name);
  if (!listed) return fail(listed.error());
  std::vector<rotating_backup_entry> entries;
  for (auto it = listed.value().rbegin(); it != listed.value().rend(); ++it) {
    rotating_backup_entry entry;
    entry.filename = it->filename().string();
    entry.path = it->string();
    std::error_code size_ec;
    const auto size = fs::file_size(*it, size_ec);
    // A file whose size cannot be read, for example because it was just deleted, is still listed,
    // with size 0.
    entry.size_bytes = size_ec ? 0 : size;

    // This view points into entry.filename, so entry must not be moved before the number is
    // parsed.
    const std::string_view middle = middle_part(entry.filename, db_name);
    std::uint64_t number = 0;
    const auto [end, err] = std::from_chars(middle.data(), middle.data() + middle.size(), number);
    // The whole middle has to be a number that fits 64 bits. "1700x" stops at the "x" and falls
    // back to the modification time.
    if (!middle.empty() && err == std::errc() && end == middle.data() + middle.size()) {
      entry.created_at_millis = number;
    } else {
      std::error_code time_ec;
      const auto modified = fs::last_write_time(*it, time_ec);
      entry.created_at_millis = time_ec ? 0 : millis_since_epoch(modified);
    }
    // A path that is not valid UTF-8 cannot cross to the page as JSON text.
    gchar* valid = g_utf8_make_valid(entry.path.c_str(), static_cast<gssize>(entry.path.size()));
    entry.path = valid;
    g_free(valid);
    entries.push_back(std::move(entry));
  }
  return entries;
}

result<unit> import_rotating_backup(const backup_env& env, const std::string& src_path, const std::string& db_name) {
  if (!valid_db_name(db_name)) return fail("Database name " + db_name + " is not allowed.");
  auto file = read_whole_file(src_path);
  if (!file) return fail("Could not read backup file at " + src_path + ": " + file.error());
  if (file.value().size() < backup_header_size) return fail("Backup file is too small or corrupted.");
  // Tested before the key is fetched, so a passphrase backup gets this hint and does not cause a
  // device key to be created.
  if (file.value()[backup_key_mode_offset] != static_cast<std::uint8_t>(backup_key_mode::device))
    return fail("This backup needs its passphrase. Use \"Restore from a backup\" with its passphrase instead.");
  auto key = device_backup_key(env);
  if (!key) return fail(key.error());
  auto plaintext = decrypt_backup_in_place(key.value(), file.value());
  if (!plaintext) return fail("This backup was made on another computer (or its key is gone), so it can't be opened here.");
  // Reached only after decryption has succeeded, so a file refused above leaves the live database
  // untouched.
  return restore_database(env, db_name, plaintext.value());
}

}  // namespace qen
