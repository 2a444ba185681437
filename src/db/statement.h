// Statement: one prepared statement of a purchasing database engine.
//
// Statements are written with numbered parameters "?1", "?2", ... counted
// from 1; result columns count from 0. Texts are bound as bytes (GBK) and
// stored exactly as given; `isbn = ?1` compares bytes. After a use the
// statement must be reset (ResetOnExit does it), which also ends its read.
#ifndef VELTRANE_DB_STATEMENT_H_
#define VELTRANE_DB_STATEMENT_H_

#include <cstdint>
#include <string_view>

namespace veltrane {

class Statement {
 public:
  virtual ~Statement() = default;

  virtual void BindBytes(int index, std::string_view bytes) = 0;
  virtual void BindInteger(int index, int64_t value) = 0;
  virtual void BindNull(int index) = 0;

  // Runs to the next result row: true when a row is ready, false when the
  // statement is done. Throws DatabaseError naming the database.
  virtual bool Step() = 0;
  // Runs a statement whose result rows, if any, are not wanted; returns the
  // number of rows an INSERT, UPDATE or DELETE changed.
  virtual int64_t Run() = 0;
  // Runs a write whose answer is not needed at once (the rows of an import,
  // inside a transaction). An engine may send it on without waiting: its
  // failure then shows as the DatabaseError of the connection's next
  // statement or of the commit.
  virtual void Send() { Run(); }
  // Makes the statement ready for the next use and clears its bindings.
  virtual void Reset() noexcept = 0;

  // Result columns of the current row. Bytes() is valid until the next
  // Step() or Reset().
  virtual bool IsNull(int column) const = 0;
  virtual bool IsInteger(int column) const = 0;
  virtual int64_t Integer(int column) const = 0;
  virtual std::string_view Bytes(int column) const = 0;
};

// Resets a statement when the scope ends, however it ends.
class ResetOnExit {
 public:
  explicit ResetOnExit(Statement& statement) : statement_(statement) {}
  ~ResetOnExit() { statement_.Reset(); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  Statement& statement_;
};

}  // namespace veltrane

#endif  // VELTRANE_DB_STATEMENT_H_
