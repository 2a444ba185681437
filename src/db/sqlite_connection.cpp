#include "db/sqlite_connection.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "db/schema.h"
#include "db/statement.h"

namespace veltrane {
namespace {

// Long enough for another program's batch commit or checkpoint to finish.
constexpr int kBusyTimeoutMs = 10000;

// Another program holds the write lock: tries again every millisecond, for
// kBusyTimeoutMs tries. SQLite's own busy timeout sleeps up to 100 ms
// between tries, while a program that writes again at once takes the lock
// back within microseconds of its commit; with several stations scanning
// back to back a waiting one was passed over until its timeout.
int RetryWhileBusy(void*, int tries) {
  if (tries >= kBusyTimeoutMs) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

DatabaseError OpenError(const std::string& path, const std::string& reason) {
  return DatabaseError("无法打开数据库文件：" + path + "（" + reason + "）");
}

class SqliteStatement : public Statement {
 public:
  SqliteStatement(SqliteConnection& connection, const std::string& sql)
      : connection_(connection) {
    int rc = sqlite3_prepare_v3(connection_.handle(), sql.c_str(),
                                static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      throw connection_.LastError();
    }
  }
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  void BindBytes(int index, std::string_view bytes) override {
    // A zero-length BLOB still needs a non-null pointer, or SQLite binds
    // NULL.
    Check(sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(),
                              bytes.size(), SQLITE_TRANSIENT));
  }
  void BindInteger(int index, int64_t value) override {
    Check(sqlite3_bind_int64(stmt_, index, value));
  }
  void BindNull(int index) override { Check(sqlite3_bind_null(stmt_, index)); }

  bool Step() override {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    DatabaseError error = connection_.LastError();
    sqlite3_reset(stmt_);
    throw error;
  }
  int64_t Run() override {
    while (Step()) {
    }
    return sqlite3_changes64(connection_.handle());
  }
  void Reset() noexcept override {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  bool IsNull(int column) const override {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
  }
  bool IsInteger(int column) const override {
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
  }
  int64_t Integer(int column) const override {
    return sqlite3_column_int64(stmt_, column);
  }
  std::string_view Bytes(int column) const override {
    const void* data = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const char*>(data), static_cast<size_t>(size)};
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw connection_.LastError();
  }

  SqliteConnection& connection_;
  sqlite3_stmt* stmt_ = nullptr;
};

std::string CreateSql(const TableSchema& table) {
  std::string sql = "CREATE TABLE " + std::string(table.name) + " (";
  for (const Column& column : table.columns) {
    if (column.kind != ColumnKind::kRecno) sql += ", ";
    sql += column.name;
    if (column.kind == ColumnKind::kRecno) {
      sql += " INTEGER PRIMARY KEY AUTOINCREMENT";
    } else if (column.kind == ColumnKind::kInteger) {
      sql += " INTEGER";
    }
  }
  return sql + ")";
}

}  // namespace

void SqliteConnection::CloseDb::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

SqliteConnection::SqliteConnection(std::string path)
    : Connection(std::move(path)) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(this->path().c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK) {
    throw OpenError(this->path(),
                    db != nullptr ? sqlite3_errmsg(db) : "内存不足");
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_handler(db, RetryWhileBusy, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw OpenError(this->path(), "文件不可写");
  }
  // The first read tells an SQLite database from any other file; nothing has
  // been written to the file before this point.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                    nullptr);
  if ((rc & 0xFF) == SQLITE_NOTADB) {
    throw DatabaseError("不是Veltrane数据库文件：" + this->path() +
                        "（不是SQLite数据库）");
  }
  if (rc != SQLITE_OK) throw OpenError(this->path(), sqlite3_errmsg(db));
  // Full sync: a committed write survives a power cut. The 64 MB page cache
  // keeps the isbn index of a million-row import in memory.
  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-65536",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw OpenError(this->path(), sqlite3_errmsg(db));

  begin_ = Prepare("BEGIN IMMEDIATE");
  commit_ = Prepare("COMMIT");
  rollback_ = Prepare("ROLLBACK");
}

SqliteConnection::~SqliteConnection() {
  if (InTransaction()) RollbackQuietly();
}

std::unique_ptr<Statement> SqliteConnection::Prepare(const std::string& sql) {
  return std::make_unique<SqliteStatement>(*this, sql);
}

void SqliteConnection::Execute(const std::string& sql) {
  if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    throw LastError();
  }
}

DatabaseError SqliteConnection::LastError() const {
  return DatabaseError("数据库操作失败：" + path() + "（" +
                       sqlite3_errmsg(db_.get()) + "）");
}

bool SqliteConnection::HasNoTables() {
  std::unique_ptr<Statement> count =
      Prepare("SELECT count(*) FROM sqlite_master WHERE type='table'");
  ResetOnExit reset(*count);
  return count->Step() && count->Integer(0) == 0;
}

bool SqliteConnection::HasTable(const TableSchema& table) {
  std::unique_ptr<Statement> info = Prepare(
      "SELECT name FROM pragma_table_info('" + std::string(table.name) + "')");
  ResetOnExit reset(*info);
  size_t found = 0;
  while (info->Step()) {
    for (const Column& column : table.columns) {
      if (info->Bytes(0) == column.name) ++found;
    }
  }
  return found == table.columns.size();
}

void SqliteConnection::CreateTable(const TableSchema& table) {
  Execute(CreateSql(table));
  if (!table.index_name.empty()) Execute(IndexSql(table));
}

void SqliteConnection::PrepareSchema() {
  // A file that is someone else's database is refused before anything is
  // written to it.
  const bool empty = HasNoTables();
  for (const TableSchema* table : {&kBuyerTable, &kLocaleTable}) {
    if (!empty && !HasTable(*table)) {
      throw DatabaseError("不是Veltrane数据库文件：" + path() + "（没有数据表" +
                          std::string(table->name) + "或缺少其字段）");
    }
  }
  Execute("PRAGMA journal_mode=WAL");
  if (empty) {
    // Checked again under the write lock: another program may be creating
    // the same file right now.
    WriteTransaction write(*this);
    if (HasNoTables()) {
      CreateTable(kBuyerTable);
      CreateTable(kLocaleTable);
    }
    write.Commit();
  }
  // An index that a database made by an earlier version lacks (a no-op
  // where it exists).
  for (const TableSchema* table : {&kBuyerTable, &kLocaleTable}) {
    Execute(IndexSql(*table));
  }
}

void SqliteConnection::RecreateTable(const TableSchema& table) {
  WriteTransaction write(*this);
  // Dropping an AUTOINCREMENT table also deletes its sqlite_sequence entry,
  // so the new table numbers its rows from 1 again.
  Execute("DROP TABLE IF EXISTS " + std::string(table.name));
  CreateTable(table);
  write.Commit();
}

void SqliteConnection::LockCode(std::string_view) {
  // The immediate transaction holds the file's write lock already.
}

bool SqliteConnection::InTransaction() const {
  return sqlite3_get_autocommit(db_.get()) == 0;
}

void SqliteConnection::Begin() {
  ResetOnExit reset(*begin_);
  begin_->Run();
}

void SqliteConnection::Commit() {
  try {
    ResetOnExit reset(*commit_);
    commit_->Run();
  } catch (const DatabaseError&) {
    RollbackQuietly();
    throw;
  }
}

void SqliteConnection::RollbackQuietly() noexcept {
  if (!InTransaction()) return;
  try {
    ResetOnExit reset(*rollback_);
    rollback_->Run();
  } catch (const DatabaseError&) {
    // Nothing more can be done; SQLite rolls back on the next open.
  }
}

}  // namespace veltrane
