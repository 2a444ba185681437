/*
 * Writes the 010 $a of each record of a MARC file into an ISBN list file. RunIsbnOut checks the
 * inputs and opens an OutputFile. WriteRecordIsbns then runs one scan that writes a line for each
 * record handed over, and the file is committed only after that scan returns. A counting scan runs
 * first and sets the progress total, so progress runs from 0 up to the record count.
 */
#include "ops/isbn_out.h"

#include "marc/record.h"
#include "ops/input_checks.h"
#include "util/output_file.h"
#include "util/text.h"

namespace veltrane {

RecordIsbns WriteRecordIsbns(const std::string& marc_file, bool strip_hyphens,
                             OutputFile& out, OperationHost& host) {
  RecordIsbns written;
  // This is a separate counting pass, so records can be larger than read when the writing scan is
  // cancelled.
  written.records = CountMarcRecords(marc_file);
  host.SetProgressTotal(written.records);
  FailureTally tally(host);
  written.read = ScanMarcFile(
      marc_file,
      [&](int64_t rec_no, std::string_view text, bool&) {
        std::string isbn = TMarcRecord::Create(text).GetValue("010a");
        // A record without a 010 $a still writes a line, an empty one, and it counts in lines.
        out.WriteLine(strip_hyphens ? RemoveByte(isbn, '-') : isbn);
        ++written.lines;
        host.SetProgressPosition(rec_no);
      },
      tally);
  written.failed = tally.failed();
  written.cancelled = tally.cancelled();
  return written;
}

std::string RecordIsbns::CountsDetail() const {
  return RunCountsDetail({{"读入", read}, {"写入", lines}}, failed);
}

std::variant<InputProblem, IsbnOutResult> RunIsbnOut(
    const IsbnOutOptions& options, OperationHost& host) {
  if (!IsExistingFile(options.marc_file)) {
    return InputProblem{"请指定MARC文件。", "marc_file", true};
  }
  if (IsBlankName(options.isbn_file)) {
    return InputProblem{"请指定ISBN文件", "isbn_file", false};
  }
  if (auto problem = CheckRunFiles({{{options.marc_file, "marc_file"}},
                                    {{options.isbn_file, "isbn_file"}}})) {
    return *problem;
  }

  OutputFile out(options.isbn_file);
  RecordIsbns written =
      WriteRecordIsbns(options.marc_file, options.strip_hyphens, out, host);
  out.Commit();

  IsbnOutResult result;
  result.records = written.records;
  result.read = written.read;
  result.lines = written.lines;
  result.failed = written.failed;
  result.cancelled = written.cancelled;
  // Only a cancelled run reports the read and written counts. A finished run reports just the
  // record total.
  result.completion =
      written.cancelled
          ? CancelledCompletion(written.CountsDetail())
          : Completion{"ISBN输出完成。", RecordCountDetail(result.records)};
  return result;
}

}  // namespace veltrane
