// The SQL bridge through the router, as the page reaches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "backup_test_support.h"
#include "platform/sql_service.h"
#include "test_support.h"

namespace qen {
namespace {

using testing::app_fixture;

const std::string db = "sqlite:mirevald-admin-0123456789abcdef01234567.db";

json sql(app_fixture& f, const char* op, json args, bool expect_ok = true) {
  const auto r = f.call(std::string("plugin:sql|") + op, std::move(args));
  EXPECT_EQ(r.ok, expect_ok) << r.payload.dump();
  return r.payload;
}

TEST(SqlBridge, CreatesInsertsWithParametersAndSelectsBack) {
  app_fixture f;
  EXPECT_EQ(sql(f, "load", {{"db", db}}), db);
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT PRIMARY KEY, n REAL, flag INTEGER, note TEXT)"}});
  EXPECT_EQ(sql(f, "execute",
                {{"db", db}, {"query", "INSERT INTO t VALUES (?, ?, ?, ?)"}, {"values", {"a", 2.5, true, nullptr}}}),
            json::array({1, 1}));
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES (?, ?, ?, ?)"}, {"values", {"b", 7, false, "x'); DROP TABLE t; --"}}});
  const auto rows = sql(f, "select", {{"db", db}, {"query", "SELECT * FROM t ORDER BY id"}, {"values", json::array()}});
  EXPECT_EQ(rows, json::parse(R"([{"id":"a","n":2.5,"flag":1,"note":null},
                                  {"id":"b","n":7.0,"flag":0,"note":"x'); DROP TABLE t; --"}])"));
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "UPDATE t SET n = n + 1"}}), json::array({2, 2}));
  // The file lives in the application data folder.
  EXPECT_TRUE(std::filesystem::exists(f.app_data_dir() / "mirevald-admin-0123456789abcdef01234567.db"));
  EXPECT_TRUE(sql(f, "close", {{"db", db}}).is_null());
}

TEST(SqlBridge, ErrorsKeepSqlitesTextAndCode) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT PRIMARY KEY)"}});
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT)"}}, false),
            "table t already exists (code 1)");
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES ('a')"}});
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES ('a')"}}, false),
            "UNIQUE constraint failed: t.id (code 19)");
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT nope FROM t"}}, false), "no such column: nope (code 1)");
}

TEST(SqlBridge, RunsOneStatementPerCall) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE a (x); CREATE TABLE b (y)"}}, false),
            "Only one SQL statement may be sent per call.");
  // Nothing of the refused call ran.
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT count(*) AS n FROM sqlite_master"}}),
            json::parse(R"([{"n":0}])"));
  // A trailing semicolon and comments are not a second statement; a trigger
  // body with semicolons is one statement.
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE a (x); -- done\n/* really */"}});
  sql(f, "execute",
      {{"db", db}, {"query", "CREATE TRIGGER a_t AFTER INSERT ON a BEGIN UPDATE a SET x = 1; SELECT 1; END;"}});
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "  "}}, false), "The query holds no SQL statement.");
}

TEST(SqlBridge, RefusesValuesItCannotBind) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (v)"}});
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES (?)"}, {"values", {{{"a", 1}}}}}, false),
            "Parameter 1 is an object or a list; store it as JSON text instead.");
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES (?)"}, {"values", {1, 2}}}, false),
            "The statement takes 1 parameter(s) but 2 were given.");
  EXPECT_EQ(sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES (?)"}, {"values", "x"}}, false),
            "plugin:sql|execute: values must be a list");
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT count(*) AS n FROM t"}}), json::parse(R"([{"n":0}])"));
}

TEST(SqlBridge, OpensOnlyTheApplicationsOwnDatabaseNames) {
  struct {
    const char* name;
    bool allowed;
  } cases[] = {
      {"sqlite:mirevald.db", true},
      {"sqlite:mirevald-template.db", false},  // the shell's own, never the page's
      {"sqlite:mirevald-template-0123456789abcdef01234567.db", false},
      {"sqlite:mirevald-admin-0123456789abcdef01234567.db", true},
      {"sqlite:mirevald-teacher-0123456789abcdef01234567.db", true},
      {"sqlite:mirevald-non-teaching-staff-0123456789abcdef01234567.db", true},
      {"sqlite:mirevald-admin-local_123.db", false},
      {"sqlite:mirevald-admin-0123456789ABCDEF01234567.db", false},
      {"sqlite:mirevald-parent-0123456789abcdef01234567.db", false},
      {"sqlite:../mirevald.db", false},
      {"sqlite:/etc/mirevald.db", false},
      {"sqlite:mirevald-admin-0123456789abcdef01234567.db/../../x.db", false},
      {"sqlite:mirevald.db\n", false},
      {"mirevald.db", false},
      {"sqlite::memory:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sql_service::valid_database_name(c.name), c.allowed) << c.name;

  app_fixture f;
  const auto refused = sql(f, "load", {{"db", "sqlite:../escape.db"}}, false);
  EXPECT_NE(refused.get<std::string>().find("is not allowed"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(f.data_home() / "escape.db"));
  EXPECT_EQ(sql(f, "load", json::object(), false), "plugin:sql|load missing required key db");
}

TEST(SqlBridge, StatementsNeedALoadedDatabase) {
  app_fixture f;
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT 1"}}, false), "Database " + db + " is not loaded.");
  sql(f, "load", {{"db", db}});
  sql(f, "load", {{"db", "sqlite:mirevald.db"}});
  // Closing without a name closes every connection.
  EXPECT_TRUE(sql(f, "close", json::object()).is_null());
  EXPECT_FALSE(f.call("plugin:sql|select", {{"db", "sqlite:mirevald.db"}, {"query", "SELECT 1"}}).ok);
  // Reloading after a close opens the same file again.
  sql(f, "load", {{"db", db}});
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT 1 AS one"}}), json::parse(R"([{"one":1}])"));
}

TEST(SqlBridge, BlobsCrossAsBase64) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT x'00ff10' AS b"}}), json::parse(R"([{"b":"AP8Q"}])"));
  // Stored and read back: the edge bytes, and a blob of no bytes.
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE b (n INTEGER, v BLOB)"}});
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO b VALUES (1, x'00'), (2, x'ff'), (3, x'00ff00ff'), (4, x'')"}});
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT v, typeof(v) AS t FROM b ORDER BY n"}}),
            json::parse(R"([{"v":"AA==","t":"blob"},{"v":"/w==","t":"blob"},{"v":"AP8A/w==","t":"blob"},
                            {"v":"","t":"blob"}])"));
}

TEST(SqlBridge, AnswersTextIntactAsJson) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (n INTEGER, v)"}});
  const std::vector<json> kept = {
      "plain",
      "",
      R"({"street":"1 Long Road","note":"a \"quoted\" back\\slash"})",
      std::string("tab\there\nnew line\r\x01\x1f end"),
      "Zoë · 学校 · 🙂",
      std::string("nul\0inside", 10),
      -9007199254740993,
      1.5,
      -0.25,
      nullptr,
  };
  for (std::size_t i = 0; i < kept.size(); ++i)
    sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES (?, ?)"}, {"values", {i, kept[i]}}});
  const auto rows = sql(f, "select", {{"db", db}, {"query", "SELECT v FROM t ORDER BY n"}});
  ASSERT_EQ(rows.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(rows[i]["v"], kept[i]) << i;

  // Bytes that are not UTF-8 come back replaced, never as broken JSON.
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT CAST(x'41ff42' AS TEXT) AS v"}}),
            json::parse(R"([{"v":"A\ufffdB"}])"));
  // Odd column names are keys like any other; a name used twice keeps the later column.
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", R"(SELECT 1 AS "a""b", 2 AS x, 3 AS x)"}}),
            json::parse(R"([{"a\"b":1,"x":3}])"));
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT v FROM t WHERE n < 0"}}), json::array());
}

TEST(SqlBridge, PageSqlStaysInsideItsOwnDatabase) {
  app_fixture f;
  const auto outside = f.data_home() / "outside.db";
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT PRIMARY KEY)"}});
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES ('kept')"}});
  const std::string stays = ": page SQL stays within its own database. (code 23)";
  const std::string attaching = "Attaching another database (ATTACH, VACUUM) is not allowed" + stays;
  struct {
    std::string query;
    std::string message;
  } refused[] = {
      {"ATTACH '" + outside.string() + "' AS other", attaching},
      {"ATTACH ':memory:' AS scratch", attaching},
      {"VACUUM INTO '" + outside.string() + "'", attaching},
      // Plain VACUUM copies through an attached database too.
      {"VACUUM", attaching},
      {"SELECT load_extension('/tmp/x.so')", "Loading extensions is not allowed" + stays},
      {"PRAGMA writable_schema = 1", "PRAGMA writable_schema = 1 is not allowed" + stays},
      {"PRAGMA Writable_Schema", "PRAGMA writable_schema is not allowed" + stays},
      {"SELECT * FROM pragma_writable_schema", "PRAGMA writable_schema is not allowed" + stays},
      {"PRAGMA trusted_schema = ON", "PRAGMA trusted_schema = ON is not allowed" + stays},
      {"PRAGMA cell_size_check = OFF", "PRAGMA cell_size_check = OFF is not allowed" + stays},
      {"PRAGMA temp_store_directory = '/tmp'", "PRAGMA temp_store_directory = /tmp is not allowed" + stays},
      {"PRAGMA foreign_keys = OFF", "PRAGMA foreign_keys = OFF is not allowed" + stays},
      {"PRAGMA journal_mode = OFF", "PRAGMA journal_mode = OFF is not allowed" + stays},
      {"PRAGMA page_size = 512", "PRAGMA page_size = 512 is not allowed" + stays},
  };
  for (const auto& c : refused) {
    for (const char* op : {"execute", "select"})
      EXPECT_EQ(sql(f, op, {{"db", db}, {"query", c.query}}, false), c.message) << c.query;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  // The database is whole and still answers; the settings the bridge made hold.
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT id FROM t"}}), json::parse(R"([{"id":"kept"}])"));
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "PRAGMA foreign_keys"}}), json::parse(R"([{"foreign_keys":1}])"));
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "PRAGMA integrity_check"}}),
            json::parse(R"([{"integrity_check":"ok"}])"));
}

TEST(SqlBridge, ThePagesOwnPragmasStillWork) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT PRIMARY KEY, n INTEGER)"}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE INDEX t_n ON t (n)"}});
  const char* allowed[] = {
      "PRAGMA table_info(t)",       "SELECT name FROM pragma_table_info(?)",
      "PRAGMA table_xinfo(t)",      "PRAGMA index_list(t)",
      "PRAGMA index_xinfo(t_n)",    "PRAGMA index_info(t_n)",
      "PRAGMA foreign_key_list(t)", "PRAGMA foreign_key_check",
      "PRAGMA quick_check",         "PRAGMA wal_checkpoint(TRUNCATE)",
      "PRAGMA foreign_keys",        "PRAGMA table_list",
      "PRAGMA journal_mode",        "PRAGMA journal_mode = DELETE",
      "PRAGMA journal_mode = wal",
  };
  for (const char* query : allowed) {
    SCOPED_TRACE(query);
    const json values = std::string_view(query).find('?') != std::string_view::npos ? json{"t"} : json::array();
    sql(f, "select", {{"db", db}, {"query", query}, {"values", values}});
  }
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT name FROM pragma_table_info(?)"}, {"values", {"t"}}}),
            json::parse(R"([{"name":"id"},{"name":"n"}])"));
}

TEST(SqlBridge, DatabaseFilesAreTheirOwnersAlone) {
  app_fixture f;
  // An earlier version left the folder open to others.
  std::filesystem::create_directories(f.app_data_dir());
  std::filesystem::permissions(f.app_data_dir(), std::filesystem::perms(0755));
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (x)"}});
  const auto mode = [](const std::filesystem::path& p) {
    return static_cast<unsigned>(std::filesystem::status(p).permissions()) & 0777u;
  };
  EXPECT_EQ(mode(f.app_data_dir()), 0700u);
  const auto file = f.app_data_dir() / "mirevald-admin-0123456789abcdef01234567.db";
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(mode(file.string() + "-wal"), 0600u);
}

TEST(SqlBridge, SetsADamagedDatabaseAsideWithItsLogAndStartsAfresh) {
  app_fixture f;
  namespace fs = std::filesystem;
  const auto file = f.app_data_dir() / "mirevald-admin-0123456789abcdef01234567.db";
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (x)"}});
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES ('kept')"}});

  // Open, with its latest pages still in the log: both travel together.
  const auto first = sql(f, "set_aside", {{"db", db}}).get<std::string>();
  EXPECT_TRUE(first.starts_with("mirevald-admin-0123456789abcdef01234567.db.damaged-")) << first;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(f.app_data_dir() / first));
  EXPECT_FALSE(f.call("plugin:sql|select", {{"db", db}, {"query", "SELECT 1"}}).ok);

  // The name opens a new, empty file; a second damage in the same second gets a name of its own.
  sql(f, "load", {{"db", db}});
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT count(*) AS n FROM sqlite_master"}}),
            json::parse(R"([{"n":0}])"));
  sql(f, "close", {{"db", db}});
  const auto second = sql(f, "set_aside", {{"db", db}}).get<std::string>();
  EXPECT_NE(second, first);
  EXPECT_TRUE(fs::exists(f.app_data_dir() / first));

  // The file set aside still holds what was written.
  ASSERT_TRUE(fs::copy_file(f.app_data_dir() / first, file));
  if (fs::exists(f.app_data_dir() / (first + "-wal"))) {
    ASSERT_TRUE(fs::copy_file(f.app_data_dir() / (first + "-wal"), file.string() + "-wal"));
  }
  sql(f, "load", {{"db", db}});
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT x FROM t"}}), json::parse(R"([{"x":"kept"}])"));

  struct {
    json args;
    std::string message;
  } refused[] = {
      {{{"db", "sqlite:../x.db"}}, "Database name sqlite:../x.db cannot be set aside."},
      {{{"db", "sqlite:mirevald-template.db"}}, "Database name sqlite:mirevald-template.db cannot be set aside."},
      {{{"db", "sqlite:mirevald-teacher-0123456789abcdef01234567.db"}},
       "There is no database file mirevald-teacher-0123456789abcdef01234567.db to set aside."},
      {json::object(), "plugin:sql|set_aside missing required key db"},
  };
  for (const auto& c : refused) EXPECT_EQ(sql(f, "set_aside", c.args, false), c.message) << c.args.dump();
}

// A schema script as the page's build writes it among the assets.
testing::fixture_assets schema_assets(const std::string& script, const std::string& fingerprint) {
  return testing::fixture_assets(
      {{"/schema-template.json", json{{"script", script}, {"fingerprint", fingerprint}}.dump()}});
}

const std::string schema_script =
    "CREATE TABLE IF NOT EXISTS _meta (key TEXT PRIMARY KEY, value TEXT);\n"
    "PRAGMA foreign_keys = OFF;\n"
    "CREATE TABLE IF NOT EXISTS students (id TEXT PRIMARY KEY, name TEXT, note TEXT);\n"
    "-- a column later added to the table above: already there on a new database\n"
    "ALTER TABLE students ADD COLUMN note TEXT;\n"
    "CREATE TABLE IF NOT EXISTS sync_log (store TEXT, record_id TEXT);\n"
    "CREATE TRIGGER IF NOT EXISTS students_logged AFTER INSERT ON students BEGIN\n"
    "  INSERT INTO sync_log VALUES ('students', NEW.id); -- a ';' inside the body\n"
    "END;\n"
    "DROP VIEW IF EXISTS student_names;\n"
    "CREATE VIEW student_names AS SELECT name FROM students WHERE note <> ';';\n";

json schema_of(app_fixture& f, const std::string& name) {
  return sql(
      f, "select",
      {{"db", name}, {"query", "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"}});
}

const json template_schema = json::parse(R"([{"type":"table","name":"_meta"},{"type":"view","name":"student_names"},
  {"type":"table","name":"students"},{"type":"trigger","name":"students_logged"},{"type":"table","name":"sync_log"}])");

TEST(SqlBridge, TheTemplateIsTheShellsAndThePageCannotOpenIt) {
  app_fixture f;
  const std::string tmpl = "sqlite:mirevald-template.db";
  EXPECT_EQ(sql(f, "load", {{"db", tmpl}}, false),
            "Database name sqlite:mirevald-template.db is not allowed: expected sqlite:mirevald.db or "
            "sqlite:mirevald-<admin|teacher|non-teaching-staff>-<24-hex id>.db");
  for (const char* op : {"execute", "select"})
    EXPECT_EQ(sql(f, op, {{"db", tmpl}, {"query", "CREATE TABLE planted (x)"}}, false),
              "Database " + tmpl + " is not loaded.")
        << op;
  EXPECT_FALSE(std::filesystem::exists(f.app_data_dir() / "mirevald-template.db"));
}

TEST(SqlBridge, ANewDatabaseStartsAsACopyOfTheTemplateTheShellBuilds) {
  const auto assets = schema_assets(schema_script, "v1");
  app_fixture f(&assets.table());
  sql(f, "load", {{"db", db}, {"fromTemplate", true}});
  EXPECT_EQ(schema_of(f, db), template_schema);
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT value FROM _meta WHERE key = 'schema_script'"}}),
            json::parse(R"([{"value":"v1"}])"));
  // The page plants a trigger in its own database: a later user's database does not get it.
  sql(f, "execute",
      {{"db", db}, {"query", "CREATE TRIGGER planted AFTER INSERT ON students BEGIN DELETE FROM sync_log; END"}});
  const std::string later = "sqlite:mirevald-teacher-0123456789abcdef01234567.db";
  sql(f, "load", {{"db", later}, {"fromTemplate", true}});
  EXPECT_EQ(schema_of(f, later), template_schema);
  // The copy is a database of its own, in the journal mode of every other.
  sql(f, "execute", {{"db", later}, {"query", "INSERT INTO students (id) VALUES ('a')"}});
  EXPECT_EQ(sql(f, "select", {{"db", later}, {"query", "SELECT record_id FROM sync_log"}}),
            json::parse(R"([{"record_id":"a"}])"));
  EXPECT_EQ(sql(f, "select", {{"db", later}, {"query", "PRAGMA journal_mode"}}),
            json::parse(R"([{"journal_mode":"wal"}])"));
  // A database that already exists is never replaced by the template.
  sql(f, "close", json::object());
  sql(f, "load", {{"db", db}, {"fromTemplate", true}});
  EXPECT_NE(schema_of(f, db), template_schema);
  for (const char* file : {"mirevald-template.db", "mirevald-teacher-0123456789abcdef01234567.db"})
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(f.app_data_dir() / file).permissions()) & 0777u, 0600u)
        << file;
}

TEST(SqlBridge, ATemplateFromAnotherScriptIsBuiltAfreshAndABrokenScriptMakesNone) {
  struct template_case {
    const char* name;
    std::string script;
    const char* fingerprint;
    json schema;  // of a new database
  };
  const std::vector<template_case> cases = {
      {"the current script", schema_script, "v2", template_schema},
      // Whatever the file held (say, a table planted through an earlier release's bridge) goes.
      {"a script with a statement that fails", schema_script + "CREATE TABLE broken (;\n", "v2", json::array()},
  };
  for (const auto& c : cases) {
    const auto assets = schema_assets(c.script, c.fingerprint);
    app_fixture f(&assets.table());
    std::filesystem::create_directories(f.app_data_dir());
    ASSERT_EQ(testing::run_sql(f.app_data_dir() / "mirevald-template.db",
                               "CREATE TABLE _meta (key TEXT PRIMARY KEY, value TEXT);"
                               "INSERT INTO _meta VALUES ('schema_script', 'v1'); CREATE TABLE planted (x);"),
              SQLITE_OK)
        << c.name;
    sql(f, "load", {{"db", db}, {"fromTemplate", true}});
    EXPECT_EQ(schema_of(f, db), c.schema) << c.name;
  }
}

json batch_of(std::initializer_list<json> statements) {
  json list = json::array();
  for (const auto& statement : statements) list.push_back(statement);
  return {{"db", db}, {"statements", list}};
}

json count_of(app_fixture& f, const char* table) {
  return sql(f, "select", {{"db", db}, {"query", std::string("SELECT count(*) AS n FROM ") + table}})[0]["n"];
}

TEST(SqlBridgeBatch, RunsManyStatementsAndParameterSetsInOneCall) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  const auto answer =
      sql(f, "batch",
          batch_of({{{"query", "CREATE TABLE t (id TEXT PRIMARY KEY, n INTEGER)"}},
                    {{"query", "INSERT INTO t VALUES (?, ?)"},
                     {"valueSets", json::parse(R"([["a", 1], ["b", 2], ["c", null]])")}},
                    {{"query", "UPDATE t SET n = ? WHERE id = ?"}, {"values", {9, "c"}}},
                    // A parameter left out of a later set is unbound, not the earlier set's value.
                    {{"query", "INSERT INTO t VALUES (?, ?)"}, {"valueSets", json::parse(R"([["d", 4], ["e"]])")}}}));
  // Rows changed over the whole batch, and the last insert's row id.
  EXPECT_EQ(answer, json::array({6, 5}));
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT * FROM t ORDER BY id"}}),
            json::parse(R"([{"id":"a","n":1},{"id":"b","n":2},{"id":"c","n":9},{"id":"d","n":4},
                            {"id":"e","n":null}])"));
}

TEST(SqlBridgeBatch, AFailureHalfWayLeavesNothingWritten) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT PRIMARY KEY)"}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE log (id TEXT)"}});
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES ('x')"}});
  struct {
    const char* note;
    json args;
  } cases[] = {
      {"a constraint violation in the middle of one statement's parameter sets",
       batch_of({{{"query", "INSERT INTO log VALUES ('ran')"}},
                 {{"query", "INSERT INTO t VALUES (?)"}, {"valueSets", json::parse(R"([["a"], ["x"], ["b"]])")}}})},
      {"a constraint violation in a statement between others",
       batch_of({{{"query", "INSERT INTO t VALUES ('a')"}},
                 {{"query", "INSERT INTO t VALUES ('x')"}},
                 {{"query", "INSERT INTO log VALUES ('ran')"}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(sql(f, "batch", c.args, false), "UNIQUE constraint failed: t.id (code 19)");
    EXPECT_EQ(count_of(f, "t"), 1);
    EXPECT_EQ(count_of(f, "log"), 0);
  }

  // Inside a transaction the page opened, only the batch's own part goes back.
  sql(f, "execute", {{"db", db}, {"query", "BEGIN IMMEDIATE"}});
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO log VALUES ('before')"}});
  sql(f, "batch", cases[0].args, false);
  sql(f, "batch", batch_of({{{"query", "INSERT INTO log VALUES ('batch')"}}}));
  sql(f, "execute", {{"db", db}, {"query", "COMMIT"}});
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT id FROM log ORDER BY id"}}),
            json::parse(R"([{"id":"batch"},{"id":"before"}])"));
}

TEST(SqlBridgeBatch, KeepsTheConfinementOfSingleStatements) {
  app_fixture f;
  const auto outside = f.data_home() / "outside.db";
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (id TEXT)"}});
  const std::string stays = ": page SQL stays within its own database. (code 23)";
  const std::string own_transaction =
      "BEGIN, COMMIT, ROLLBACK, SAVEPOINT and RELEASE are not allowed in a batch: the batch is its own "
      "transaction. (code 23)";
  struct {
    std::string query;
    std::string message;
  } refused[] = {
      {"ATTACH '" + outside.string() + "' AS other",
       "Attaching another database (ATTACH, VACUUM) is not allowed" + stays},
      // SQLite itself refuses it first: a batch is always inside a transaction.
      {"VACUUM INTO '" + outside.string() + "'", "cannot VACUUM from within a transaction (code 1)"},
      {"PRAGMA writable_schema = 1", "PRAGMA writable_schema = 1 is not allowed" + stays},
      {"SELECT load_extension('/tmp/x.so')", "Loading extensions is not allowed" + stays},
      // Ending the batch's transaction early would let the statements after it land on their own.
      {"COMMIT", own_transaction},
      {"RELEASE qen_batch", own_transaction},
      {"ROLLBACK", own_transaction},
      {"BEGIN", own_transaction},
      {"SAVEPOINT inner", own_transaction},
      {"INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b')", "Each statement of a batch holds one SQL statement."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(sql(f, "batch", batch_of({{{"query", "INSERT INTO t VALUES ('first')"}}, {{"query", c.query}}}), false),
              c.message);
    EXPECT_EQ(count_of(f, "t"), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  // The refusals left no transaction open: single statements commit on their own.
  sql(f, "execute", {{"db", db}, {"query", "INSERT INTO t VALUES ('later')"}});
  sql(f, "execute", {{"db", db}, {"query", "BEGIN"}});
  sql(f, "execute", {{"db", db}, {"query", "COMMIT"}});
}

TEST(SqlBridgeBatch, RefusesMalformedAndOversizedCalls) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  sql(f, "execute", {{"db", db}, {"query", "CREATE TABLE t (v)"}});
  const std::string too_big =
      "A batch may carry at most 20000 statement runs and 400000 values; split it into "
      "smaller batches.";
  json many_runs = json::array();
  for (int i = 0; i < 20'001; ++i) many_runs.push_back(json::array({i}));
  json many_values = json::array();
  for (int i = 0; i < 401; ++i) many_values.push_back(json(std::vector<int>(1000, i)));
  struct {
    const char* note;
    json args;
    std::string message;
  } cases[] = {
      {"no statements", {{"db", db}}, "plugin:sql|batch: missing required key statements"},
      {"statements not a list", {{"db", db}, {"statements", "INSERT"}}, "plugin:sql|batch: statements must be a list"},
      {"empty", batch_of({}), "plugin:sql|batch: statements must hold at least one statement"},
      {"a bare string", batch_of({"INSERT INTO t VALUES (1)"}),
       "plugin:sql|batch: statement 1 must be an object with a query"},
      {"query missing", batch_of({json::parse(R"({"values": [1]})")}),
       "plugin:sql|batch: statement 1: query must be text"},
      {"both forms",
       batch_of({{{"query", "INSERT INTO t VALUES (?)"},
                  {"values", json::parse("[1]")},
                  {"valueSets", json::parse("[[1]]")}}}),
       "plugin:sql|batch: statement 1 gives both values and valueSets"},
      {"a set not a list", batch_of({{{"query", "INSERT INTO t VALUES (?)"}, {"valueSets", json::parse("[1, 2]")}}}),
       "plugin:sql|batch: statement 1: valueSets must be a list of lists"},
      {"an object parameter",
       batch_of({{{"query", "INSERT INTO t VALUES (?)"}, {"valueSets", json::parse(R"([[1], [{"a": 1}]])")}}}),
       "Parameter 1 is an object or a list; store it as JSON text instead."},
      {"too many runs", batch_of({{{"query", "INSERT INTO t VALUES (?)"}, {"valueSets", many_runs}}}), too_big},
      {"too many values", batch_of({{{"query", "INSERT INTO t VALUES (?)"}, {"valueSets", many_values}}}), too_big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(sql(f, "batch", c.args, false), c.message);
  }
  EXPECT_EQ(count_of(f, "t"), 0);
  EXPECT_EQ(
      sql(f, "batch", {{"db", "sqlite:mirevald.db"}, {"statements", json::parse(R"([{"query": "SELECT 1"}])")}}, false),
      "Database sqlite:mirevald.db is not loaded.");
  // At the bound itself the call runs.
  many_runs.erase(many_runs.begin());
  EXPECT_EQ(sql(f, "batch", batch_of({{{"query", "INSERT INTO t VALUES (?)"}, {"valueSets", many_runs}}})),
            json::array({20'000, 20'000}));
}

// Sealed records are stored as JSON byte lists; the page sends their bytes as base64.
TEST(SqlBridge, ByteListTurnsBase64IntoTheStoredByteListText) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  const auto text_of = [&](json value) {
    return sql(f, "select", {{"db", db}, {"query", "SELECT byte_list(?) AS t"}, {"values", {value}}})[0]["t"];
  };
  EXPECT_EQ(text_of("AAH/"), "[0,1,255]");
  EXPECT_EQ(text_of(""), "[]");
  EXPECT_TRUE(text_of(nullptr).is_null());
  // Corrupt input never becomes other bytes.
  for (const json& bad : {json("AAH"), json("AA=H"), json("AA H"), json(7)})
    EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT byte_list(?)"}, {"values", {bad}}}, false)
                  .get<std::string>()
                  .rfind("byte_list() takes", 0),
              0u)
        << bad.dump();
  // Inside a batch, as the page's bulk writes use it.
  sql(f, "batch",
      batch_of({{{"query", "CREATE TABLE t (id TEXT PRIMARY KEY, p TEXT)"}},
                {{"query", "INSERT INTO t VALUES (?, '{\"v\":' || ? || ',\"iv\":' || byte_list(?) || '}')"},
                 {"valueSets", {{"a", 2, "AQID"}}}}}));
  EXPECT_EQ(sql(f, "select", {{"db", db}, {"query", "SELECT p FROM t"}}),
            json::parse(R"([{"p":"{\"v\":2,\"iv\":[1,2,3]}"}])"));
}

// Reads that only open sealed records ask for their byte lists as base64; whatever is not in the
// stored form comes back as it is, for the page to refuse as before.
TEST(SqlBridge, SealedReadsTurnStoredByteListsIntoBase64) {
  app_fixture f;
  sql(f, "load", {{"db", db}});
  const auto call = [&](const char* function, json value) {
    return sql(f, "select",
               {{"db", db}, {"query", std::string("SELECT ") + function + "(?) AS t"}, {"values", {value}}})[0]["t"];
  };
  const struct {
    const char* function;
    json stored;
    json read;
  } cases[] = {
      {"byte_list_base64", "[0,1,255]", "AAH/"},
      {"byte_list_base64", "[7]", "Bw=="},
      {"sealed_payload_base64", R"({"v":12,"iv":[1,2,3],"cipher":[0,1,255,9]})",
       R"({"v":12,"iv":"AQID","cipher":"AAH/CQ=="})"},
      // Not the stored form: unchanged.
      {"byte_list_base64", nullptr, nullptr},
      {"byte_list_base64", 5, 5},
      {"byte_list_base64", "[]", "[]"},
      {"byte_list_base64", "[256]", "[256]"},
      {"byte_list_base64", "[01]", "[01]"},
      {"byte_list_base64", "[1, 2]", "[1, 2]"},
      {"byte_list_base64", "[1,2", "[1,2"},
      {"byte_list_base64", "[1,2]x", "[1,2]x"},
      {"byte_list_base64", "[-1]", "[-1]"},
      {"byte_list_base64", "AAH/", "AAH/"},
      {"sealed_payload_base64", R"({"iv":[1],"cipher":[2],"v":1})", R"({"iv":[1],"cipher":[2],"v":1})"},
      {"sealed_payload_base64", R"({"v":1,"iv":[1],"cipher":[2],"extra":3})",
       R"({"v":1,"iv":[1],"cipher":[2],"extra":3})"},
      {"sealed_payload_base64", R"({"v":1,"iv":[1],"cipher":[300]})", R"({"v":1,"iv":[1],"cipher":[300]})"},
      {"sealed_payload_base64", R"({"v":"1","iv":[1],"cipher":[2]})", R"({"v":"1","iv":[1],"cipher":[2]})"},
      {"sealed_payload_base64", "not json", "not json"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(c.function, c.stored), c.read) << c.function << " " << c.stored.dump();
}

}  // namespace
}  // namespace qen
