// The SQL bridge through the router, as the page reaches it.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace qen
