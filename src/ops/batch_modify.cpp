/*
 * Turns a rule table into field edits and runs them over a MARC file. The rows are filtered once
 * into ActiveRule entries that point back at their BatchRule rows, so the rule vector must outlive
 * them. Apply then runs the entries in table order on each record. RunBatchModify checks its
 * inputs, counts the records for progress, scans the file, applies the rules, optionally
 * regenerates 905 and writes each rebuilt record to an OutputFile that is committed after the
 * scan.
 */
#include "ops/batch_modify.h"

#include "marc/match.h"
#include "marc/record.h"
#include "ops/input_checks.h"
#include "sheet/grid.h"
#include "util/encoding.h"
#include "util/output_file.h"

namespace veltrane {
namespace {

// The operation names as the table holds them.
struct OperationNames {
  std::string add = Utf8ToGbk(kBatchOperations[0]);
  std::string modify = Utf8ToGbk(kBatchOperations[1]);
  std::string remove = Utf8ToGbk(kBatchOperations[2]);
  std::string change_tag = Utf8ToGbk(kBatchOperations[3]);
};

// Built on first use and then kept; the GBK forms let row texts be compared directly with the
// names.
const OperationNames& Names() {
  static const OperationNames names;
  return names;
}

enum class RuleKind { kAdd, kModify, kRemove, kChangeTag };

// A row that acts, its texts checked once for the whole run.
struct ActiveRule {
  RuleKind kind;
  const BatchRule* row;
  std::string indicator;  // the first two characters count
};

// The rows that act on a record, in table order: incomplete rows, rows with
// an invalid field and rows of another operation are left out.
std::vector<ActiveRule> ActiveRules(const std::vector<BatchRule>& rules) {
  const OperationNames& names = Names();
  std::vector<ActiveRule> active;
  for (const BatchRule& rule : rules) {
    const std::string& f = rule.field;
    const std::string& o = rule.operation;
    // Only the first two characters are kept, so "12x" becomes "12"; shorter texts are left as
    // they are.
    const std::string indicator = rule.indicator.substr(0, 2);
    const std::string& c = rule.content;
    // Each operation has its own completeness rule: add needs content, modify needs an indicator
    // or content, remove needs only the field, and change-tag needs a three-character field and
    // content, so a subfield spec such as "210c" is never used to change a tag.
    if (f.empty() || o.empty() || !IsValidFieldSpec(f)) continue;
    if (o == names.add && !c.empty()) {
      active.push_back({RuleKind::kAdd, &rule, indicator});
    } else if (o == names.modify && !(indicator.empty() && c.empty())) {
      active.push_back({RuleKind::kModify, &rule, indicator});
    } else if (o == names.remove) {
      active.push_back({RuleKind::kRemove, &rule, indicator});
    } else if (o == names.change_tag && f.size() == 3 && c.size() == 3) {
      active.push_back({RuleKind::kChangeTag, &rule, indicator});
    }
  }
  return active;
}

void Apply(const std::vector<ActiveRule>& rules, bool add_when_missing,
           TMarcRecord& record) {
  // Each rule sees the record as the earlier rules left it, so a change-tag row decides which tag
  // the rows after it find.
  for (const ActiveRule& rule : rules) {
    const std::string& f = rule.row->field;
    const std::string& c = rule.row->content;
    switch (rule.kind) {
      case RuleKind::kAdd:
        record.AddValue(f, rule.indicator, c);
        break;
      case RuleKind::kModify:
        record.ModifyValue(f, rule.indicator, c, add_when_missing);
        break;
      case RuleKind::kRemove:
        record.DeleteValue(f);
        break;
      case RuleKind::kChangeTag:
        record.ChangeTag(f, c);
        break;
    }
  }
}

}  // namespace

std::vector<BatchRule> BatchRulesFromGrid(const Grid& grid) {
  std::vector<BatchRule> rules;
  // Row 0 is the heading. Blank rows are kept here and dropped later by ActiveRules.
  for (int row = 1; row < grid.rows(); ++row) {
    rules.push_back({grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row),
                     grid.Cell(3, row)});
  }
  return rules;
}

void ApplyBatchRules(const std::vector<BatchRule>& rules, bool add_when_missing,
                     TMarcRecord& record) {
  Apply(ActiveRules(rules), add_when_missing, record);
}

std::variant<InputProblem, BatchModifyResult> RunBatchModify(
    const BatchModifyOptions& options, OperationHost& host) {
  if (!IsExistingFile(options.marc_file)) {
    return InputProblem{"请指定原始MARC文件。", "marc_file", true};
  }
  if (IsBlankName(options.output_file)) {
    return InputProblem{"请指定要输出的文件名及路径！", "output_file"};
  }
  if (options.renumber && options.start_number.empty()) {
    return InputProblem{"请输入起始登录号！", "start_number"};
  }
  if (auto problem = CheckRunFiles({{{options.marc_file, "marc_file"}},
                                    {{options.output_file, "output_file"}}})) {
    return *problem;
  }

  BatchModifyResult result;
  // Counting first gives the progress total and the "共N条" figure of the completion.
  result.records = CountMarcRecords(options.marc_file);
  host.SetProgressTotal(result.records);
  OutputFile out(options.output_file);
  result.counter = options.start_number;
  bool first_range = true;
  const std::vector<ActiveRule> rules = ActiveRules(options.rules);
  FailureTally failures(host);
  const int64_t read = ScanMarcFile(
      options.marc_file,
      [&](int64_t rec_no, std::string_view text, bool&) {
        TMarcRecord record = TMarcRecord::Create(text);
        Apply(rules, options.add_when_missing, record);
        if (options.renumber) {
          // first_range is true only for the first record handed over and false for every record
          // after it.
          record.Regenerate905(result.counter, first_range);
          first_range = false;
          if (options.counter_changed) options.counter_changed(result.counter);
        }
        // When Create, Apply or GetIsoText throws for a record, execution never reaches this line,
        // so that record counts in read but not in written.
        out.WriteLine(record.GetIsoText());
        ++result.written;
        host.SetProgressPosition(rec_no);
      },
      failures);
  // Reached only when ScanMarcFile returns, either after the last record or after the listener
  // ended the scan.
  out.Commit();
  result.failed = failures.failed();
  result.cancelled = failures.cancelled();
  result.completion =
      result.cancelled
          ? CancelledCompletion(RunCountsDetail(
                {{"读入", read}, {"写入", result.written}}, result.failed))
          : Completion{"MARC文件批量修改完成!",
                       RecordCountDetail(result.records)};
  return result;
}

}  // namespace veltrane
