#include "platform/sql_service.h"

#include <glib.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <deque>
#include <optional>
#include <regex>
#include <thread>

#include "platform/assets.h"
#include "platform/atomic_file.h"
#include "platform/main_thread.h"
#include "platform/posix_files.h"
#include "platform/sql_batch.h"
#include "platform/sql_confinement.h"
#include "platform/sql_functions.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

std::string sqlite_error(sqlite3* db) {
  return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_errcode(db)) + ")";
}

// Whether the text after a prepared statement holds another statement.
bool only_trivia(const char* tail) {
  const char* p = tail;
  while (p && *p) {
    if (*p == ';' || g_ascii_isspace(*p)) {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (!end) return true;  // an unclosed comment runs to the end
      p = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

result<unit> bind_values(sqlite3_stmt* stmt, const json& values) {
  sqlite3_clear_bindings(stmt);
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (static_cast<int>(values.size()) > expected)
    return fail("The statement takes " + std::to_string(expected) + " parameter(s) but " +
                std::to_string(values.size()) + " were given.");
  int i = 1;
  for (const auto& v : values) {
    int rc = SQLITE_OK;
    switch (v.type()) {
      case json::value_t::null:
        rc = sqlite3_bind_null(stmt, i);
        break;
      case json::value_t::boolean:
        rc = sqlite3_bind_int(stmt, i, v.get<bool>() ? 1 : 0);
        break;
      case json::value_t::number_integer:
        rc = sqlite3_bind_int64(stmt, i, v.get<std::int64_t>());
        break;
      case json::value_t::number_unsigned: {
        const auto u = v.get<std::uint64_t>();
        rc = u <= static_cast<std::uint64_t>(INT64_MAX) ? sqlite3_bind_int64(stmt, i, static_cast<std::int64_t>(u))
                                                         : sqlite3_bind_double(stmt, i, static_cast<double>(u));
        break;
      }
      case json::value_t::number_float:
        rc = sqlite3_bind_double(stmt, i, v.get<double>());
        break;
      case json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        rc = sqlite3_bind_text64(stmt, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      default:
        return fail("Parameter " + std::to_string(i) +
                    " is an object or a list; store it as JSON text instead.");
    }
    if (rc != SQLITE_OK) return fail(sqlite_error(sqlite3_db_handle(stmt)));
    ++i;
  }
  return unit{};
}

// Appends `text` as a JSON string. Text that is not UTF-8 has its faulty
// bytes replaced, as in every other answer.
void append_json_string(std::string& out, std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  });
  if (!plain && !g_utf8_validate_len(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  out.push_back('"');
  if (plain) {
    out.append(text);
  } else {
    static constexpr char hex[] = "0123456789abcdef";
    for (const char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      if (ch == '"' || ch == '\\') {
        out.push_back('\\');
        out.push_back(ch);
      } else if (c < 0x20) {
        out.append("\\u00");
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
      } else {
        out.push_back(ch);
      }
    }
  }
  out.push_back('"');
}

// Appends the value of column `col` of the current row as JSON.
void append_column_value(std::string& out, sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      out += std::to_string(sqlite3_column_int64(stmt, col));
      return;
    case SQLITE_FLOAT:
      out += json(sqlite3_column_double(stmt, col)).dump();
      return;
    case SQLITE_TEXT:
      append_json_string(out, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))));
      return;
    case SQLITE_BLOB: {
      // Binary data crosses to the page as base64.
      gchar* b64 = g_base64_encode(static_cast<const guchar*>(sqlite3_column_blob(stmt, col)),
                                   static_cast<gsize>(sqlite3_column_bytes(stmt, col)));
      out.push_back('"');
      out.append(b64);
      out.push_back('"');
      g_free(b64);
      return;
    }
    default:
      out += "null";
  }
}

// Whether `file` holds no database yet: missing or empty, with no write-ahead log beside it.
bool holds_no_database(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (!ec && size > 0) return false;
  const auto log_size = fs::file_size(file.string() + "-wal", ec);
  return ec || log_size == 0;
}

// Fills a database made just now with the template's tables, views, triggers and full-text
// tables. Building them takes SQLite a second at a first sign-in; copying takes milliseconds.
// A copy that fails leaves the file empty, and the page builds the schema itself.
void copy_template(sqlite3* db, const fs::path& schema_template) {
  std::error_code ec;
  if (!fs::is_regular_file(schema_template, ec)) return;
  sqlite3* source = nullptr;
  if (sqlite3_open_v2(schema_template.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
      SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main")) {
      const int rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) g_warning("The database template could not be copied: %s", sqlite3_errstr(rc));
    }
  }
  sqlite3_close_v2(source);
}

// The schema every new database starts from, as the page's build writes it among the assets:
// {"script": the schema script, "fingerprint": what the page records in `_meta` once it ran}.
constexpr std::string_view schema_asset = "/schema-template.json";
// The `_meta` key under which the page records the fingerprint of the script last run through.
constexpr const char* schema_script_key = "schema_script";
// The `_meta` key that tells the page's first open of a copy that the database is new: its
// one-time fixes for older data have nothing to mend. The page removes it then.
constexpr const char* template_copy_key = "template_copy";

// The statements of `script` in order, each complete (triggers, quoted semicolons and comments
// kept whole), without PRAGMAs: the page leaves those to the bridge's own settings.
std::vector<std::string> complete_statements(const std::string& script) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at = script.find(';'); at != std::string::npos; at = script.find(';', at + 1)) {
    std::string candidate = script.substr(from, at + 1 - from);
    if (!sqlite3_complete(candidate.c_str())) continue;
    from = at + 1;
    const auto first = candidate.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || g_ascii_strncasecmp(candidate.c_str() + first, "PRAGMA", 6) == 0) continue;
    out.push_back(std::move(candidate));
  }
  return out;
}

// Whether a failure is one the schema script meets by design: it only adds, so a column or
// object its own earlier statement made is "already" there.
bool tolerated_schema_failure(const std::string& statement, sqlite3* db) {
  const std::string message = sqlite3_errmsg(db);
  if (message.find("already exists") != std::string::npos || message.find("duplicate column name") != std::string::npos)
    return true;
  gchar* upper = g_ascii_strup(statement.c_str(), -1);
  const bool if_not_exists = std::strstr(upper, "IF NOT EXISTS") != nullptr;
  g_free(upper);
  if (if_not_exists &&
      (message.find("no such table") != std::string::npos || message.find("no such column") != std::string::npos))
    return true;
  return sqlite3_errcode(db) == SQLITE_SCHEMA;
}

// The fingerprint recorded in the database `file`, or nothing.
std::optional<std::string> recorded_fingerprint(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  sqlite3* db = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM _meta WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, schema_script_key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return out;
}

// Builds the template at `file` from the schema `script` under a working name, and gives it its
// name only when every statement ran (or failed as the script expects): a template is whole
// or absent. The fingerprint it records tells a copy's first open that its schema is current.
bool build_template(const fs::path& file, const std::string& script, const std::string& fingerprint) {
  auto created = atomic_file::create(file, 0600);
  if (!created) return false;
  auto sealed = created.value().seal();
  if (!sealed) return false;
  const fs::path working = sealed.value();
  sqlite3* db = nullptr;
  bool clean = sqlite3_open_v2(working.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
  if (clean) add_page_sql_functions(db);
  clean = clean && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const auto& statement : clean ? complete_statements(script) : std::vector<std::string>{}) {
    if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ||
        tolerated_schema_failure(statement, db))
      continue;
    g_warning("The database template was not made: %s", sqlite3_errmsg(db));
    clean = false;
    break;
  }
  if (clean) {
    sqlite3_stmt* stmt = nullptr;
    clean = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?), (?, '1')", -1, &stmt,
                               nullptr) == SQLITE_OK;
    if (clean) {
      sqlite3_bind_text(stmt, 1, schema_script_key, -1, SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, fingerprint.c_str(), static_cast<int>(fingerprint.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 3, template_copy_key, -1, SQLITE_STATIC);
      clean = sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
  }
  clean = clean && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  if (!clean) {
    ::unlink(working.c_str());
    return false;
  }
  return place_file(working, file).ok();
}

// Worker thread. Whether the template at `file` holds the schema of the page these assets carry,
// building it first when it is missing or was made from another script. Builds are serialised:
// connections opening new databases at once wait for one build.
bool template_ready(const fs::path& file, const asset_table& assets) {
  static std::mutex building;
  std::lock_guard lock(building);
  const auto text = load_asset(assets, schema_asset);
  if (!text) return false;
  const json source = json::parse(*text, nullptr, false);
  if (!source.is_object() || !source.contains("script") || !source["script"].is_string() ||
      !source.contains("fingerprint") || !source["fingerprint"].is_string())
    return false;
  const auto& fingerprint = source["fingerprint"].get_ref<const std::string&>();
  if (recorded_fingerprint(file) == fingerprint) return true;
  return build_template(file, source["script"].get_ref<const std::string&>(), fingerprint);
}

// The rows of a select as JSON text: a list of objects, column name to value,
// written while the rows are stepped, so a large answer is never held as a
// tree of values. A name given to two columns keeps the later column's value.
class rows_text {
 public:
  explicit rows_text(sqlite3_stmt* stmt) {
    const int count = sqlite3_column_count(stmt);
    for (int c = 0; c < count; ++c) {
      const std::string_view name = sqlite3_column_name(stmt, c);
      bool later = false;
      for (int d = c + 1; d < count && !later; ++d) later = name == sqlite3_column_name(stmt, d);
      if (later) continue;
      std::string key;
      append_json_string(key, name);
      key.push_back(':');
      m_columns.emplace_back(c, std::move(key));
    }
  }

  void add_row(sqlite3_stmt* stmt) {
    if (m_rows++ > 0) m_out.push_back(',');
    m_out.push_back('{');
    bool first = true;
    for (const auto& [col, key] : m_columns) {
      if (!first) m_out.push_back(',');
      first = false;
      m_out += key;
      append_column_value(m_out, stmt, col);
    }
    m_out.push_back('}');
  }

  std::string finish() && {
    m_out.push_back(']');
    return std::move(m_out);
  }

 private:
  std::vector<std::pair<int, std::string>> m_columns;  // column index, its `"name":`
  std::string m_out = "[";
  std::size_t m_rows = 0;
};

}  // namespace

/// One open database: its handle lives on, and is used only by, its worker thread.
class sql_service::connection {
 public:
  explicit connection(std::string name) : m_name(std::move(name)), m_worker([this] { loop(); }) {}

  ~connection() {
    post([this] {
      if (m_db) sqlite3_close_v2(m_db);
      m_db = nullptr;
      m_stopping = true;
    });
    m_worker.join();
  }

  /// Queues a job on the worker; jobs run in order.
  void post(std::function<void()> job) {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(job));
    }
    m_cv.notify_one();
  }

  /// Where a new database's schema comes from: the shell's template file, kept up to date
  /// with the schema these assets carry.
  struct template_source {
    fs::path file;
    const asset_table* assets;
  };

  // Worker thread only. A database made by this open starts as a copy of the template when
  // one is asked for and can be made.
  result<unit> open(const fs::path& file, const std::optional<template_source>& schema_template) {
    const bool made_now = holds_no_database(file);
    if (auto made = make_private_database_file(file); !made)
      return fail("Could not open database " + m_name + ": " + made.error());
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = db ? sqlite_error(db) : "out of memory";
      sqlite3_close_v2(db);
      return fail("Could not open database " + m_name + ": " + msg);
    }
    sqlite3_busy_timeout(db, 5000);
    if (made_now && schema_template && template_ready(schema_template->file, *schema_template->assets))
      copy_template(db, schema_template->file);
    // A first sync writes pages of hundreds of rows whose index entries land all over the file;
    // checkpointing after every 1,000 WAL pages (SQLite's default) copied those pages back after
    // nearly every page of the pull. 8,192 pages (32 MiB) lets a checkpoint carry many commits,
    // and the size limit gives the disk back once one has run.
    // A page of a large sealed store, filtered or searched, reads rows scattered over the whole
    // file; SQLite's default 2 MiB cache kept almost none of them from one page to the next, so
    // each was read from the file again. 32 MiB holds the rows of a store's usual screens.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
                 "PRAGMA wal_autocheckpoint = 8192; PRAGMA journal_size_limit = 67108864; "
                 "PRAGMA cache_size = -32768;",
                 nullptr, nullptr, nullptr);
    add_page_sql_functions(db);
    m_confinement.apply(db);
    m_db = db;
    return unit{};
  }

  // Worker thread only. Runs one statement: `[rowsAffected, lastInsertId]`
  // as JSON text, or for a select its rows.
  result<std::string> run(const std::string& query, const json& values, bool is_select) {
    if (!m_db) return fail("Database " + m_name + " is not loaded.");
    m_confinement.reset();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, query.c_str(), static_cast<int>(query.size()), &stmt, &tail) != SQLITE_OK)
      return fail(error_text());
    if (!stmt) return fail("The query holds no SQL statement.");
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(stmt, sqlite3_finalize);
    if (!only_trivia(tail)) return fail("Only one SQL statement may be sent per call.");
    if (auto bound = bind_values(stmt, values); !bound) return fail(bound.error());

    std::optional<rows_text> rows;
    if (is_select) rows.emplace(stmt);
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return fail(error_text());
      if (rows) rows->add_row(stmt);
    }
    if (rows) return std::move(*rows).finish();
    return json::array({sqlite3_changes64(m_db), sqlite3_last_insert_rowid(m_db)}).dump();
  }

  // Worker thread only. Runs every statement of `batch` inside one savepoint,
  // so all of it lands or none: inside a transaction the page opened it
  // nests, otherwise it is the transaction. Answers [rowsAffected, lastInsertId]
  // over the whole batch.
  result<json> run_batch(const sql_batch& batch) {
    if (!m_db) return fail("Database " + m_name + " is not loaded.");
    m_confinement.reset();
    if (sqlite3_exec(m_db, "SAVEPOINT qen_batch", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(error_text());
    m_confinement.set_in_batch(true);
    auto ran = run_steps(batch);
    m_confinement.set_in_batch(false);
    if (ran && sqlite3_exec(m_db, "RELEASE qen_batch", nullptr, nullptr, nullptr) == SQLITE_OK) return ran;
    // Keep the first failure's text: the rollback's own result would overwrite it.
    const std::string why = ran ? sqlite_error(m_db) : ran.error();
    sqlite3_exec(m_db, "ROLLBACK TO qen_batch; RELEASE qen_batch", nullptr, nullptr, nullptr);
    return fail(why);
  }

  const std::string& name() const { return m_name; }

 private:
  result<json> run_steps(const sql_batch& batch) {
    std::int64_t changed = 0;
    for (const auto& step : batch.steps) {
      m_confinement.reset();
      sqlite3_stmt* stmt = nullptr;
      const char* tail = nullptr;
      if (sqlite3_prepare_v2(m_db, step.query.c_str(), static_cast<int>(step.query.size()), &stmt, &tail) != SQLITE_OK)
        return fail(error_text());
      if (!stmt) return fail("The query holds no SQL statement.");
      std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(stmt, sqlite3_finalize);
      if (!only_trivia(tail)) return fail("Each statement of a batch holds one SQL statement.");
      for (const auto& values : step.value_sets) {
        sqlite3_reset(stmt);
        if (auto bound = bind_values(stmt, values); !bound) return fail(bound.error());
        for (;;) {
          const int rc = sqlite3_step(stmt);
          if (rc == SQLITE_DONE) break;
          if (rc != SQLITE_ROW) return fail(error_text());
        }
        changed += sqlite3_changes64(m_db);
      }
    }
    return json::array({changed, sqlite3_last_insert_rowid(m_db)});
  }

  // SQLite's message, or the reason the confinement refused the statement.
  std::string error_text() const {
    if (m_confinement.refusal().empty()) return sqlite_error(m_db);
    return m_confinement.refusal() + " (code " + std::to_string(SQLITE_AUTH) + ")";
  }

  void loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return !m_jobs.empty(); });
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
      job();
      if (m_stopping) return;
    }
  }

  std::string m_name;
  sqlite3* m_db = nullptr;
  sql_confinement m_confinement;  // worker thread only
  bool m_stopping = false;  // worker thread only
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::function<void()>> m_jobs;
  std::thread m_worker;  // last: starts after the members it uses exist
};

sql_service::sql_service(std::function<result<fs::path>()> folder) : m_folder(std::move(folder)) {}

sql_service::~sql_service() = default;

bool sql_service::valid_database_name(std::string_view connection) {
  static const std::regex pattern(R"(^sqlite:mirevald(-(admin|teacher|non-teaching-staff)-[0-9a-f]{24})?\.db$)");
  return std::regex_match(connection.begin(), connection.end(), pattern);
}

namespace {

// Reads a text argument; fails with a message naming the key.
result<std::string> text_arg(const json& args, const char* key, std::string_view op) {
  const auto it = args.find(key);
  if (it == args.end() || it->is_null())
    return fail("plugin:sql|" + std::string(op) + " missing required key " + key);
  if (!it->is_string()) return fail("plugin:sql|" + std::string(op) + ": " + key + " must be text");
  return it->get<std::string>();
}

// "<file>.damaged-<UTC time>", with "-2", "-3", … added when a file of that name is there already.
fs::path damaged_name(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = file.string() + ".damaged-" + stamp;
  std::error_code ec;
  fs::path target = base;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  return target;
}

// Renames the database file and its companions to `target`; the file itself must be there.
result<unit> rename_database(const fs::path& file, const fs::path& target) {
  if (std::rename(file.c_str(), target.c_str()) != 0)
    return fail(with_context("Could not set the damaged database aside", os_error_text(errno)));
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = file.string() + companion;
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    // The log holds the file's latest pages: it must keep travelling with it.
    if (std::rename(from.c_str(), (target.string() + companion).c_str()) != 0)
      return fail(with_context("Could not set the damaged database's log aside", os_error_text(errno)));
  }
  return unit{};
}

}  // namespace

bool sql_service::is_open(std::string_view file_name) {
  return find("sqlite:" + std::string(file_name)) != nullptr;
}

std::shared_ptr<sql_service::connection> sql_service::find(const std::string& db) {
  std::lock_guard lock(m_mutex);
  const auto it = m_connections.find(db);
  return it == m_connections.end() ? nullptr : it->second;
}

bool sql_service::handle(std::string_view op, invocation& inv, app& application) {
  if (!inv.args.is_object()) {
    inv.reply.reject("plugin:sql|" + std::string(op) + ": arguments must be an object");
    return true;
  }
  if (op == "load") {
    load(inv, application);
  } else if (op == "execute") {
    run(inv, false);
  } else if (op == "select") {
    run(inv, true);
  } else if (op == "batch") {
    run_batch(inv);
  } else if (op == "close") {
    close(inv, application);
  } else if (op == "set_aside") {
    set_aside(inv, application);
  } else {
    return false;
  }
  return true;
}

void sql_service::load(invocation& inv, app& application) {
  auto db = text_arg(inv.args, "db", "load");
  if (!db) return inv.reply.reject(db.error());
  const std::string name = db.value();
  if (!valid_database_name(name))
    return inv.reply.reject("Database name " + name +
                            " is not allowed: expected sqlite:mirevald.db or "
                            "sqlite:mirevald-<admin|teacher|non-teaching-staff>-<24-hex id>.db");
  if (find(name)) return inv.reply.resolve(name);

  auto folder = m_folder();
  if (!folder) return inv.reply.reject("Could not resolve app data directory: " + folder.error());
  if (auto made = make_private_folder(folder.value()); !made)
    return inv.reply.reject("Could not create app data directory: " + made.error());
  const fs::path file = folder.value() / name.substr(std::string_view("sqlite:").size());
  std::optional<connection::template_source> schema_template;
  if (const auto it = inv.args.find("fromTemplate");
      it != inv.args.end() && it->is_boolean() && it->get<bool>() && application.context().assets)
    schema_template = connection::template_source{folder.value() / template_file, application.context().assets};

  auto conn = std::make_shared<connection>(name);
  {
    std::lock_guard lock(m_mutex);
    m_connections.emplace(name, conn);
  }
  // Jobs hold the raw pointer: the connection's destructor drains its queue
  // before it goes, and it must never be destroyed on its own worker.
  conn->post([this, raw = conn.get(), file, schema_template, reply = inv.reply] {
    auto opened = raw->open(file, schema_template);
    if (opened) return reply.resolve(raw->name());
    std::shared_ptr<connection> failed;
    {
      std::lock_guard lock(m_mutex);
      const auto it = m_connections.find(raw->name());
      if (it != m_connections.end() && it->second.get() == raw) {
        failed = std::move(it->second);
        m_connections.erase(it);
      }
    }
    reply.reject(opened.error());
    if (failed) dispatch_main([failed = std::move(failed)] {});
  });
}

void sql_service::run(invocation& inv, bool is_select) {
  const std::string_view op = is_select ? "select" : "execute";
  auto db = text_arg(inv.args, "db", op);
  if (!db) return inv.reply.reject(db.error());
  auto query = text_arg(inv.args, "query", op);
  if (!query) return inv.reply.reject(query.error());
  json values = json::array();
  if (const auto it = inv.args.find("values"); it != inv.args.end() && !it->is_null()) {
    if (!it->is_array()) return inv.reply.reject("plugin:sql|" + std::string(op) + ": values must be a list");
    values = std::move(*it);
  }
  auto conn = find(db.value());
  if (!conn) return inv.reply.reject("Database " + db.value() + " is not loaded.");
  conn->post([raw = conn.get(), q = std::move(query.value()), values = std::move(values), is_select,
              reply = inv.reply] {
    auto out = raw->run(q, values, is_select);
    if (out)
      reply.resolve_text(out.value());
    else reply.reject(out.error());
  });
}

void sql_service::run_batch(invocation& inv) {
  auto db = text_arg(inv.args, "db", "batch");
  if (!db) return inv.reply.reject(db.error());
  auto batch = sql_batch::parse(inv.args);
  if (!batch) return inv.reply.reject(batch.error());
  auto conn = find(db.value());
  if (!conn) return inv.reply.reject("Database " + db.value() + " is not loaded.");
  conn->post([raw = conn.get(), batch = std::move(batch.value()), reply = inv.reply] {
    auto out = raw->run_batch(batch);
    if (out)
      reply.resolve(out.value());
    else
      reply.reject(out.error());
  });
}

void sql_service::close(invocation& inv, app& application) {
  std::vector<std::shared_ptr<connection>> closing;
  {
    std::lock_guard lock(m_mutex);
    const auto it = inv.args.find("db");
    if (it == inv.args.end() || it->is_null()) {
      for (auto& [name, conn] : m_connections) closing.push_back(conn);
      m_connections.clear();
    } else if (!it->is_string()) {
      return inv.reply.reject("plugin:sql|close: db must be text");
    } else if (const auto found = m_connections.find(it->get<std::string>()); found != m_connections.end()) {
      closing.push_back(found->second);
      m_connections.erase(found);
    }
  }
  // Joining a worker waits for its queued statements: off the main thread.
  application.blocking().spawn([closing = std::move(closing), reply = inv.reply]() mutable {
    closing.clear();
    reply.resolve(nullptr);
  });
}

void sql_service::set_aside(invocation& inv, app& application) {
  auto db = text_arg(inv.args, "db", "set_aside");
  if (!db) return inv.reply.reject(db.error());
  const std::string name = db.value();
  if (!valid_database_name(name))
    return inv.reply.reject("Database name " + name + " cannot be set aside.");
  auto folder = m_folder();
  if (!folder) return inv.reply.reject("Could not resolve app data directory: " + folder.error());
  const fs::path file = folder.value() / name.substr(std::string_view("sqlite:").size());
  std::shared_ptr<connection> closing;
  {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_connections.find(name); found != m_connections.end()) {
      closing = std::move(found->second);
      m_connections.erase(found);
    }
  }
  // Closing joins the connection's worker, after its queued statements: off the main thread.
  application.blocking().spawn([closing = std::move(closing), file, reply = inv.reply]() mutable {
    closing.reset();
    std::error_code ec;
    if (!fs::exists(file, ec)) return reply.reject("There is no database file " + file.filename().string() + " to set aside.");
    const fs::path target = damaged_name(file);
    if (auto renamed = rename_database(file, target); !renamed) return reply.reject(renamed.error());
    reply.resolve(target.filename().string());
  });
}

}  // namespace qen
