/*
 * Carries out the page's backup commands: passphrase export and import, and making, listing and
 * restoring rotating backups. The command table decodes JSON arguments into a small struct and
 * hands it to the overload taking the app, which builds a backup_env and calls the overload that
 * does the work. Export and both imports first check the path the page gave. The passphrase work
 * sits behind backup_env alone, so it also runs without an application. Results return as JSON,
 * with null where there is no value.
 */
#include "backup/backup_commands.h"

#include <openssl/crypto.h>

#include "backup/backup_files.h"
#include "backup/rotating_backups.h"
#include "lib/config.h"
#include "lib/unfinished_files.h"
#include "platform/app_paths.h"
#include "platform/page_paths.h"
#include "platform/sql_service.h"

namespace qen {

namespace {

// Keys live no longer than the command that needs them.
struct wiped_key {
  // The struct stays an aggregate, so braces can fill it straight from derive_passphrase_key.
  backup_key key{};
  // Runs on each way out of the command, early failures included. OPENSSL_cleanse is used because
  // a compiler may drop an ordinary memset on memory that is about to die.
  ~wiped_key() { OPENSSL_cleanse(key.data(), key.size()); }
};

// Turns a success without a value into JSON null. A failure passes on its message but not its
// code.
result<json> as_json(const result<unit>& r) {
  if (!r) return fail(r.error());
  return json(nullptr);
}

}  // namespace

// Both members are callables, so the folder and the open state are looked up when a command asks,
// not when the environment is built.
backup_env backup_env_of(app& application) {
  backup_env env;
  env.data_dir = [] { return app_data_dir(app_identifier); };
  // dynamic_cast gives null for a null pointer or another type of service, and database_open then
  // answers false. The lambda keeps the raw pointer, so the environment must not outlive the
  // service.
  auto* sql = dynamic_cast<sql_service*>(application.find_service("sql"));
  env.database_open = [sql](const std::string& file_name) { return sql && sql->is_open(file_name); };
  return env;
}

// Takes the snapshot, derives a key and streams the encrypted file to dest_path. The snapshot has
// to stay alive until the write ends, because the encryption reads directly from its bytes.
result<unit> export_backup(const backup_env& env, const std::string& passphrase, const std::string& dest_path,
                           const std::string& db_name) {
  // Tested first, so a refused passphrase does not cost a copy of the database.
  if (passphrase.size() < 8) return fail("Passphrase must be at least 8 characters.");
  auto snapshot = read_database_for_backup(env, db_name);
  if (!snapshot) return fail(snapshot.error());
  // A new salt for each export gives the same passphrase a different key each time. It travels in
  // the header, where import_backup reads it back.
  backup_salt salt{};
  if (auto drawn = random_bytes(salt); !drawn)
    return fail(errc::encryption_failed, "Encryption failed: " + drawn.error());
  wiped_key key{derive_passphrase_key(passphrase, salt)};

  // Through a temporary file: a failed export leaves an earlier backup of that name whole.
  // The temporary file sits in the user's folder, so it is journaled for a start-up after a kill.
  const auto data = env.data_dir();
  const unfinished_files journal(data ? data.value() : std::filesystem::path());
  std::filesystem::path temp;
  auto written = write_file_atomically(dest_path, 0600, [&](atomic_file& file) {
    temp = file.temp_path();
    // The temporary name is known only once the atomic file exists, hence the note inside the
    // callback. It comes before the first byte, so a kill during the write leaves a recorded file.
    journal.note(temp);
    return encrypt_backup_to(
        key.key, snapshot.value().bytes(), salt, backup_key_mode::passphrase,
        [&file](std::span<const std::uint8_t> piece) { return file.write(piece.data(), piece.size()); });
  });
  // Reached after success and failure alike. An empty path means the callback did not run, so
  // nothing was noted.
  if (!temp.empty()) journal.done(temp);
  // An encryption failure already has its full message; other failures get the destination path
  // added and keep their code.
  if (!written && written.code() == errc::encryption_failed) return written;
  if (!written) return fail(written.code(), "Could not write backup to " + dest_path + ": " + written.error());
  return unit{};
}

// Reads the file, derives the key from the salt it carries, decrypts and hands the plaintext to
// restore_database. The live database is not touched before the tag has matched.
result<unit> import_backup(const backup_env& env, const std::string& passphrase, const std::string& src_path,
                           const std::string& db_name) {
  // database_path tests the name again later; testing it here refuses a bad name before the file
  // is read and a key derived.
  if (!valid_db_name(db_name)) return fail("Database name " + db_name + " is not allowed.");
  auto file = read_whole_file(src_path);
  if (!file) return fail("Could not read backup file at " + src_path + ": " + file.error());
  // Guards the salt copy below, which reads bytes 6 to 21 and would otherwise run past the end of
  // a short file.
  if (file.value().size() < backup_header_size) return fail("Backup file is too small or corrupted.");
  backup_salt salt{};
  std::copy_n(file.value().begin() + backup_salt_offset, salt.size(), salt.begin());
  wiped_key key{derive_passphrase_key(passphrase, salt)};
  // The plaintext is a view into the buffer held by file, so file must live until restore_database
  // returns.
  auto plaintext = decrypt_backup_in_place(key.key, file.value());
  if (!plaintext) return fail(plaintext.error());
  return restore_database(env, db_name, plaintext.value());
}

result<json> export_backup(app& application, const std::string& passphrase, const std::string& dest_path,
                           const std::string& db_name) {
  if (auto allowed = check_page_save(application, dest_path); !allowed) return fail(allowed.error());
  // The backup_env argument selects the other overload; passing the app here would call this
  // function again.
  return as_json(export_backup(backup_env_of(application), passphrase, dest_path, db_name));
}

result<json> import_backup(app& application, const std::string& passphrase, const std::string& src_path,
                           const std::string& db_name) {
  if (auto allowed = check_page_read(application, src_path, "Restoring from"); !allowed) return fail(allowed.error());
  return as_json(import_backup(backup_env_of(application), passphrase, src_path, db_name));
}

result<json> create_rotating_backup(app& application, const std::string& db_name, const std::string& backups_dir,
                                    std::uint64_t keep_count) {
  auto made = create_rotating_backup(backup_env_of(application), db_name, backups_dir, keep_count);
  if (!made) return fail(made.error());
  return json(made.value());
}

result<json> list_rotating_backups(app& application, const std::string& db_name, const std::string& backups_dir) {
  auto listed = list_rotating_backups(backup_env_of(application), db_name, backups_dir);
  if (!listed) return fail(listed.error());
  // Starts as an array so that an empty list answers [] and not null.
  json out = json::array();
  for (const auto& entry : listed.value()) out.push_back(to_json(entry));
  return out;
}

result<json> import_rotating_backup(app& application, const std::string& src_path, const std::string& db_name) {
  // The source path is checked before the backup is opened, as for the passphrase import.
  if (auto allowed = check_page_read(application, src_path, "Restoring from"); !allowed) return fail(allowed.error());
  return as_json(import_rotating_backup(backup_env_of(application), src_path, db_name));
}

namespace {

struct passphrase_file_args {
  std::string passphrase;
  // Holds destPath for an export and srcPath for an import, depending on the decoder.
  std::string path;
  std::string db_name;
};

struct rotating_args {
  std::string db_name;
  std::string backups_dir;
  // Listing does not read this argument and leaves it at 0.
  std::uint64_t keep_count = 0;
};

struct rotating_file_args {
  std::string src_path;
  std::string db_name;
};

// One decoder serves export and import, which differ only in the JSON key of the path.
template <const char* PathKey>
result<passphrase_file_args> decode_passphrase_file(const json& args, std::string_view name) {
  arg_reader in(args, name);
  // Braced initializers are evaluated left to right, so the values are read in the order of the
  // struct's fields; reordering the fields means reordering these calls.
  passphrase_file_args out{in.text("passphrase"), in.text(PathKey), in.text("dbName")};
  return in.finish(std::move(out));
}

// Named arrays because a string literal cannot be a template argument; the parameter needs an
// object with static storage.
constexpr char dest_path_key[] = "destPath";
constexpr char src_path_key[] = "srcPath";

}  // namespace

// The handlers pass the app first and so reach the overloads that check paths and answer JSON.
void register_backup_commands(command_table& table) {
  table.add(command_def<passphrase_file_args>{
      .name = "export_backup",
      .decode = decode_passphrase_file<dest_path_key>,
      .handle = [](app& a, const passphrase_file_args& x) { return export_backup(a, x.passphrase, x.path, x.db_name); },
  });
  table.add(command_def<passphrase_file_args>{
      .name = "import_backup",
      .decode = decode_passphrase_file<src_path_key>,
      .handle = [](app& a, const passphrase_file_args& x) { return import_backup(a, x.passphrase, x.path, x.db_name); },
  });
  table.add(command_def<rotating_args>{
      .name = "create_rotating_backup",
      .decode = [](const json& args, std::string_view name) -> result<rotating_args> {
        arg_reader in(args, name);
        rotating_args out{in.text("dbName"), in.text("backupsDir"), in.u64("keepCount")};
        return in.finish(std::move(out));
      },
      .handle =
          [](app& a, const rotating_args& x) {
            return create_rotating_backup(a, x.db_name, x.backups_dir, x.keep_count);
          },
  });
  table.add(command_def<rotating_args>{
      .name = "list_rotating_backups",
      .decode = [](const json& args, std::string_view name) -> result<rotating_args> {
        arg_reader in(args, name);
        rotating_args out{in.text("dbName"), in.text("backupsDir")};
        return in.finish(std::move(out));
      },
      .handle = [](app& a, const rotating_args& x) { return list_rotating_backups(a, x.db_name, x.backups_dir); },
  });
  table.add(command_def<rotating_file_args>{
      .name = "import_rotating_backup",
      .decode = [](const json& args, std::string_view name) -> result<rotating_file_args> {
        arg_reader in(args, name);
        rotating_file_args out{in.text("srcPath"), in.text("dbName")};
        return in.finish(std::move(out));
      },
      .handle = [](app& a, const rotating_file_args& x) { return import_rotating_backup(a, x.src_path, x.db_name); },
  });
}

}  // namespace qen
