/*
 * Runs SQL for tests against either a SQLite file or a PostgreSQL server, picking the engine from
 * the form of the path string, and hands back the first column of every row as strings. Each call
 * opens its own connection and closes it before returning, so a probe never holds a lock or a
 * session between calls. FreshDatabase gives each test an isolated store: a file in its temporary
 * folder, or a new schema on the test server that the returned URI selects through search_path.
 * FreshPasswordDatabase builds on it and also makes a role that must log in with a password.
 */
#include "db/db_probe.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace veltrane::testing {
namespace {

bool IsUri(const std::string& path) { return path.starts_with("postgres"); }

// A single deleter serves both handle types, so a handle is closed on every exit, throws included.
struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Pg = std::unique_ptr<PGconn, Closer>;

Db OpenDb(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open(path.c_str(), &db);
  // Ownership is taken before the result is checked, because sqlite3_open can hand back a handle
  // even when it fails, and that handle still has to be closed.
  Db owner(db);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  // Waits up to 10 s for locks held by running CLI processes instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db, 10000);
  return owner;
}

Pg OpenPg(const std::string& uri) {
  Pg conn(PQconnectdb(uri.c_str()));
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    throw std::runtime_error("cannot connect " + uri + ": " +
                             PQerrorMessage(conn.get()));
  }
  // Drops server notices so they do not clutter test output.
  PQsetNoticeProcessor(conn.get(), [](void*, const char*) {}, nullptr);
  PQclear(PQexec(conn.get(), "SET bytea_output = 'escape'"));
  return conn;
}

std::vector<std::string> PgQuery(const std::string& uri,
                                 const std::string& sql) {
  Pg conn = OpenPg(uri);
  PGresult* result = PQexec(conn.get(), sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  // COMMAND_OK is accepted as well, so statements that return no rows succeed with an empty
  // vector.
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    std::string error = PQerrorMessage(conn.get());
    PQclear(result);
    throw std::runtime_error(sql + ": " + error);
  }
  std::vector<std::string> values;
  for (int row = 0; row < PQntuples(result); ++row) {
    // Only the first column is kept; libpq returns an empty string for NULL.
    values.emplace_back(PQgetvalue(result, row, 0));
  }
  PQclear(result);
  return values;
}

}  // namespace

void ExecSql(const std::string& path, const std::string& sql) {
  if (IsUri(path)) {
    PgQuery(path, sql);
    return;
  }
  Db db = OpenDb(path);
  if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.get()));
  }
}

std::vector<std::string> QueryColumn(const std::string& path,
                                     const std::string& sql) {
  if (IsUri(path)) return PgQuery(path, sql);
  Db db = OpenDb(path);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &stmt, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.get()));
  }
  std::vector<std::string> values;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // Reads the column as a blob so embedded NUL bytes survive with their exact length; a NULL
    // column becomes an empty string.
    const void* data = sqlite3_column_blob(stmt, 0);
    int size = sqlite3_column_bytes(stmt, 0);
    values.emplace_back(data ? static_cast<const char*>(data) : "",
                        static_cast<size_t>(size));
  }
  sqlite3_finalize(stmt);
  return values;
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::kSqlite ? "Sqlite" : "Server";
}

std::optional<std::string> TestServerUri() {
  // The first line of the file named by VELTRANE_TEST_PG is the server URI. A missing file or an
  // empty line returns nullopt, which the callers treat as no server.
  std::ifstream in(VELTRANE_TEST_PG);
  std::string uri;
  if (!std::getline(in, uri) || uri.empty()) return std::nullopt;
  return uri;
}

std::optional<std::string> FreshDatabase(Engine engine, const TempDir& dir) {
  if (engine == Engine::kSqlite) return dir.Path("veldata.db");
  std::optional<std::string> server = TestServerUri();
  if (!server) return std::nullopt;
  // The process id plus a per-process counter keeps schema names apart across parallel test
  // binaries and repeated calls, for example t4242_1 and then t4242_2.
  static int count = 0;
  const std::string schema =
      "t" + std::to_string(getpid()) + "_" + std::to_string(++count);
  ExecSql(*server, "CREATE SCHEMA " + schema);
  // The URI-encoded options parameter sets search_path to the new schema, so tables the CLI
  // creates land there.
  return *server + "?options=-csearch_path%3D" + schema;
}

std::optional<std::string> FreshPasswordDatabase(const TempDir& dir) {
  std::optional<std::string> fresh = FreshDatabase(Engine::kServer, dir);
  if (!fresh) return std::nullopt;
  // The server's pg_hba.conf asks this role for its password.
  ExecSql(*fresh,
          std::string("DO $$ BEGIN CREATE ROLE veltrane_password LOGIN "
                      "SUPERUSER PASSWORD '") +
              kTestServerPassword +
              "'; EXCEPTION WHEN duplicate_object OR unique_violation THEN "
              "NULL; END $$");
  // Changes the login user in the URI to the new role, so a connection now has to supply its
  // password.
  const std::string user = "veltrane@";
  fresh->replace(fresh->find(user), user.size(), "veltrane_password@");
  return fresh;
}

}  // namespace veltrane::testing
