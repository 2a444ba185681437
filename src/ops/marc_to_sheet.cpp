/*
 * Converts a MARC file into a new workbook. All inputs are checked and the records counted before
 * anything is created. The scan then fills one row per record under a heading row, and the
 * workbook is written once at the end. FieldCellText builds each cell, so decoding and delimiter
 * display are decided per record.
 */
#include "ops/marc_to_sheet.h"

#include "marc/record.h"
#include "ops/input_checks.h"
#include "sheet/workbook_io.h"
#include "util/encoding.h"
#include "util/text.h"

namespace veltrane {
namespace {

// The .xls message also names the .xlsx limit, so a user with, say, 70000 records learns that
// naming the output .xlsx is enough.
std::string TooManyRecordsMessage(WorkbookFormat format) {
  if (format == WorkbookFormat::kXls) {
    return "MARC文件记录大多，受EXCEL表格行数限制，本功能的处理极限是65000条"
           "记录，请用分割软件将MARC分解为若干文件后再试！"
           "（输出为.xlsx文件时极限是1048575条记录）";
  }
  return "MARC文件记录大多，受EXCEL表格行数限制，.xlsx文件的处理极限是"
         "1048575条记录，请用分割软件将MARC分解为若干文件后再试！";
}

// The value of `spec` as a cell shows it: decoded in the record's encoding,
// delimiters as "■".
std::string FieldCellText(const TMarcRecord& record, std::string_view spec,
                          TextEncoding encoding) {
  return ReplaceAll(DecodeForDisplay(record.GetValue(spec), encoding),
                    std::string_view("\x1F", 1), "■");
}

}  // namespace

std::variant<InputProblem, MarcToSheetResult> RunMarcToSheet(
    const MarcToSheetOptions& options, OperationHost& host) {
  if (!IsExistingFile(options.marc_file)) {
    return InputProblem{"请指定原始MARC文件。", "marc_file", true};
  }
  if (IsBlankName(options.sheet_file)) {
    return InputProblem{"请指定要输出的文件名及路径！", "sheet_file", false};
  }
  const int64_t count = CountMarcRecords(options.marc_file);
  if (count == 0) return InputProblem{"原始MARC文件为空！", "marc_file", false};
  const WorkbookFormat format = FormatForName(options.sheet_file);
  if (count > MaxRecords(format)) {
    return InputProblem{TooManyRecordsMessage(format), "marc_file", false};
  }
  // These are pointers into options.fields, which outlives the run. Rows with an empty spec are
  // skipped, so rows "200a", "", "010a" become columns 0 and 1.
  std::vector<const FieldColumn*> columns;
  for (const FieldColumn& field : options.fields) {
    if (!field.spec.empty()) columns.push_back(&field);
  }
  if (columns.empty()) {
    return InputProblem{
        "请设置要输出的MARC字段，和对应在EXCEL表格中的表头名称！", "fields",
        false};
  }
  if (auto problem = CheckRunFiles({{{options.marc_file, "marc_file"}},
                                    {{options.sheet_file, "sheet_file"}}})) {
    return *problem;
  }

  host.SetProgressTotal(count);
  Workbook workbook;
  Sheet& sheet = workbook.sheets.emplace_back("Sheet1");
  for (uint32_t k = 0; k < columns.size(); ++k) {
    sheet.SetCell(0, k, columns[k]->heading);
  }
  FailureTally failures(host);
  MarcToSheetResult result;
  result.records = ScanMarcFile(
      options.marc_file,
      [&](int64_t rec_no, std::string_view text, bool&) {
        host.SetProgressPosition(rec_no);
        const TMarcRecord record = TMarcRecord::Create(text);
        // The encoding is detected per record, so a file that mixes encodings still decodes each
        // record in its own.
        const TextEncoding encoding = DetectEncoding(text);
        for (uint32_t k = 0; k < columns.size(); ++k) {
          // The row is the scan's record number, so a record the scan reports as failed leaves its
          // row empty instead of shifting later rows up.
          sheet.SetCell(static_cast<uint32_t>(rec_no), k,
                        FieldCellText(record, columns[k]->spec, encoding));
        }
        ++result.written;
      },
      failures);
  result.failed = failures.failed();
  result.cancelled = failures.cancelled();
  // The workbook is written even when a failure cancelled the run, so the rows filled so far are
  // kept.
  WriteWorkbook(workbook, options.sheet_file);
  result.completion =
      result.cancelled
          ? CancelledCompletion(RunCountsDetail(
                {{"读入", result.records}, {"写入", result.written}},
                result.failed))
          : Completion{"MARC转EXCEL完成!", RecordCountDetail(result.records)};
  return result;
}

}  // namespace veltrane
