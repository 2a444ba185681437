/*
 * Exports the purchase table to a workbook. The kPurchaseGrid headings form row 0, and each
 * purchase row follows, its cells read in grid order and converted from GBK to UTF-8. The workbook
 * is built in memory and written once, only when the table has rows.
 */
#include "ops/purchase_sheet_export.h"

#include "db/main_data.h"
#include "ops/input_checks.h"
#include "ops/purchase_data.h"
#include "sheet/workbook_io.h"
#include "util/encoding.h"

namespace veltrane {

std::variant<InputProblem, PurchaseSheetExportResult> RunPurchaseSheetExport(
    const PurchaseSheetExportOptions& options, TMainData& data,
    OperationHost& host) {
  if (IsBlankName(options.sheet_file)) {
    return InputProblem{"请指定要输出的文件名及路径！", "sheet_file", false};
  }
  if (auto problem = CheckRunFiles({{}, {{options.sheet_file, "sheet_file"}}})) {
    return *problem;
  }
  TableCursor& locale = data.LocaleTable();
  locale.Reopen();
  PurchaseSheetExportResult result;
  if (locale.RecordCount() > 0) {
    host.SetProgressTotal(locale.RecordCount());
    Workbook workbook;
    Sheet& sheet = workbook.sheets.emplace_back("Sheet1");
    uint32_t column = 0;
    for (const GridColumn& heading : kPurchaseGrid) {
      sheet.SetCell(0, column++, heading.heading);
    }
    for (; !locale.Eof(); locale.Next()) {
      // Data rows start at 1, below the headings, and the same running count drives progress.
      const auto row = static_cast<uint32_t>(++result.rows);
      column = 0;
      for (const GridColumn& field : kPurchaseGrid) {
        sheet.SetCell(row, column++, GbkToUtf8(locale.Text(field.column)));
      }
      host.SetProgressPosition(result.rows);
    }
    // Puts the cursor back on its first row after the walk to the end.
    locale.First();
    WriteWorkbook(workbook, options.sheet_file);
  }
  result.completion = {"导出完成!", ""};
  return result;
}

}  // namespace veltrane
