/*
 * Converts the ISBN codes of one column of a loaded grid into a new last column. The grid is
 * changed in place before anything is saved. It is then saved as a sheet of the source workbook,
 * to a new workbook, or to both.
 */
#include "ops/isbn_sheet_conversion.h"

#include "ops/input_checks.h"
#include "ops/isbn_range.h"
#include "ops/sheet_lists.h"
#include "sheet/workbook_io.h"

namespace veltrane {

std::variant<InputProblem, IsbnSheetConversionResult> RunIsbnSheetConversion(
    const IsbnSheetConversionOptions& options, Grid& list,
    OperationHost& host) {
  if (FirstRowEmpty(list)) {
    return InputProblem{"请指定带有ISBN列的EXCEL文件!", "source_file", false};
  }
  if (IsBlankName(options.output_file) && !options.into_source) {
    return InputProblem{"请指定转换后的结果\r\r是输出到文件，还是保存到原文件!",
                        "output_file", false};
  }
  if (auto problem = CheckRunFiles({{{options.source_file, "source_file"}},
                                    {{options.output_file, "output_file"}}})) {
    return *problem;
  }
  IsbnSheetConversionResult result;
  // Row 0 holds the headings, so rows - 1 data rows are converted. For example, a grid of 5
  // columns and 11 rows gets new column index 5 and a progress total of 10.
  host.SetProgressTotal(list.rows() - 1);
  result.new_column = list.columns();
  list.Resize(result.new_column + 1, list.rows());
  list.SetCell(result.new_column, 0, kConvertedIsbnHeading);
  // Each data row converts the whole cell text of the chosen column and writes the result into the
  // same row of the new column.
  for (int row = 1; row < list.rows(); ++row) {
    list.SetCell(result.new_column, row,
                 ConvertIsbnInRange(list.Cell(options.column, row),
                                    options.format, options.range,
                                    options.force));
    host.SetProgressPosition(++result.rows);
  }
  if (options.into_source) {
    const SheetWriteResult written =
        SaveGridToWorkbook(list, options.source_file, kConvertedSheet);
    // A copy of the original is reported only when the save kept one, and its path becomes the
    // completion detail.
    if (written.original_copy) {
      result.completion.detail = KeptOriginalsNote({*written.original_copy});
    }
  }
  if (!IsBlankName(options.output_file)) {
    SaveGridToWorkbook(list, options.output_file);
  }
  result.completion.text = "转换完成!";
  return result;
}

}  // namespace veltrane
