// SqliteConnection: the purchasing database in one local SQLite file.
//
// The connection uses the write-ahead log with full sync, so a committed
// write survives a power cut, and a busy timeout, so that two programs with
// the file open wait for each other's writes instead of failing. A write
// transaction is BEGIN IMMEDIATE: it holds the file's one write lock, which
// already serialises every code.
//
//   buyer  (recno INTEGER PRIMARY KEY AUTOINCREMENT, title, isbn, marcdata,
//           rsnumber INTEGER), index indexisbn ON buyer (isbn)
//   locale (recno INTEGER PRIMARY KEY AUTOINCREMENT, isbn, rsnumber INTEGER,
//           indate)
//
// The text columns are declared without a type, so SQLite converts nothing:
// they hold GBK bytes as BLOBs.
#ifndef VELTRANE_DB_SQLITE_CONNECTION_H_
#define VELTRANE_DB_SQLITE_CONNECTION_H_

#include <memory>
#include <string>

#include "db/connection.h"

struct sqlite3;

namespace veltrane {

class SqliteConnection : public Connection {
 public:
  // Opens the file at `path`, creating it (empty) when it is missing, with
  // full sync on commit. Throws DatabaseError
  // "无法打开数据库文件：PATH（reason）" when the file cannot be created,
  // opened or written, and "不是Veltrane数据库文件：PATH（...）" when it is not
  // an SQLite database (the file is then left untouched).
  explicit SqliteConnection(std::string path);
  ~SqliteConnection() override;

  bool IsFile() const override { return true; }
  std::unique_ptr<Statement> Prepare(const std::string& sql) override;
  void Execute(const std::string& sql) override;
  void PrepareSchema() override;
  void RecreateTable(const TableSchema& table) override;
  void LockCode(std::string_view code) override;

  sqlite3* handle() const { return db_.get(); }
  // The error for SQLite's last failure on this connection:
  // "数据库操作失败：PATH（SQLite's text）".
  DatabaseError LastError() const;

 protected:
  bool InTransaction() const override;
  void Begin() override;
  void Commit() override;
  void RollbackQuietly() noexcept override;

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };

  bool HasNoTables();
  bool HasTable(const TableSchema& table);
  void CreateTable(const TableSchema& table);

  std::unique_ptr<sqlite3, CloseDb>
      db_;  // before the statements: closed after them
  std::unique_ptr<Statement> begin_;
  std::unique_ptr<Statement> commit_;
  std::unique_ptr<Statement> rollback_;
};

}  // namespace veltrane

#endif  // VELTRANE_DB_SQLITE_CONNECTION_H_
