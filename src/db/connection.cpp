#include "db/connection.h"

#include <stdexcept>

namespace veltrane {
namespace {

// The work a batch holds uncommitted before it commits. A kill during the
// commit loses this and the commit's own time, which a sync of the disk
// makes tens of milliseconds: together at most about a quarter of a second.
constexpr auto kBatchInterval = std::chrono::milliseconds(200);

}  // namespace

void Connection::BeginBatch(int64_t writes_per_commit) {
  if (batch_open()) throw std::logic_error("数据库批量写入已经开始");
  batch_size_ = writes_per_commit > 0 ? writes_per_commit : 1;
  batch_pending_ = 0;
  batch_committed_ = 0;
  batch_began_ = std::chrono::steady_clock::now();
}

void Connection::EndBatch() {
  batch_size_ = 0;
  CommitBatchWrites();
  RefreshStatistics();
}

void Connection::CommitBatchWrites() {
  const int64_t pending = batch_pending_;
  batch_pending_ = 0;
  // Pending writes outside a transaction were undone by the engine (a
  // failure that rolled the whole transaction back): they are not counted.
  if (!InTransaction()) return;
  Commit();
  batch_committed_ += pending;
}

void Connection::CountBatchWrite() {
  ++batch_pending_;
  const auto now = std::chrono::steady_clock::now();
  if (batch_pending_ < batch_size_ && now - batch_began_ < kBatchInterval) {
    return;
  }
  batch_began_ = now;
  CommitBatchWrites();
}

WriteTransaction::WriteTransaction(Connection& connection)
    : connection_(connection) {
  if (!connection_.InTransaction()) {
    // A batch's pending writes are in a transaction; without one they were
    // rolled back.
    connection_.batch_pending_ = 0;
    connection_.Begin();
    began_ = true;
  }
}

WriteTransaction::~WriteTransaction() {
  if (!done_ && began_ && !connection_.batch_open()) {
    connection_.RollbackQuietly();
  }
}

void WriteTransaction::Commit() {
  done_ = true;
  if (connection_.batch_open()) {
    connection_.CountBatchWrite();
  } else if (began_) {
    connection_.Commit();
  }
}

}  // namespace veltrane
