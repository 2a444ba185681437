/*
 * Implements TableCursor with prepared statements on one Connection. Reopen() fills recnos_ with
 * the table's row numbers; moving changes index_ and clears loaded_, and the first field read
 * calls Load(), which takes the row from the read-ahead map walk_ or from a one-row Fetch().
 * Changes sit in row_, with the column bitmask changed_, until Post() writes them as an UPDATE or
 * INSERT built for exactly that set of columns and cached by mask. Moves and Append() post pending
 * changes first; Reopen() and Cancel() drop them.
 */
#include "db/table_cursor.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "db/connection.h"
#include "db/statement.h"
#include "util/text.h"

namespace veltrane {
namespace {

// Columns are listed in schema order, so result column i of the fetch query fills row_[i]; Fetch()
// also reads result column 0 as the recno.
std::string ColumnList(const TableSchema& table) {
  std::string list;
  for (const Column& column : table.columns) {
    if (!list.empty()) list += ", ";
    list += column.name;
  }
  return list;
}

}  // namespace

// Only the three fixed statements are prepared here; UPDATE and INSERT statements are prepared
// later, one per set of changed columns.
TableCursor::TableCursor(Connection& connection, const TableSchema& table)
    : connection_(connection), table_(table) {
  const std::string name(table_.name);
  snapshot_ = connection_.Prepare("SELECT recno FROM " + name +
                                  " ORDER BY recno");
  fetch_ = connection_.Prepare("SELECT " + ColumnList(table_) + " FROM " +
                               name +
                               " WHERE recno BETWEEN ?1 AND ?2 ORDER BY recno");
  delete_ = connection_.Prepare("DELETE FROM " + name + " WHERE recno = ?1");
}

TableCursor::~TableCursor() = default;

// Every piece of cursor state is reset before the snapshot is read, so pending changes are dropped
// without being written. walk_first_ 0 with walk_last_ -1 is an empty range, so the first walk
// after this always fetches.
void TableCursor::Reopen() {
  mode_ = Mode::kBrowse;
  changed_ = 0;
  loaded_ = false;
  walk_.clear();
  walk_first_ = 0;
  walk_last_ = -1;
  recnos_.clear();
  index_ = 0;
  // The guard resets the snapshot statement even when Step() throws partway, leaving recnos_
  // holding only the rows read so far.
  ResetOnExit reset(*snapshot_);
  while (snapshot_->Step()) recnos_.push_back(snapshot_->Integer(0));
}

// Each value is cast to BIGINT before min and max, and coalesce turns the NULL aggregates of an
// empty table into {0, 0}. The statement is prepared on every call and is not cached.
std::pair<int64_t, int64_t> TableCursor::IntegerRange(
    std::string_view column) const {
  const std::string value = "CAST(" +
                            std::string(table_.columns[ColumnIndex(column)].name) +
                            " AS BIGINT)";
  std::unique_ptr<Statement> range = connection_.Prepare(
      "SELECT coalesce(min(" + value + "), 0), coalesce(max(" + value +
      "), 0) FROM " + std::string(table_.name));
  ResetOnExit reset(*range);
  range->Step();
  return {range->Integer(0), range->Integer(1)};
}

// The clamp keeps Next() at Eof instead of throwing: with 5 rows, index 5 stays 5. walking_ is set
// after MoveTo() because MoveTo() clears it; MoveTo()'s own Post() finds nothing left to write.
void TableCursor::Next() {
  Post();
  MoveTo(std::min(index_ + 1, RecordCount()));
  walking_ = true;
}

// RecordCount() itself is accepted and stands for the position past the last row. The message
// gives index + 1, a row number counted from 1.
void TableCursor::MoveTo(int64_t index) {
  if (index < 0 || index > RecordCount()) {
    throw std::out_of_range("数据表" + std::string(table_.name) + "没有第" +
                            std::to_string(index + 1) + "行");
  }
  Post();
  // Staying on the same index keeps row_, so pending or loaded values are not read again.
  if (index != index_) loaded_ = false;
  index_ = index;
  walking_ = false;
}

size_t TableCursor::ColumnIndex(std::string_view column) const {
  for (size_t i = 0; i < table_.columns.size(); ++i) {
    if (table_.columns[i].name == column) return i;
  }
  throw std::invalid_argument("数据表" + std::string(table_.name) +
                              "没有字段：" + std::string(column));
}

void TableCursor::RequireRow() const {
  if (Eof()) {
    throw std::logic_error("数据表" + std::string(table_.name) +
                           "没有当前记录");
  }
}

// Callers ensure a current snapshot row through RequireRow(); an appended row never arrives here
// because Append() sets loaded_. On a walk that leaves the window, the next kWalkRows snapshot
// recnos become the new window: with 1000 rows and index 900, the window runs from recnos_[900] to
// recnos_[999], one query for 100 rows.
void TableCursor::Load() const {
  if (loaded_) return;
  const size_t index = static_cast<size_t>(index_);
  const int64_t recno = recnos_[index];
  if (walking_ && (recno < walk_first_ || recno > walk_last_)) {
    walk_.clear();
    walk_first_ = recno;
    walk_last_ = recnos_[std::min(index + kWalkRows, recnos_.size()) - 1];
    Fetch(walk_first_, walk_last_, walk_);
  }
  // A row taken from walk_ is moved out and erased, so coming back to it later goes through its
  // own one-row query.
  auto row = walk_.find(recno);
  if (row != walk_.end()) {
    row_ = std::move(row->second);
    walk_.erase(row);
  } else {
    // A jump, a row read again or one missing from the walk: its own query.
    std::unordered_map<int64_t, std::vector<Value>> own;
    Fetch(recno, recno, own);
    auto found = own.find(recno);
    if (found != own.end()) {
      row_ = std::move(found->second);
    } else {
      // No row with this recno any more: the row reads as all NULL rather than throwing.
      row_.assign(table_.columns.size(), Value());
    }
  }
  loaded_ = true;
}

// The query is bounded by recno values, not by snapshot positions, so it can also return rows
// added after the snapshot; they are stored in `rows` but only recnos in the snapshot are ever
// looked up.
void TableCursor::Fetch(
    int64_t first, int64_t last,
    std::unordered_map<int64_t, std::vector<Value>>& rows) const {
  ResetOnExit reset(*fetch_);
  fetch_->BindInteger(1, first);
  fetch_->BindInteger(2, last);
  while (fetch_->Step()) {
    std::vector<Value> row(table_.columns.size());
    for (size_t i = 0; i < row.size(); ++i) {
      int c = static_cast<int>(i);
      // A NULL column stays std::monostate; the engine's own type then decides whether the value
      // is kept as an integer or as bytes.
      if (fetch_->IsNull(c)) continue;
      if (fetch_->IsInteger(c)) {
        row[i] = fetch_->Integer(c);
      } else {
        row[i] = std::string(fetch_->Bytes(c));
      }
    }
    // Result column 0 is taken as the recno, so the schema's first column must be recno.
    const int64_t recno = fetch_->Integer(0);
    rows.emplace(recno, std::move(row));
  }
}

// The column name is checked before the row, so an unknown name throws std::invalid_argument even
// when there is no current row.
const TableCursor::Value& TableCursor::Field(std::string_view column) const {
  size_t i = ColumnIndex(column);
  RequireRow();
  Load();
  return row_[i];
}

std::string TableCursor::Text(std::string_view column) const {
  const Value& value = Field(column);
  if (const auto* integer = std::get_if<int64_t>(&value)) {
    return std::to_string(*integer);
  }
  if (const auto* bytes = std::get_if<std::string>(&value)) return *bytes;
  return {};
}

int64_t TableCursor::Integer(std::string_view column) const {
  const Value& value = Field(column);
  if (const auto* integer = std::get_if<int64_t>(&value)) return *integer;
  if (const auto* bytes = std::get_if<std::string>(&value)) {
    // Text that does not parse as a whole integer reads as 0, the same as NULL.
    return ParseInteger(*bytes).value_or(0);
  }
  return 0;
}

bool TableCursor::IsNull(std::string_view column) const {
  return std::holds_alternative<std::monostate>(Field(column));
}

// Calling Edit() again while editing or appending returns early without Load(), so the pending
// changes in row_ survive.
void TableCursor::Edit() {
  RequireRow();
  if (mode_ != Mode::kBrowse) return;
  Load();
  mode_ = Mode::kEdit;
}

// Pending changes are posted first. index_ is set to RecordCount(); Eof() stays false because it
// excludes kAppend mode.
void TableCursor::Append() {
  Post();
  index_before_append_ = index_;
  index_ = RecordCount();
  row_.assign(table_.columns.size(), Value());
  loaded_ = true;
  changed_ = 0;
  mode_ = Mode::kAppend;
}

// Checks run in order: recno column, kind, then mode, so a wrong kind throws std::invalid_argument
// even when not editing.
void TableCursor::Set(std::string_view column, ColumnKind kind, Value value) {
  size_t i = ColumnIndex(column);
  const Column& target = table_.columns[i];
  if (target.kind == ColumnKind::kRecno) {
    throw std::invalid_argument("字段" + std::string(target.name) +
                                "由数据库编号，不能修改");
  }
  // NULL passes the kind check for any column, which is why SetNull() can pass kBytes for an
  // integer column.
  if (kind != target.kind && !std::holds_alternative<std::monostate>(value)) {
    throw std::invalid_argument(
        "字段" + std::string(target.name) +
        (target.kind == ColumnKind::kInteger ? "只能存整数" : "只能存文本"));
  }
  if (mode_ == Mode::kBrowse) {
    throw std::logic_error("数据表" + std::string(table_.name) +
                           "不在编辑状态");
  }
  row_[i] = std::move(value);
  // Setting a column twice leaves one bit, so it is bound once, with its latest value.
  changed_ |= 1u << i;
}

void TableCursor::SetText(std::string_view column, std::string_view bytes) {
  Set(column, ColumnKind::kBytes, std::string(bytes));
}

void TableCursor::SetInteger(std::string_view column, int64_t value) {
  Set(column, ColumnKind::kInteger, value);
}

void TableCursor::SetNull(std::string_view column) {
  Set(column, ColumnKind::kBytes, Value());
}

// Parameters are numbered from 1 over the set bits in column order, the same numbering
// UpdateStatement() and InsertStatement() write into their SQL.
void TableCursor::BindChanged(Statement& statement) const {
  int parameter = 0;
  for (size_t i = 0; i < row_.size(); ++i) {
    if ((changed_ & (1u << i)) == 0) continue;
    ++parameter;
    if (const auto* integer = std::get_if<int64_t>(&row_[i])) {
      statement.BindInteger(parameter, *integer);
    } else if (const auto* bytes = std::get_if<std::string>(&row_[i])) {
      statement.BindBytes(parameter, *bytes);
    } else {
      statement.BindNull(parameter);
    }
  }
}

// Statements are cached by mask. Example: mask 0b1010 (columns 1 and 3, named b and d) yields
// "UPDATE t SET b = ?1, d = ?2 WHERE recno = ?3".
Statement& TableCursor::UpdateStatement(uint32_t columns) {
  std::unique_ptr<Statement>& statement = updates_[columns];
  if (!statement) {
    std::string sql = "UPDATE " + std::string(table_.name) + " SET ";
    int parameter = 0;
    for (size_t i = 0; i < table_.columns.size(); ++i) {
      if ((columns & (1u << i)) == 0) continue;
      if (parameter > 0) sql += ", ";
      sql += std::string(table_.columns[i].name) + " = ?" +
             std::to_string(++parameter);
    }
    sql += " WHERE recno = ?" + std::to_string(parameter + 1);
    statement = connection_.Prepare(sql);
  }
  return *statement;
}

// A mask of 0 (Append() then Post() with nothing set) yields DEFAULT VALUES; RETURNING recno hands
// back the number the database gave the new row.
Statement& TableCursor::InsertStatement(uint32_t columns) {
  std::unique_ptr<Statement>& statement = inserts_[columns];
  if (!statement) {
    std::string names, values;
    int parameter = 0;
    for (size_t i = 0; i < table_.columns.size(); ++i) {
      if ((columns & (1u << i)) == 0) continue;
      if (parameter > 0) {
        names += ", ";
        values += ", ";
      }
      names += table_.columns[i].name;
      values += "?" + std::to_string(++parameter);
    }
    std::string sql = "INSERT INTO " + std::string(table_.name);
    sql += parameter == 0 ? " DEFAULT VALUES"
                          : " (" + names + ") VALUES (" + values + ")";
    statement = connection_.Prepare(sql + " RETURNING recno");
  }
  return *statement;
}

// An edit with no set fields writes nothing. On any throw, the lines that reset mode_ and changed_
// are skipped, so the changes stay pending for another Post() or Cancel().
void TableCursor::Post() {
  if (mode_ == Mode::kEdit) {
    if (changed_ != 0) {
      Statement& update = UpdateStatement(changed_);
      WriteTransaction write(connection_);
      int64_t changed = 0;
      {
        ResetOnExit reset(update);
        BindChanged(update);
        // The recno parameter follows the bound columns: with two set bits it is ?3.
        update.BindInteger(std::popcount(changed_) + 1,
                           recnos_[static_cast<size_t>(index_)]);
        changed = update.Run();
      }
      // Zero changed rows means the recno is gone from the table; the throw comes before Commit(),
      // so this write transaction is never committed.
      if (changed == 0) {
        throw DatabaseError(
            "数据库操作失败：" + connection_.path() + "（" +
            std::string(table_.name) + "中recno为" +
            std::to_string(recnos_[static_cast<size_t>(index_)]) +
            "的记录已不存在）");
      }
      write.Commit();
    }
  } else if (mode_ == Mode::kAppend) {
    Statement& insert = InsertStatement(changed_);
    WriteTransaction write(connection_);
    int64_t recno = 0;
    {
      ResetOnExit reset(insert);
      BindChanged(insert);
      // Only the first returned row carries the recno; stepping on until done finishes the
      // statement before the guard resets it and before the commit.
      if (insert.Step()) recno = insert.Integer(0);
      while (insert.Step()) {
      }
    }
    write.Commit();
    // The new recno goes at the end of the snapshot whatever its value; loaded_ is cleared so the
    // next read fetches the stored row, database defaults included.
    recnos_.push_back(recno);
    index_ = RecordCount() - 1;
    loaded_ = false;
  }
  mode_ = Mode::kBrowse;
  changed_ = 0;
}

// Clearing loaded_ throws away the edited values in row_; the next field read loads the row again
// from the database.
void TableCursor::Cancel() {
  if (mode_ == Mode::kAppend) index_ = index_before_append_;
  mode_ = Mode::kBrowse;
  changed_ = 0;
  loaded_ = false;
}

// An appended row exists only in row_, so cancelling it is the whole deletion.
void TableCursor::Delete() {
  if (mode_ == Mode::kAppend) {
    Cancel();
    return;
  }
  RequireRow();
  // Cancel() first drops pending edits, so an edited row is deleted without being posted.
  Cancel();
  WriteTransaction write(connection_);
  {
    ResetOnExit reset(*delete_);
    delete_->BindInteger(1, recnos_[static_cast<size_t>(index_)]);
    delete_->Run();
  }
  write.Commit();
  // Erasing from the snapshot makes the following row current at the same index_; deleting the
  // last row leaves the cursor at Eof().
  recnos_.erase(recnos_.begin() + index_);
  loaded_ = false;
}

}  // namespace veltrane
