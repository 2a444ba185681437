/*
 * Gives a BuyerIndex its buyer records from one of two sources, a MARC file or the buyer table of
 * the main data, and reads a record's text back by its index position. AddTo hands every record to
 * the index in order, so a record's position is the order in which it was added. Read then finds
 * that record again: the file source by the byte offset it kept, the table source by moving the
 * table cursor. AddTo has to run before any Read.
 */
#include "ops/buyer_records.h"

#include <vector>

#include "db/main_data.h"
#include "marc/error_log.h"
#include "marc/record.h"
#include "marc/record_reader.h"
#include "marc/scanner.h"

namespace veltrane {
namespace {

class FileRecords : public BuyerRecords {
 public:
  explicit FileRecords(const std::string& path) : path_(path), reader_(path) {}

  bool AddTo(BuyerIndex& index, FailureTally& failures,
             OperationHost& host) override {
    host.SetProgressTotal(CountMarcRecords(path_));
    ScanMarcFileAt(
        path_,
        [&](int64_t rec_no, std::string_view text, int64_t offset, bool&) {
          // The offset is stored before index.Add because Add counts the record before it can
          // throw, so offsets_ stays aligned with index positions even for a record without a base
          // address.
          offsets_.push_back(offset);
          host.SetProgressPosition(rec_no);
          index.Add(text);
        },
        failures);
    return !failures.cancelled();
  }

  std::string Read(uint32_t position) override {
    return reader_.ReadAt(offsets_[position]);
  }

 private:
  const std::string path_;
  RecordReader reader_;
  std::vector<int64_t> offsets_;
};

class TableRecords : public BuyerRecords {
 public:
  explicit TableRecords(TMainData& data)
      : path_(data.path()), table_(data.BuyerTable()) {}

  bool AddTo(BuyerIndex& index, FailureTally& failures,
             OperationHost& host) override {
    table_.Reopen();
    host.SetProgressTotal(table_.RecordCount());
    for (; !table_.Eof(); table_.Next()) {
      std::string text = table_.Text("marcdata");
      host.SetProgressPosition(table_.Position() + 1);
      StopIfRequested(host);
      // A record without a base address is still in the index for identical texts; it is logged
      // with its recno and the loop goes on to the next row unless the tally says stop.
      try {
        index.Add(text);
      } catch (const MarcFormatError& error) {
        int64_t recno = table_.Integer("recno");
        AppendErrorLogEntry(path_, recno, text);
        if (!failures.ContinueAfterFailure(
                RecordFailure{path_, recno, text, error.what()})) {
          // False tells the caller the user chose to stop at this failed record.
          return false;
        }
      }
    }
    return true;
  }

  std::string Read(uint32_t position) override {
    // Positions follow row order from the first row after Reopen, so a position is used directly
    // as the row; this moves the cursor that AddTo walked.
    table_.MoveTo(position);
    return table_.Text("marcdata");
  }

 private:
  const std::string path_;
  TableCursor& table_;
};

}  // namespace

std::unique_ptr<BuyerRecords> BuyerFileRecords(const std::string& path) {
  return std::make_unique<FileRecords>(path);
}

std::unique_ptr<BuyerRecords> BuyerTableRecords(TMainData& data) {
  return std::make_unique<TableRecords>(data);
}

}  // namespace veltrane
