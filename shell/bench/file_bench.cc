// Measures the copy job against `cp` of the same file, and backup export and
// import against reading and writing the same bytes unencrypted.
//
// usage: qen-file-bench [work-folder] [copy-MiB] [database-MiB]
//        (defaults: the system's temporary folder, 1024, 200)
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "backup/backup_commands.h"
#include "backup/backup_files.h"
#include "downloads/download_runner.h"
#include "platform/posix_files.h"
#include "platform/task_pool.h"

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr std::size_t MiB = 1 << 20;

// steady_clock does not jump when the system time is set, so the difference is a true elapsed
// time.
double seconds(const std::function<void()>& work) {
  const auto start = clock_type::now();
  work();
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Calls prepare before each run but outside the timed span, so clean-up does not count. The
// fastest run is kept because other activity on the machine can only add time; 1e300 is a start
// value that a real run undercuts.
double best_of(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    prepare();
    best = std::min(best, seconds(work));
  }
  return best;
}

// Ends the whole process with status 1 at the first failed step, so no figures are printed for
// work that did not complete.
void must(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "qen-file-bench: %s\n", what.c_str());
  std::exit(1);
}

// The fixed seed gives the same bytes on each invocation. The fsync before closing gets the source
// onto the disk, so its write-back does not overlap the timed copies.
void make_file(const fs::path& file, std::size_t mib) {
  std::mt19937_64 gen(1);
  // 1,048,576 / 8 = 131,072 words of 64 bits, so one block is exactly 1 MiB and mib passes give
  // the requested size.
  std::vector<std::uint64_t> block(MiB / 8);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  must(fd >= 0, "cannot create " + file.string());
  for (std::size_t i = 0; i < mib; ++i) {
    for (auto& w : block) w = gen();
    must(qen::write_all(fd, block.data(), MiB), "write failed");
  }
  ::fsync(fd);
  ::close(fd);
}

// Reads a file to bring it into the page cache, as for every contender.
void warm(const fs::path& file) { must(qen::read_whole_file(file).ok(), "cannot read " + file.string()); }

// std::system answers 0 only if the shell ran and the command exited with 0. The measured time
// therefore includes starting the shell and the command.
void run(const std::string& command) { must(std::system(command.c_str()) == 0, "failed: " + command); }

void bench_copy(const fs::path& work, std::size_t mib) {
  const fs::path source = work / "copy-source.bin";
  make_file(source, mib);
  warm(source);
  const fs::path cp_out = work / "cp-out.bin";
  const fs::path our_out = work / "qen-out.bin";
  // fs::remove merely answers false for a missing file, so this also works before the first run.
  // Each contender then creates its output anew instead of truncating an old one.
  const auto clean = [&] {
    fs::remove(cp_out);
    fs::remove(our_out);
  };

  const double cp = best_of(3, clean, [&] { run("cp '" + source.string() + "' '" + cp_out.string() + "'"); });
  // The sync makes this the fair counterpart of the copy job, whose time includes a closing fsync;
  // plain cp may return while data is still only in memory.
  const double cp_sync =
      best_of(3, clean, [&] { run("cp '" + source.string() + "' '" + cp_out.string() + "' && sync '" + cp_out.string() + "'"); });

  qen::DownloadManagerState state;
  qen::task_pool blocking("blocking", 2);
  // Reset before each run, so the printed count belongs to the last run, not to the fastest one.
  std::size_t events = 0;
  clock_type::time_point last_event{};
  qen::copy_hooks hooks;
  hooks.progress = [&](const qen::json& payload) {
    ++events;
    (void)payload.dump();  // the cost of the page's payload text
    // Each event overwrites the time, so after the job it holds the moment of the final event.
    last_event = clock_type::now();
  };
  int id = 0;
  double loop = 1e300;  // up to the final event, before the closing fsync
  const double ours = best_of(3, [&] { clean(); events = 0; }, [&] {
    const auto start = clock_type::now();
    // The counter runs on across the repetitions, so the jobs are admitted under different ids:
    // bench-0, bench-1, bench-2.
    auto job = qen::begin_download(state, "bench-" + std::to_string(id++), source.string(), our_out.string());
    must(job.ok(), "admission failed");
    auto out = qen::run_download_job(state, job.value(), blocking, hooks);
    must(out.ok() && out.value()["status"] == "completed", "copy failed");
    // This minimum is kept separately from the one in best_of, so the two printed times may come
    // from different runs.
    loop = std::min(loop, std::chrono::duration<double>(last_event - start).count());
  });
  clean();
  fs::remove(source);

  const double size = static_cast<double>(mib);
  std::printf("copy %zu MiB\n", mib);
  std::printf("  cp                  %7.3f s  %8.1f MiB/s\n", cp, size / cp);
  std::printf("  cp + sync           %7.3f s  %8.1f MiB/s\n", cp_sync, size / cp_sync);
  std::printf("  copy job (+fsync)   %7.3f s  %8.1f MiB/s  (%zu progress events)\n", ours, size / ours, events);
  std::printf("  copy job until fsync %6.3f s  %8.1f MiB/s\n", loop, size / loop);
  // The size is equal on both sides, so dividing the times gives the throughput ratio: cp at 1.0 s
  // and the job at 1.25 s print 0.80x.
  std::printf("  ratio copy job / cp         %.2fx throughput (%.2fx before the final fsync)\n", cp / ours, cp / loop);
  std::printf("  ratio copy job / cp + sync  %.2fx throughput\n", cp_sync / ours);
}

// With SQLite's default 4096-byte pages, a 3900-byte blob plus its note fills about one page, and
// 256 pages make 1 MiB: 200 MiB becomes 51,200 rows. The closing checkpoint moves the WAL into the
// main file, so the file's size and a plain copy of it cover all rows.
void make_database(const fs::path& file, std::size_t mib) {
  sqlite3* db = nullptr;
  must(sqlite3_open(file.c_str(), &db) == SQLITE_OK, "cannot create database");
  const std::string sql =
      "PRAGMA journal_mode=WAL; CREATE TABLE rows(id INTEGER PRIMARY KEY, body BLOB, note TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < " +
      std::to_string(mib * 256) +
      ") INSERT INTO rows(body, note) SELECT randomblob(3900), 'row ' || i FROM n;"
      "PRAGMA wal_checkpoint(TRUNCATE);";
  must(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
  sqlite3_close(db);
}

// The unencrypted baseline: one read of the whole file, one durable write beside the target.
void plain_copy(const fs::path& from, const fs::path& to) {
  auto bytes = qen::read_whole_file(from);
  must(bytes.ok(), "plain read failed");
  // Uses the same atomic writer and mode as export_backup, so the export comparison does not hinge
  // on a different way of writing.
  must(qen::write_file_atomically(
           to, 0600, [&](qen::atomic_file& file) { return file.write(bytes.value().data(), bytes.value().size()); })
           .ok(),
       "plain write failed");
}

void bench_backup(const fs::path& work, std::size_t mib) {
  const fs::path data = work / "data";
  fs::create_directories(data);
  // The name has to pass valid_db_name, and the file has to be this name plus ".db", because
  // database_path builds it that way.
  const std::string db_name = "mirevald-admin-bench";
  const fs::path db_file = data / (db_name + ".db");
  make_database(db_file, mib);
  warm(db_file);
  // Taken from the finished file, since the row count only approximates the requested size.
  const double db_mib = static_cast<double>(fs::file_size(db_file)) / MiB;
  // Points the backup code at the work folder, so it finds the database just made instead of the
  // user's data.
  qen::backup_env env{[data] { return qen::result<fs::path>(data); }};
  const fs::path backup = work / "bench.mirevaldbackup";
  const std::string passphrase = "benchmark passphrase";

  // Timed alone because export and import each derive one key; the ratios below add this time to
  // the plain baseline.
  const double kdf = best_of(3, [] {}, [] { (void)qen::derive_passphrase_key("benchmark passphrase", qen::backup_salt{}); });
  const double plain_export = best_of(3, [] {}, [&] { plain_copy(db_file, work / "plain-export.bin"); });
  const double exported = best_of(3, [] {}, [&] {
    must(qen::export_backup(env, passphrase, backup.string(), db_name).ok(), "export failed");
  });
  const fs::path plain_target = work / "plain-import.db";
  // Reads the file written by the export runs above, so it has to come after them.
  const double plain_import = best_of(3, [] {}, [&] { plain_copy(backup, plain_target); });
  // Each run replaces the database in the data folder with the restored one, so the export timings
  // must already be done.
  const double imported = best_of(3, [] {}, [&] {
    auto out = qen::import_backup(env, passphrase, backup.string(), db_name);
    // Arguments are evaluated before must is entered, so the conditional keeps error() from being
    // called on a success.
    must(out.ok(), out.ok() ? "" : out.error());
  });

  std::printf("backup of a %.1f MiB database\n", db_mib);
  std::printf("  key derivation      %7.3f s\n", kdf);
  std::printf("  plain read + write  %7.3f s (export baseline)   %7.3f s (import baseline)\n", plain_export, plain_import);
  // With plain 0.4 s, key derivation 0.1 s and export 0.6 s this prints 0.6 / 0.5 = 1.20x.
  std::printf("  export_backup       %7.3f s   (%.2fx plain + key derivation)\n", exported, exported / (plain_export + kdf));
  std::printf("  import_backup       %7.3f s   (%.2fx plain + key derivation)\n", imported, imported / (plain_import + kdf));
  fs::remove_all(data);
  for (const char* f : {"bench.mirevaldbackup", "plain-export.bin", "plain-import.db"}) fs::remove(work / f);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const std::size_t copy_mib = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1024;
  const std::size_t db_mib = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 200;
  // mkdtemp replaces the X characters in place, so it needs a writable string, and the folder's
  // real name can be read from it only after the call.
  std::string pattern = (base / "qen-bench-XXXXXX").string();
  must(::mkdtemp(pattern.data()) != nullptr, "cannot make a work folder in " + base.string());
  const fs::path work = pattern;
  bench_copy(work, copy_mib);
  bench_backup(work, db_mib);
  fs::remove_all(work);
  return 0;
}
