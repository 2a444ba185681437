// MARC to workbook: the cells of each field specification, the record
// limits of the two formats, unreadable records and the checks.
#include "ops/marc_to_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ops/sheet_test_support.h"
#include "support/test_support.h"
#include "util/encoding.h"

namespace veltrane {
namespace {

using testing::IsoRecord;
using testing::ReadSheetRows;
using testing::Rows;
using testing::TempDir;
using testing::WriteFile;

// Each Run writes `records` to in.iso in the test's own directory and converts it to `out`. The
// outcome is either an InputProblem or a MarcToSheetResult, and host_ receives whatever the
// operation reports.
class MarcToSheetTest : public ::testing::Test {
 protected:
  std::variant<InputProblem, MarcToSheetResult> Run(
      const std::string& records, std::vector<FieldColumn> fields,
      const std::string& out = "out.xlsx") {
    // A second Run in the same test overwrites in.iso, so the tests can reuse one input name.
    WriteFile(dir_.Path("in.iso"), records);
    return RunMarcToSheet({dir_.Path("in.iso"), dir_.Path(out), fields},
                          host_);
  }

  TempDir dir_;
  testing::RecordingHost host_;
};

TEST_F(MarcToSheetTest, FirstOccurrencesWholeFieldsAndHeadings) {
  // The title is stored as GBK bytes, and the sheet is expected to show it decoded back to the
  // same characters.
  const std::string title = Utf8ToGbk("书名");
  const std::string records =
      IsoRecord({{"010", "  $a7-5006-3772-1$d10"},
                 {"200", "1 $a" + title + "$aT2"},
                 {"200", "1 $aT3"}}) +
      "\r\n" + IsoRecord({{"001", "2"}});
  // "010a" takes the first $a of the first 010. "200" alone takes the whole first 200 without its
  // indicators, with each subfield mark shown as ■, giving "■a书名■aT2". The spec with an empty
  // field gives no column. The repeated "010a" gives a second column of its own.
  auto outcome = Run(records, {{"010a", "ISBN"},
                               {"200a", "书名"},
                               {"", "不输出"},
                               {"200", ""},
                               {"010a", "ISBN"}});
  ASSERT_TRUE(std::holds_alternative<MarcToSheetResult>(outcome));
  // The second record, after the CR LF, counts toward 共2条 even though it has none of the requested
  // fields.
  EXPECT_EQ(std::get<MarcToSheetResult>(outcome).completion.detail, "共2条");
  EXPECT_EQ(ReadSheetRows(dir_.Path("out.xlsx"), "Sheet1"),
            (Rows{{"ISBN", "书名", "", "ISBN"},
                  {"7-5006-3772-1", "书名", "■a书名■aT2", "7-5006-3772-1"}}));
}

// A file may mix GBK and UTF-8 records; each reads in its own encoding.
TEST_F(MarcToSheetTest, EachRecordDecodedInItsOwnEncoding) {
  // The first record is GBK and the second is raw UTF-8, and both must give the same cells.
  const std::string records =
      IsoRecord({{"200", "1 $a" + Utf8ToGbk("书名") + "$e" + Utf8ToGbk("卷")}}) +
      IsoRecord({{"200", "1 $a书名$e卷"}});
  auto outcome = Run(records, {{"200a", "题名"}, {"200", "字段"}});
  ASSERT_TRUE(std::holds_alternative<MarcToSheetResult>(outcome));
  EXPECT_EQ(ReadSheetRows(dir_.Path("out.xlsx"), "Sheet1"),
            (Rows{{"题名", "字段"},
                  {"书名", "■a书名■e卷"},
                  {"书名", "■a书名■e卷"}}));
}

TEST_F(MarcToSheetTest, UnreadableRecordKeepsAnEmptyRow) {
  std::string bad = IsoRecord({{"010", "  $aB"}});
  // Overwriting this byte makes the middle record unreadable.
  bad[13] = 'x';
  auto outcome =
      Run(IsoRecord({{"010", "  $aA"}}) + bad + IsoRecord({{"010", "  $aC"}}),
          {{"010a", "ISBN"}});
  // The unreadable record is counted as failed and keeps an empty row, so "C" stays in the row of
  // its own record.
  EXPECT_EQ(std::get<MarcToSheetResult>(outcome).failed, 1);
  EXPECT_EQ(ReadSheetRows(dir_.Path("out.xlsx"), "Sheet1"),
            (Rows{{"ISBN"}, {"A"}, {}, {"C"}}));
}

// 65000 records is the limit of an .xls sheet; an .xlsx takes more.
TEST_F(MarcToSheetTest, RecordLimitBelongsToTheFormat) {
  std::string records;
  const std::string record = IsoRecord({{"001", "1"}});
  // 65001 copies of a record are one more than the .xls limit.
  for (int i = 0; i < 65001; ++i) records += record;
  auto refused = Run(records, {{"001", "号"}}, "big.xls");
  ASSERT_TRUE(std::holds_alternative<InputProblem>(refused));
  EXPECT_TRUE(std::get<InputProblem>(refused).message.starts_with(
      "MARC文件记录大多，受EXCEL表格行数限制，本功能的处理极限是65000条记录"));
  // The refusal comes before anything is written, so no big.xls exists.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("big.xls")));
  auto done = Run(records, {{"001", "号"}}, "big.xlsx");
  // The same input goes through when the output is an .xlsx.
  EXPECT_EQ(std::get<MarcToSheetResult>(done).records, 65001);
}

// Each check is reached only after the earlier ones pass: missing input file, blank output name,
// empty input, and then no usable field spec.
TEST_F(MarcToSheetTest, ChecksInThePagesOrder) {
  const std::string record = IsoRecord({{"001", "1"}});
  EXPECT_EQ(std::get<InputProblem>(RunMarcToSheet(
                {dir_.Path("none.iso"), "out.xls", {{"001", ""}}}, host_))
                .message,
            "请指定原始MARC文件。");
  WriteFile(dir_.Path("in.iso"), record);
  EXPECT_EQ(std::get<InputProblem>(RunMarcToSheet(
                {dir_.Path("in.iso"), " ", {{"001", ""}}}, host_))
                .message,
            "请指定要输出的文件名及路径！");
  // Run writes an empty in.iso, so the file exists but holds nothing.
  EXPECT_EQ(std::get<InputProblem>(Run("", {{"001", ""}})).message,
            "原始MARC文件为空！");
  // The only spec has an empty field, so it counts as no field at all.
  EXPECT_EQ(std::get<InputProblem>(Run(record, {{"", "书名"}})).message,
            "请设置要输出的MARC字段，和对应在EXCEL表格中的表头名称！");
}

}  // namespace
}  // namespace veltrane
