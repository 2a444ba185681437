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
//
// Writes sent inside a transaction (Statement::Send) are pipelined: they go
// out without waiting for their answers, which are read before the next
// other statement, at the commit, or after kPipelineDepth writes (so that
// neither side's socket buffer fills while the other waits). An import thus
// makes no round trip per record.
#ifndef VELTRANE_DB_PG_CONNECTION_H_
#define VELTRANE_DB_PG_CONNECTION_H_

#include <cstdint>
#include <memory>
#include <optional>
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
  // Connects to the server `uri` names, with `password` when not empty (it
  // wins over one in the URI). Throws DatabasePasswordNeeded when the server
  // asks for a password that nothing gives, else "无法连接数据库服务器：URI
  // （reason）" as DatabasePasswordRefused when a password was given, as
  // DatabaseError otherwise.
  explicit PgConnection(const std::string& uri,
                        const std::string& password = "");
  ~PgConnection() override;

  bool IsFile() const override { return false; }
  std::unique_ptr<Statement> Prepare(const std::string& sql) override;
  void Execute(const std::string& sql) override;
  void PrepareSchema() override;
  void RecreateTable(const TableSchema& table) override;
  void LockCode(std::string_view code) override;

  // For PgStatement. Reads the answers of pipelined writes, connects again
  // when the server was lost, returns the live handle. Throws DatabaseError
  // (for a failed pipelined write too).
  pg_conn* Live();
  // The handle in pipeline mode for the next pipelined write, or nullptr
  // when the connection is not in a transaction (the write then runs on
  // its own).
  pg_conn* Pipeline();
  // Counts a write sent through Pipeline().
  void Pipelined();
  // Counts reconnections: statements prepared before one are gone.
  int64_t generation() const { return generation_; }
  // Checks a result: throws the DatabaseError for a failed one (and rolls a
  // failed transaction back, as the server no longer runs it). Frees
  // `result` when throwing.
  void Check(pg_result* result);
  // Throws the DatabaseError for a failure the server gave as `reason`:
  // "与数据库服务器的连接已断开" when the connection is gone, else
  // "数据库操作失败" (rolling a failed transaction back).
  [[noreturn]] void Fail(const std::string& reason);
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
  static constexpr int kPipelineDepth = 1000;

  // Reads the answers of the pipelined writes and leaves pipeline mode.
  // Throws the first failure's DatabaseError (the transaction is then
  // rolled back, as after any failed statement).
  void Settle();

  std::string uri_;
  std::unique_ptr<pg_conn, Finish> conn_;
  int64_t generation_ = 0;
  int64_t statements_ = 0;
  std::optional<uint64_t> locked_;  // the code locked in this transaction
  bool pipeline_on_ = false;
  int pipelined_ = 0;  // writes whose answers are not read yet
};

}  // namespace veltrane

#endif  // VELTRANE_DB_PG_CONNECTION_H_
