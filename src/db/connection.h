// Connection: one open connection to a purchasing database, whatever the
// engine, and the transaction discipline of every write made through it.
//
// Writes run inside a WriteTransaction: on its own each one is a committed
// transaction; while a batch is open, writes join the batch's transaction,
// which commits every N writes and when the batch ends. The engines are
// SqliteConnection (a local file) and PgConnection (a PostgreSQL server).
#ifndef VELTRANE_DB_CONNECTION_H_
#define VELTRANE_DB_CONNECTION_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/database_error.h"

namespace veltrane {

class Statement;
struct TableSchema;

class Connection {
 public:
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The database as messages name it: the file, or the server's URI without
  // its password.
  const std::string& path() const { return path_; }
  // True for a local file (outputs must never be written over it).
  virtual bool IsFile() const = 0;

  // Prepares `sql` (one statement, parameters "?1", "?2", ...) for repeated
  // use. Throws DatabaseError.
  virtual std::unique_ptr<Statement> Prepare(const std::string& sql) = 0;
  // Runs statement texts once, without caching (schema work). Throws
  // DatabaseError.
  virtual void Execute(const std::string& sql) = 0;

  // Makes the database a purchasing database: one without any of our tables
  // gets both tables and the index; one that has both with all their columns
  // is left as it is. Throws DatabaseError "不是Veltrane数据库文件：PATH
  // （...）" for anything else, and DatabaseError when creating fails.
  virtual void PrepareSchema() = 0;
  // Drops `table` (when it is there) and creates it anew with its index, in
  // one write, so its recno starts again from 1. Throws DatabaseError.
  virtual void RecreateTable(const TableSchema& table) = 0;

  // Inside a transaction: makes every other connection that locks the same
  // code wait until this transaction ends, so that reading a purchase and
  // writing it cannot interleave with another station's. Throws
  // DatabaseError.
  virtual void LockCode(std::string_view code) = 0;

  // Opens a batch: from now on writes share a transaction that is committed
  // after every `writes_per_commit` writes, and at the first write a fifth
  // of a second after the transaction began, so that a kill or a crash loses
  // at most about a quarter of a second's work. Throws std::logic_error when a
  // batch is already open.
  void BeginBatch(int64_t writes_per_commit);
  // Commits the batch's pending writes, closes the batch and refreshes the
  // planner's statistics. Throws DatabaseError when the commit fails (the
  // batch is closed all the same; its pending writes are lost).
  void EndBatch();
  bool batch_open() const { return batch_size_ > 0; }
  // The batch writes committed since BeginBatch (kept after EndBatch).
  int64_t batch_committed() const { return batch_committed_; }

 protected:
  explicit Connection(std::string path) : path_(std::move(path)) {}

  virtual bool InTransaction() const = 0;
  // Tells the engine's query planner what the tables hold after a bulk
  // write, where it plans by statistics. Quiet: the statistics only guide
  // the planner, and a failure loses nothing.
  virtual void RefreshStatistics() noexcept {}
  // Begins a transaction that writes (waiting for another writer's lock up
  // front where the engine locks the whole database). Throws DatabaseError.
  virtual void Begin() = 0;
  // Commits; on failure rolls back and throws DatabaseError.
  virtual void Commit() = 0;
  virtual void RollbackQuietly() noexcept = 0;

 private:
  friend class WriteTransaction;

  // Counts one batch write and commits when the batch is full.
  void CountBatchWrite();
  // Commits the pending batch writes and counts them as committed.
  void CommitBatchWrites();

  std::string path_;
  int64_t batch_size_ = 0;  // 0: no batch open
  int64_t batch_pending_ = 0;
  int64_t batch_committed_ = 0;
  std::chrono::steady_clock::time_point batch_began_{};
};

// Makes the writes of its scope one committed transaction, or one write of
// the open batch.
//
//   WriteTransaction write(connection);
//   ... run statements ...
//   write.Commit();
//
// Leaving the scope without Commit() rolls the own transaction back; inside a
// batch a failed statement undoes only itself and the batch goes on.
class WriteTransaction {
 public:
  // Throws DatabaseError when the transaction cannot begin.
  explicit WriteTransaction(Connection& connection);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  // Throws DatabaseError when the commit fails (nothing was then written).
  void Commit();

 private:
  Connection& connection_;
  bool began_ = false;
  bool done_ = false;
};

}  // namespace veltrane

#endif  // VELTRANE_DB_CONNECTION_H_
