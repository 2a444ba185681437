// PgConnection: the purchasing database on a PostgreSQL server, shared by
// several scanning stations.
//
//   buyer  (recno bigint identity primary key, title bytea, isbn bytea,
//           marcdata bytea, rsnumber bigint), index indexisbn ON buyer (isbn)
//   locale (recno bigint identity primary key, isbn bytea, rsnumber bigint,
//           indate bytea)
//
// Texts and records are bytea: their bytes are stored as given, whatever
// the server's encoding. LockCode takes a transaction-level advisory lock on
// the code's hash, so two stations buying one code queue up. When the server
// goes away the operation at hand fails with "与数据库服务器的连接已断开"; the
// next one connects again (nothing is retried behind the caller's back).
// The server plans a lookup by its statistics of the table; a table that was
// just filled has none, and a lookup by isbn then walked the whole table in
// recno order (27 ms at 100,000 rows instead of 0.08 ms), so a batch ends
// with ANALYZE.
#ifndef VELTRANE_DB_PG_CONNECTION_H_
#define VELTRANE_DB_PG_CONNECTION_H_

#include <cstdint>
#include <memory>
#include <string>

#include "db/connection.h"

struct pg_conn;
struct pg_result;

namespace veltrane {

// True when `name` is a PostgreSQL URI ("postgresql://..." or
// "postgres://...") rather than a file name.
bool IsServerUri(std::string_view name);

// `uri` without its password, for messages and settings.
std::string UriWithoutPassword(std::string_view uri);

class PgConnection : public Connection {
 public:
  // Connects to the server `uri` names. Throws DatabaseError
  // "无法连接数据库服务器：URI（reason）".
  explicit PgConnection(const std::string& uri);
  ~PgConnection() override;

  bool IsFile() const override { return false; }
  std::unique_ptr<Statement> Prepare(const std::string& sql) override;
  void Execute(const std::string& sql) override;
  void PrepareSchema() override;
  void RecreateTable(const TableSchema& table) override;
  void LockCode(std::string_view code) override;

  // For PgStatement. Connects again when the server was lost, returns the
  // live handle. Throws DatabaseError.
  pg_conn* Live();
  // Counts reconnections: statements prepared before one are gone.
  int64_t generation() const { return generation_; }
  // Checks a result: throws the DatabaseError for a failed one (and rolls a
  // failed transaction back, as the server no longer runs it). Frees
  // `result` when throwing.
  void Check(pg_result* result);
  std::string NextStatementName();

 protected:
  bool InTransaction() const override;
  void Begin() override;
  void Commit() override;
  void RollbackQuietly() noexcept override;
  void RefreshStatistics() noexcept override;

 private:
  struct Finish {
    void operator()(pg_conn* conn) const;
  };

  std::string uri_;
  std::unique_ptr<pg_conn, Finish> conn_;
  int64_t generation_ = 0;
  int64_t statements_ = 0;
};

}  // namespace veltrane

#endif  // VELTRANE_DB_PG_CONNECTION_H_
