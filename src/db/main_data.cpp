/*
 * Implements TMainData over a Connection that the path selects: a server URI gets a PgConnection,
 * any other name a SqliteConnection. The schema is prepared before the constructor prepares every
 * statement and opens cursors on buyer and locale. A process-wide registry tracks live instances
 * so that OpenFiles can list the file-backed ones. Each write wraps its statement in a
 * WriteTransaction, which joins the open batch when there is one. Batch wraps the connection's
 * batch; Transaction pairs a WriteTransaction with a lock on one code.
 */
#include "db/main_data.h"

#include <algorithm>

#include "db/connection.h"
#include "db/gbk_prefix.h"
#include "db/pg_connection.h"
#include "db/schema.h"
#include "db/sqlite_connection.h"
#include "db/statement.h"
#include "util/local_time.h"
#include "util/text.h"

namespace veltrane {
namespace {

// The databases open in this process (the core has no threads).
std::vector<const TMainData*>& OpenDatabases() {
  // Holds raw pointers: each TMainData adds itself as the last step of its constructor and removes
  // itself in its destructor, so no entry outlives its object.
  static std::vector<const TMainData*> open;
  return open;
}

}  // namespace

std::vector<std::string> TMainData::OpenFiles() {
  std::vector<std::string> files;
  for (const TMainData* data : OpenDatabases()) {
    // Server databases are skipped, because only a local file can be overwritten by an output.
    if (data->connection_->IsFile()) files.push_back(data->path());
  }
  return files;
}

std::optional<std::string> DatabaseNameProblem(const std::string& path) {
  // A blank name such as "   " is refused, not only "".
  if (Trim(path).empty()) return "请指定数据库文件。";
  // Names like ":memory:" or "file:data.db" are refused.
  if (path.starts_with(':') || path.starts_with("file:")) {
    return "不能用作数据库文件的名称：" + path;
  }
  return std::nullopt;
}

std::unique_ptr<TMainData> TMainData::Open(const std::string& path,
                                           const std::string& password) {
  if (std::optional<std::string> problem = DatabaseNameProblem(path)) {
    // Checked again here, so callers that bypass the command-line check get the same text, as a
    // DatabaseError.
    throw DatabaseError(*problem);
  }
  std::unique_ptr<Connection> connection;
  if (IsServerUri(path)) {
    connection = std::make_unique<PgConnection>(path, password);
  } else {
    connection = std::make_unique<SqliteConnection>(path);
  }
  // The tables must exist before the constructor prepares its statements against them.
  connection->PrepareSchema();
  return std::unique_ptr<TMainData>(new TMainData(std::move(connection)));
}

TMainData::TMainData(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {
  Connection& c = *connection_;
  append_buyer_ = c.Prepare("INSERT INTO buyer (title, isbn, marcdata, rsnumber) "
      "VALUES (?1, ?2, ?3, ?4)");
  // The ORDER BY recno LIMIT 1 lookups make the row with the lowest recno count when a code has
  // several rows.
  held_copies_ = c.Prepare("SELECT rsnumber FROM buyer WHERE isbn = ?1 ORDER BY recno LIMIT 1");
  buyer_title_ = c.Prepare("SELECT title FROM buyer WHERE isbn = ?1 ORDER BY recno LIMIT 1");
  purchased_copies_ = c.Prepare("SELECT rsnumber FROM locale WHERE isbn = ?1 ORDER BY recno LIMIT 1");
  // Matches every row of the code, so duplicates all receive the same addition and timestamp.
  update_purchase_ = c.Prepare("UPDATE locale SET rsnumber = rsnumber + ?1, indate = ?2 "
      "WHERE isbn = ?3");
  insert_purchase_ = c.Prepare("INSERT INTO locale (isbn, rsnumber, indate) VALUES (?1, ?2, ?3)");
  remove_purchase_ =
      c.Prepare("DELETE FROM locale WHERE isbn = ?1");
  buyer_table_ = std::make_unique<TableCursor>(c, kBuyerTable);
  locale_table_ = std::make_unique<TableCursor>(c, kLocaleTable);
  buyer_table_->Reopen();
  locale_table_->Reopen();
  // Registered last, so a throw while preparing statements leaves no entry in the registry.
  OpenDatabases().push_back(this);
}

TMainData::~TMainData() { std::erase(OpenDatabases(), this); }

const std::string& TMainData::path() const { return connection_->path(); }

void TMainData::AppendBuyerRow(std::string_view title, std::string_view isbn,
                               int copies, std::string_view marc_data) {
  WriteTransaction write(*connection_);
  {
    ResetOnExit reset(*append_buyer_);
    append_buyer_->BindBytes(1, GbkPrefix(title, kTitleChars));
    append_buyer_->BindBytes(2, isbn);
    append_buyer_->BindBytes(3, marc_data);
    append_buyer_->BindInteger(4, copies);
    append_buyer_->Send();
  }
  write.Commit();
}

int TMainData::FirstCount(Statement& lookup, std::string_view isbn) {
  ResetOnExit reset(lookup);
  lookup.BindBytes(1, isbn);
  // No matching row reads as 0 copies.
  if (!lookup.Step()) return 0;
  const int64_t count = lookup.Integer(0);
  // The stored value is 64-bit; for example 3000000000 is refused here rather than wrapped when
  // narrowed to int.
  if (!FitsInt(count)) {
    throw DatabaseError("数据库中的数量超出范围：" + path() + "（" +
                        std::to_string(count) + "）");
  }
  return static_cast<int>(count);
}

int TMainData::HeldCopies(std::string_view isbn) {
  return FirstCount(*held_copies_, isbn);
}

int TMainData::PurchasedCopies(std::string_view isbn) {
  return FirstCount(*purchased_copies_, isbn);
}

std::string TMainData::BuyerTitle(std::string_view isbn) {
  ResetOnExit reset(*buyer_title_);
  buyer_title_->BindBytes(1, isbn);
  if (!buyer_title_->Step()) return {};
  return std::string(buyer_title_->Bytes(0));
}

int TMainData::AddPurchase(std::string_view isbn, int count) {
  // Taken once, so whichever of the update or insert runs gets the same timestamp.
  const std::string now = LocalDateTimeText();
  WriteTransaction write(*connection_);
  // The code is locked before its count is read, so another station cannot change that count
  // between this check and the write below.
  connection_->LockCode(isbn);
  // Widened before adding: 2147483000 + 1000 = 2147484000 exceeds the int range and throws before
  // any statement runs.
  if (!FitsInt(int64_t{FirstCount(*purchased_copies_, isbn)} + count)) {
    throw DatabaseError("采购数量超出范围：" + std::string(isbn));
  }
  int64_t changed = 0;
  {
    ResetOnExit reset(*update_purchase_);
    update_purchase_->BindInteger(1, count);
    update_purchase_->BindBytes(2, now);
    update_purchase_->BindBytes(3, isbn);
    changed = update_purchase_->Run();
  }
  // No row was updated, so the code had no purchase yet and gets a new row holding `count`.
  if (changed == 0) {
    ResetOnExit reset(*insert_purchase_);
    insert_purchase_->BindBytes(1, isbn);
    insert_purchase_->BindInteger(2, count);
    insert_purchase_->BindBytes(3, now);
    insert_purchase_->Run();
  }
  write.Commit();
  // Returns the amount added, not the new total.
  return count;
}

void TMainData::RemovePurchase(std::string_view isbn) {
  WriteTransaction write(*connection_);
  {
    ResetOnExit reset(*remove_purchase_);
    remove_purchase_->BindBytes(1, isbn);
    remove_purchase_->Run();
  }
  write.Commit();
}

void TMainData::ClearBuyerTable() {
  connection_->RecreateTable(kBuyerTable);
  // Reopened so the cursor no longer shows rows of the dropped table.
  buyer_table_->Reopen();
}

void TMainData::ClearLocaleTable() {
  connection_->RecreateTable(kLocaleTable);
  locale_table_->Reopen();
}

TMainData::Batch::Batch(TMainData& data, int64_t writes_per_commit)
    : connection_(*data.connection_) {
  // BeginBatch throws if a batch is already open; the exception leaves this constructor, so the
  // destructor never runs for that object.
  connection_.BeginBatch(writes_per_commit);
}

TMainData::Batch::~Batch() {
  // After Commit() the batch is already ended and must not be ended again.
  if (!open_) return;
  try {
    connection_.EndBatch();
  } catch (const DatabaseError&) {
    // Documented: the uncommitted rest is lost; the caller's own error, if
    // any, is already on its way.
  }
}

void TMainData::Batch::Commit() {
  if (!open_) return;
  // Cleared before EndBatch, so a throwing commit does not make the destructor try again; the
  // connection closes the batch either way.
  open_ = false;
  connection_.EndBatch();
}

int64_t TMainData::Batch::committed() const {
  // Read from the connection, which keeps the count after EndBatch.
  return connection_.batch_committed();
}

TMainData::Transaction::Transaction(TMainData& data, std::string_view code)
    : write_(std::make_unique<WriteTransaction>(*data.connection_)) {
  // The member initialiser begins the transaction before the lock is taken; if LockCode throws,
  // the already built write_ is destroyed and rolls its own transaction back.
  data.connection_->LockCode(code);
}

// Defined here, where WriteTransaction is a complete type, as the unique_ptr's deleter needs.
TMainData::Transaction::~Transaction() = default;

void TMainData::Transaction::Commit() { write_->Commit(); }

}  // namespace veltrane
