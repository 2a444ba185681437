/*
 * Writes every record of a MARC file, converted to the chosen target encoding, as one line each of
 * the output file, after checking the input and output names. Failed records go to the tally,
 * which decides whether the scan goes on.
 */
#include "ops/convert_marc.h"

#include "marc/record_encoding.h"
#include "ops/input_checks.h"
#include "util/output_file.h"

namespace veltrane {

std::variant<InputProblem, ConvertMarcResult> RunConvertMarc(
    const ConvertMarcOptions& options, OperationHost& host) {
  if (!IsExistingFile(options.marc_file)) {
    return InputProblem{"请指定MARC文件。", "marc_file", true};
  }
  if (IsBlankName(options.output_file)) {
    return InputProblem{"请指定输出文件。", "output_file", false};
  }
  if (auto problem = CheckRunFiles({{{options.marc_file, "marc_file"}},
                                    {{options.output_file, "output_file"}}})) {
    return *problem;
  }

  ConvertMarcResult result;
  // Counted up front for the progress total; written can be lower when records fail or the run is
  // cancelled.
  result.records = CountMarcRecords(options.marc_file);
  host.SetProgressTotal(result.records);
  OutputFile out(options.output_file);
  FailureTally tally(host);
  const int64_t read = ScanMarcFile(
      options.marc_file,
      [&](int64_t rec_no, std::string_view text, bool&) {
        host.SetProgressPosition(rec_no);
        out.WriteLine(TranscodeRecord(text, options.target));
        ++result.written;
      },
      tally);
  // Commit runs whenever the scan returns, cancelled or not, so the lines written so far stay in
  // the output.
  out.Commit();
  result.failed = tally.failed();
  result.cancelled = tally.cancelled();
  // A cancelled run shows both read and written counts, since they can differ, e.g. 读入5条，写入4条 plus
  // any failures.
  result.completion =
      result.cancelled
          ? CancelledCompletion(RunCountsDetail(
                {{"读入", read}, {"写入", result.written}}, result.failed))
          : Completion{"MARC文件编码转换完成。",
                       RecordCountDetail(result.written)};
  return result;
}

}  // namespace veltrane
