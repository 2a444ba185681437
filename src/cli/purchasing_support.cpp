/*
 * Implements the command-line helpers that the purchasing commands share: finding and opening the
 * database, checking how many positional arguments were given, printing a table cursor as TSV, and
 * the set/shift and clear maintenance steps. Problems are reported by throwing UsageError or
 * InputProblemError, or a reworded DatabasePasswordNeeded. The only thing printed here besides the
 * TSV is a clear's message or its unanswered question.
 */
#include "cli/purchasing_support.h"

#include <stdexcept>

#include "cli/outcome.h"
#include "cli/std_streams.h"
#include "db/database_error.h"
#include "db/database_name.h"
#include "ops/purchase_data.h"
#include "util/encoding.h"
#include "util/text.h"

namespace veltrane::cli {

std::unique_ptr<TMainData> OpenDatabase(const ParsedArgs& args) {
  // --db wins over VELTRANE_DB, which wins over veldata.db in the current directory.
  const std::string path = args.Value("--db").value_or(DefaultDatabase());
  // Checked here so that a bad name ends as InputProblemError rather than the DatabaseError that
  // TMainData::Open would throw for the same text.
  if (std::optional<std::string> problem = DatabaseNameProblem(path)) {
    throw InputProblemError(*problem);
  }
  try {
    return TMainData::Open(path);
  } catch (const DatabasePasswordNeeded& needed) {
    // A script cannot be asked: libpq's own ways are named.
    throw DatabasePasswordNeeded(
        std::string(needed.what()) +
        "（密码可写在 ~/.pgpass 中，或放在环境变量 PGPASSWORD 中）");
  }
}

std::string OptionalArgument(const ParsedArgs& args) {
  if (args.positional.size() > 1) throw UsageError("参数太多");
  // With exactly one positional argument this returns it; with none it returns "".
  return args.positional.empty() ? "" : args.positional[0];
}

void RequireArguments(const ParsedArgs& args, size_t count) {
  if (args.positional.size() != count) {
    throw UsageError("需要 " + std::to_string(count) + " 个参数");
  }
}

void PrintTableTsv(TableCursor& table, std::span<const GridColumn> columns) {
  auto print_line =
      [&](const std::function<std::string(const GridColumn&)>& field) {
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) {
          if (i > 0) line += '\t';
          line += field(columns[i]);
        }
        PrintLine(line);
      };
  print_line([](const GridColumn& column) { return column.heading; });
  // The cursor is reopened after the headings so that the rows reflect the table as it is now, not
  // the snapshot taken at Open.
  table.Reopen();
  for (; !table.Eof(); table.Next()) {
    print_line([&](const GridColumn& column) {
      // Control characters are escaped after decoding, so a TAB or newline stored in a field
      // cannot shift the columns or split a row.
      return EscapeControls(DecodeForDisplay(table.Text(column.column)));
    });
  }
  // Rewinds the cursor, so a later user of the same cursor starts at the first row instead of at
  // Eof.
  table.First();
}

int ChangeEveryCopies(const ParsedArgs& args, TMainData& data,
                      TableCursor& table, bool shift) {
  RequireArguments(args, 1);
  // A value that is not a whole number, such as "3x", yields nullopt and becomes a UsageError
  // naming it.
  std::optional<int64_t> number = ParseInteger(args.positional[0]);
  if (!number) throw UsageError("N 需要一个整数：" + args.positional[0]);
  try {
    ChangeAllCopies(data, table, shift, *number);
  } catch (const std::out_of_range& error) {
    throw InputProblemError(error.what());
  }
  return kExitDone;
}

int ClearTable(const ParsedArgs& args, TMainData& data, bool buyer) {
  bool unanswered = false;
  std::optional<std::string> message =
      ClearAfterQuestion(data, buyer, [&](const std::string& question) {
        // With --yes every question is answered yes; without it the question is reported and
        // remembered, so the run ends with kExitInputProblem.
        if (args.Has("--yes")) return true;
        ReportUnansweredQuestion(question);
        unanswered = true;
        return false;
      });
  if (unanswered) return kExitInputProblem;
  // The message, when one is returned, is printed only without --quiet.
  if (message && !args.quiet) PrintLine(*message);
  return kExitDone;
}

}  // namespace veltrane::cli
