#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// The SQL bridge: load, execute, select and close of the page's SQLite
/// database files, kept in one folder. Each open connection has its own worker
/// thread, so one slow statement never blocks the window or another database.
///
/// Only names of the form "sqlite:mirevald.db" and
/// "sqlite:mirevald-(admin|teacher|non-teaching-staff)-<24 hex>.db" are opened;
/// one statement per call, "?" parameters. Errors are SQLite's own message
/// followed by " (code N)". "batch" carries many statements, or one statement
/// with many parameter sets, run in one transaction on the connection's
/// worker: all of it lands or none, under the same confinement, at most
/// `sql_batch::max_runs` runs a call.
///
/// "load" with `fromTemplate: true` makes a database that does not exist yet
/// as a copy of the template database (`template_file`): the shell's own,
/// built from the schema script among the embedded assets
/// ("/schema-template.json", written by the page's build) whenever it is
/// missing or was built from another script. Page SQL never reaches it, so
/// nothing the page runs can travel into a later user's database. Without
/// that asset a new database starts empty and the page builds its schema.
///
/// "set_aside" closes a damaged database and renames its file, with its
/// "-wal" and "-shm" companions, to "<file>.damaged-<UTC time>" in the same
/// folder (never deleting anything), so the next "load" of the name starts a
/// new file. It answers the name the file was given.
class sql_service final : public service {
 public:
  static constexpr std::string_view template_file = "mirevald-template.db";

  /// `folder` answers where database files live (created when missing).
  explicit sql_service(std::function<result<std::filesystem::path>()> folder);
  ~sql_service() override;

  std::string_view name() const override { return "sql"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;

  /// Whether `connection` is an acceptable database name.
  static bool valid_database_name(std::string_view connection);

  /// Whether the bridge holds the database file `file_name` ("mirevald-….db")
  /// open, or is opening it. Safe from any thread.
  bool is_open(std::string_view file_name);

  class connection;

 private:
  void load(invocation& inv, app& application);
  void run(invocation& inv, bool is_select);
  void run_batch(invocation& inv);
  void close(invocation& inv, app& application);
  void set_aside(invocation& inv, app& application);
  std::shared_ptr<connection> find(const std::string& db);

  std::function<result<std::filesystem::path>()> m_folder;
  std::mutex m_mutex;  // guards m_connections
  std::map<std::string, std::shared_ptr<connection>> m_connections;
};

}  // namespace qen
