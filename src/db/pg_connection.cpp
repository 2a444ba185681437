/*
 * Implements the database connection on a PostgreSQL server through libpq, with PgStatement as its
 * statement type. A PgStatement keeps its bound values, prepares its SQL on the server under a
 * per-connection name on first use, and either executes it and reads rows from the whole result,
 * or, for Send inside a transaction, queues it in libpq's pipeline mode. PgConnection owns the
 * handle and the pipeline state. Every synchronous command goes through Live, which first settles
 * pending pipelined answers and reconnects a lost server. Failures all end in Fail, which throws
 * and rolls back a transaction the server has aborted.
 */
#include "db/pg_connection.h"

#include <libpq-fe.h>

#include <cstring>
#include <set>
#include <vector>

#include "db/schema.h"
#include "db/statement.h"
#include "util/text.h"

namespace veltrane {
namespace {

// Server type numbers of the integer results.
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kInt8 = 20;
// Key of the lock that serialises creating the tables.
constexpr int64_t kSchemaLock = 0x76656c7472616e65;  // "veltrane"

// A server message without its closing line break.
std::string ServerText(const char* message) {
  return std::string(TrimRight(message));
}

std::string ServerReason(pg_conn* conn) {
  return conn != nullptr ? ServerText(PQerrorMessage(conn)) : "内存不足";
}

// "?3" -> "$3": the statements are written with SQLite's numbered
// parameters, which contain no other '?'.
std::string ServerSql(const std::string& sql) {
  std::string out = sql;
  for (char& c : out) {
    if (c == '?') c = '$';
  }
  return out;
}

// Reads `size` bytes as an unsigned big-endian number, the byte order of libpq's binary integer
// results; for example bytes 01 02 give 258.
uint64_t BigEndian(const char* bytes, int size) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

// Row access (IsNull, Integer, Bytes) reads row row_ of result_, so it is valid only after a Step
// that returned true and before Reset or the next execution.
class PgStatement : public Statement {
 public:
  PgStatement(PgConnection& connection, std::string sql)
      : connection_(connection), sql_(ServerSql(sql)) {}
  ~PgStatement() override { Reset(); }

  void BindBytes(int index, std::string_view bytes) override {
    Bind(index, std::string(bytes), 1);
  }
  void BindInteger(int index, int64_t value) override {
    Bind(index, std::to_string(value), 0);
  }
  void BindNull(int index) override { Bind(index, std::nullopt, 0); }

  // The first Step after construction or Reset executes the statement and the later ones move
  // through the rows already fetched. With 2 rows the calls return true, true, false.
  bool Step() override {
    if (result_ == nullptr) {
      Execute();
      row_ = 0;
    } else {
      ++row_;
    }
    return row_ < PQntuples(result_);
  }
  // PQcmdTuples gives the affected-row count as text, and an empty text for commands without one;
  // a text that does not parse counts as 0.
  int64_t Run() override {
    Execute();
    const char* tuples = PQcmdTuples(result_);
    return ParseInteger(tuples).value_or(0);
  }
  // The statement is prepared before pipeline mode is entered, because PrepareOnServer goes
  // through Live, which settles and leaves any open pipeline. Outside a transaction Pipeline gives
  // nullptr, and the write then runs synchronously through Run.
  void Send() override {
    PrepareOnServer();
    pg_conn* conn = connection_.Pipeline();
    if (conn == nullptr) {
      Run();
      return;
    }
    const Parameters parameters = BoundParameters();
    if (PQsendQueryPrepared(conn, name_.c_str(),
                            static_cast<int>(parameters.values.size()),
                            parameters.values.data(), parameters.lengths.data(),
                            parameters.formats.data(), 1) != 1) {
      const std::string reason = ServerReason(conn);
      connection_.Live();  // throws the failure that ended the pipeline
      connection_.Fail(reason);
    }
    connection_.Pipelined();
  }
  // Freeing the result here means the next Step executes again with whatever is bound then.
  void Reset() noexcept override {
    PQclear(result_);
    result_ = nullptr;
    values_.clear();
  }

  bool IsNull(int column) const override {
    return PQgetisnull(result_, row_, column) != 0;
  }
  bool IsInteger(int column) const override {
    const Oid type = PQftype(result_, column);
    return type == kInt2 || type == kInt4 || type == kInt8;
  }
  // For the 2-byte value FF FE, raw is 0xFFFE and shift is 48, so the arithmetic right shift gives
  // -2. An 8-byte value has shift 0 and is used as it is.
  int64_t Integer(int column) const override {
    if (IsNull(column)) return 0;
    const int size = PQgetlength(result_, row_, column);
    const uint64_t raw = BigEndian(PQgetvalue(result_, row_, column), size);
    // Sign-extend the 2- and 4-byte forms.
    const int shift = 64 - 8 * size;
    return shift > 0 && shift < 64 ? static_cast<int64_t>(raw << shift) >> shift
                                   : static_cast<int64_t>(raw);
  }
  std::string_view Bytes(int column) const override {
    return {PQgetvalue(result_, row_, column),
            static_cast<size_t>(PQgetlength(result_, row_, column))};
  }

 private:
  struct Value {
    std::optional<std::string> bytes;
    int format = 0;  // 0: text, 1: binary
  };

  // Indexes are 1-based, as in the SQL's ?N. Binding index 3 first leaves slots 1 and 2
  // default-constructed, and those go to the server as NULL. Integers go as decimal text (format
  // 0) and bytes as binary (format 1).
  void Bind(int index, std::optional<std::string> bytes, int format) {
    if (static_cast<size_t>(index) > values_.size()) values_.resize(index);
    values_[static_cast<size_t>(index) - 1] = Value{std::move(bytes), format};
  }

  // The bound values in libpq's form; valid while values_ is unchanged.
  struct Parameters {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
  };
  // The pointers point into values_' strings, so any later Bind can invalidate them.
  Parameters BoundParameters() const {
    Parameters parameters;
    for (const Value& value : values_) {
      parameters.values.push_back(value.bytes ? value.bytes->data() : nullptr);
      parameters.lengths.push_back(
          value.bytes ? static_cast<int>(value.bytes->size()) : 0);
      parameters.formats.push_back(value.format);
    }
    return parameters;
  }

  // Prepares the statement on the server where this connection has not yet
  // (first use, or a new connection after the server was lost).
  void PrepareOnServer() {
    // prepared_ starts at -1 and generation at 0, so the first call always prepares. After a
    // reconnection the generations differ and the statement is prepared again under a fresh name.
    if (prepared_ == connection_.generation() && !name_.empty()) return;
    pg_conn* conn = connection_.Live();
    name_ = connection_.NextStatementName();
    connection_.Check(PQprepare(conn, name_.c_str(), sql_.c_str(), 0, nullptr));
    prepared_ = connection_.generation();
  }

  // Live comes before PrepareOnServer so that a reconnection made here has already raised the
  // generation by the time the prepare check runs. Otherwise the statement would run under a name
  // the new session never saw. The final 1 asks for binary results, which Integer decodes.
  void Execute() {
    PQclear(result_);
    result_ = nullptr;
    pg_conn* conn = connection_.Live();
    PrepareOnServer();
    const Parameters parameters = BoundParameters();
    pg_result* result = PQexecPrepared(
        conn, name_.c_str(), static_cast<int>(parameters.values.size()),
        parameters.values.data(), parameters.lengths.data(),
        parameters.formats.data(), 1);
    connection_.Check(result);
    result_ = result;
  }

  PgConnection& connection_;
  std::string sql_;
  std::string name_;
  // The connection generation in which name_ was prepared.
  int64_t prepared_ = -1;
  std::vector<Value> values_;
  pg_result* result_ = nullptr;
  int row_ = 0;
};

std::string ColumnType(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kRecno:
      return "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    case ColumnKind::kInteger:
      return "bigint";
    case ColumnKind::kBytes:
      return "bytea";
  }
  return "bytea";
}

// The schema lists recno first, so only the columns after it are prefixed with ", ". For locale
// this gives "CREATE TABLE locale (recno bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, isbn
// bytea, rsnumber bigint, indate bytea)".
std::string CreateSql(const TableSchema& table) {
  std::string sql = "CREATE TABLE " + std::string(table.name) + " (";
  for (const Column& column : table.columns) {
    if (column.kind != ColumnKind::kRecno) sql += ", ";
    sql += std::string(column.name) + " " + ColumnType(column.kind);
  }
  return sql + ")";
}

}  // namespace

bool IsServerUri(std::string_view name) {
  return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

std::string UriWithoutPassword(std::string_view uri) {
  std::string out(uri);
  const size_t scheme = out.find("://");
  if (scheme == std::string::npos) return out;
  const size_t start = scheme + 3;
  const size_t at = out.find('@', start);
  const size_t slash = out.find('/', start);
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
    const size_t colon = out.find(':', start);
    if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
  }
  // A password given as a parameter: "?password=..." or "&password=...".
  for (const char* key : {"?password=", "&password="}) {
    const size_t pos = out.find(key);
    if (pos == std::string::npos) continue;
    // For "…/db?password=x&sslmode=require" the erase removes "password=x&" and keeps the '?'. A
    // password that is the last parameter is cut to the end, and the '?' or '&' left dangling is
    // then dropped.
    const size_t end = out.find('&', pos + 1);
    out.erase(pos + 1,
              end == std::string::npos ? std::string::npos : end - pos);
    if (out.back() == '?' || out.back() == '&') out.pop_back();
  }
  return out;
}

void PgConnection::Finish::operator()(pg_conn* conn) const { PQfinish(conn); }

PgConnection::PgConnection(const std::string& uri, const std::string& password)
    : Connection(UriWithoutPassword(uri)), uri_(uri) {
  // A server that does not answer is given up after a few seconds; the URI
  // may set its own connect_timeout. Later keys win over the URI's.
  const char* keys[] = {"connect_timeout", "application_name", "dbname",
                        password.empty() ? nullptr : "password", nullptr};
  // When the password is empty, the nullptr key ends the list before it, so no password is passed
  // at all. The final 1 makes libpq expand the dbname value as a full URI. Because connect_timeout
  // comes before dbname, a timeout in the URI overrides the default of 5 seconds.
  const char* values[] = {"5", "veltrane", uri_.c_str(), password.c_str(),
                          nullptr};
  conn_.reset(PQconnectdbParams(keys, values, 1));
  if (PQstatus(conn_.get()) != CONNECTION_OK &&
      PQconnectionNeedsPassword(conn_.get())) {
    throw DatabasePasswordNeeded("数据库服务器需要密码：" + path());
  }
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    const std::string message = "无法连接数据库服务器：" + path() + "（" +
                                ServerReason(conn_.get()) + "）";
    if (PQconnectionUsedPassword(conn_.get())) {
      throw DatabasePasswordRefused(message);
    }
    throw DatabaseError(message);
  }
  // The server's notices ("table does not exist, skipping") are not ours to
  // print.
  PQsetNoticeProcessor(
      conn_.get(), [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
  if (InTransaction()) RollbackQuietly();
}

// Settling first means a failed pipelined write is thrown before any new synchronous command is
// issued.
pg_conn* PgConnection::Live() {
  Settle();
  if (PQstatus(conn_.get()) == CONNECTION_BAD) {
    PQreset(conn_.get());
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      throw DatabaseError("无法连接数据库服务器：" + path() + "（" +
                          ServerReason(conn_.get()) + "）");
    }
    // Names prepared on the old session no longer exist, and PgStatement re-prepares whenever this
    // number differs from its own.
    ++generation_;
  }
  return conn_.get();
}

pg_conn* PgConnection::Pipeline() {
  if (!InTransaction() || PQstatus(conn_.get()) != CONNECTION_OK) {
    return nullptr;
  }
  if (!pipeline_on_) {
    if (PQenterPipelineMode(conn_.get()) != 1) return nullptr;
    pipeline_on_ = true;
  }
  return conn_.get();
}

void PgConnection::Pipelined() {
  if (++pipelined_ >= kPipelineDepth) Settle();
}

// The flags are cleared before anything can throw. The RollbackQuietly reached through Fail calls
// Settle again, and that call must return at once instead of reading the pipeline a second time.
void PgConnection::Settle() {
  if (!pipeline_on_) return;
  pipeline_on_ = false;
  pipelined_ = 0;
  pg_conn* conn = conn_.get();
  std::string failure;
  if (PQpipelineSync(conn) != 1) {
    failure = ServerReason(conn);
  } else {
    // After the first error the server aborts the rest of the batch, so the later results also
    // fail; only the first failure is kept as the reason.
    for (;;) {
      pg_result* result = PQgetResult(conn);
      if (result == nullptr) {
        // The end of one write's answers; a lost server sends no more.
        if (PQstatus(conn) != CONNECTION_BAD) continue;
        if (failure.empty()) failure = ServerReason(conn);
        break;
      }
      const ExecStatusType status = PQresultStatus(result);
      if (status == PGRES_PIPELINE_SYNC) {
        PQclear(result);
        break;
      }
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK &&
          failure.empty()) {
        failure = ServerText(PQresultErrorMessage(result));
        if (failure.empty()) failure = ServerReason(conn);
      }
      PQclear(result);
    }
  }
  PQexitPipelineMode(conn);
  if (!failure.empty()) Fail(failure);
}

// On success the caller still owns `result` and must clear it. The reason comes from the
// connection's last error message.
void PgConnection::Check(pg_result* result) {
  const ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  const std::string reason = ServerReason(conn_.get());
  PQclear(result);
  Fail(reason);
}

// When the connection is lost nothing is rolled back, because there is no session left to roll
// back; the next Live reconnects.
void PgConnection::Fail(const std::string& reason) {
  if (PQstatus(conn_.get()) == CONNECTION_BAD) {
    throw DatabaseError("与数据库服务器的连接已断开：" + path() + "（" +
                        reason + "）");
  }
  // After an error the server ignores the rest of the transaction.
  if (PQtransactionStatus(conn_.get()) == PQTRANS_INERROR) RollbackQuietly();
  throw DatabaseError("数据库操作失败：" + path() + "（" + reason + "）");
}

std::string PgConnection::NextStatementName() {
  return "v" + std::to_string(++statements_);
}

std::unique_ptr<Statement> PgConnection::Prepare(const std::string& sql) {
  return std::make_unique<PgStatement>(*this, sql);
}

void PgConnection::Execute(const std::string& sql) {
  pg_result* result = PQexec(Live(), sql.c_str());
  Check(result);
  PQclear(result);
}

// The first check runs outside any transaction, so tables that belong to another program are
// refused before any lock is taken or anything is written. The check is repeated under the
// advisory lock because another station may have created the tables in between. The indexes are
// created on every open, and IF NOT EXISTS makes that a no-op where they already exist.
void PgConnection::PrepareSchema() {
  auto found_columns = [this] {
    std::unique_ptr<Statement> query = Prepare(
        "SELECT table_name::text || '.' || column_name::text "
        "FROM information_schema.columns "
        "WHERE table_schema = current_schema() "
        "AND table_name IN ('buyer', 'locale')");
    ResetOnExit reset(*query);
    std::set<std::string> found;
    while (query->Step()) found.insert(std::string(query->Bytes(0)));
    return found;
  };
  auto check = [this](const std::set<std::string>& found) {
    for (const TableSchema* table : {&kBuyerTable, &kLocaleTable}) {
      for (const Column& column : table->columns) {
        if (!found.contains(std::string(table->name) + "." +
                            std::string(column.name))) {
          throw DatabaseError("不是Veltrane数据库：" + path() + "（没有数据表" +
                              std::string(table->name) + "或缺少其字段）");
        }
      }
    }
  };
  std::set<std::string> found = found_columns();
  // An empty set means neither table has a column in the current schema.
  if (!found.empty()) check(found);  // someone else's tables stay untouched
  // Another station may be creating the tables, or the indexes that a
  // database made by an earlier version lacks, right now: one at a time.
  WriteTransaction write(*this);
  Execute("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLock) + ")");
  found = found_columns();
  if (found.empty()) {
    for (const TableSchema* table : {&kBuyerTable, &kLocaleTable}) {
      Execute(CreateSql(*table));
    }
  } else {
    check(found);
  }
  for (const TableSchema* table : {&kBuyerTable, &kLocaleTable}) {
    Execute(IndexSql(*table));
  }
  write.Commit();
}

// The DROP and the CREATE commit together, so a failure leaves the old table in place.
void PgConnection::RecreateTable(const TableSchema& table) {
  WriteTransaction write(*this);
  Execute("DROP TABLE IF EXISTS " + std::string(table.name));
  Execute(CreateSql(table));
  if (!table.index_name.empty()) Execute(IndexSql(table));
  write.Commit();
}

void PgConnection::LockCode(std::string_view code) {
  // FNV-1a over the code's bytes: equal codes, equal keys; a collision only
  // makes two codes wait for each other.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : code) {
    hash = (hash ^ c) * 1099511628211ull;
  }
  // A scan locks its code, then the purchase it decides on locks it again:
  // the lock is held until the transaction ends, so once is enough.
  if (InTransaction() && locked_ == hash) return;
  // The unsigned hash is reinterpreted as signed to fit bigint and may be negative. Only the last
  // code is remembered: locking A, then B, then A again takes A's lock once more within the same
  // transaction.
  Execute("SELECT pg_advisory_xact_lock(" +
          std::to_string(static_cast<int64_t>(hash)) + ")");
  locked_ = hash;
}

bool PgConnection::InTransaction() const {
  const PGTransactionStatusType status = PQtransactionStatus(conn_.get());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR ||
         status == PQTRANS_ACTIVE;
}

// locked_ is cleared because the previous transaction's advisory lock ended with it.
void PgConnection::Begin() {
  Execute("BEGIN");
  locked_.reset();
}

void PgConnection::Commit() {
  try {
    Execute("COMMIT");
  } catch (const DatabaseError&) {
    RollbackQuietly();
    throw;
  }
}

// Any failure is ignored; the only loss is a less accurate query plan.
void PgConnection::RefreshStatistics() noexcept {
  if (PQstatus(conn_.get()) != CONNECTION_OK) return;
  PQclear(PQexec(conn_.get(), "ANALYZE buyer, locale"));
}

// The pipeline is settled first because ROLLBACK cannot be issued while pipeline mode is still
// open with answers unread.
void PgConnection::RollbackQuietly() noexcept {
  if (PQstatus(conn_.get()) != CONNECTION_OK) return;
  try {
    Settle();
  } catch (...) {
    // The writes are being undone anyway.
  }
  PQclear(PQexec(conn_.get(), "ROLLBACK"));
}

}  // namespace veltrane
