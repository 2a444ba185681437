/*
 * Tests the operations on the purchase table (reached through LocaleTable) and the buyer table:
 * export of purchase codes to a text file in three line forms, the EditNumber parser, bulk setting
 * and shifting of copy counts, deletion of zero-quantity rows and of the current row, and clearing
 * both tables with or without a question first. Each test opens a fresh database in its own
 * temporary directory. Buy adds purchases through TMainData and then reopens the purchase cursor
 * so it sees them. Rows reads a cursor back from its first row and returns it to where it stood.
 */
#include "ops/purchase_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/main_data.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::ReadFile;
using testing::RecordingHost;
using testing::TempDir;

class PurchaseDataTest : public ::testing::Test {
 protected:
  void SetUp() override { data_ = TMainData::Open(dir_.Path("veldata.db")); }

  // Purchases of these quantities, codes "A", "B", ... in this order.
  void Buy(const std::vector<int>& quantities) {
    // The codes are the letters A, B, C and so on, made by incrementing the first character.
    std::string code = "A";
    for (int quantity : quantities) {
      data_->AddPurchase(code, quantity);
      ++code[0];
    }
    // Rows added through AddPurchase become visible to the cursor only after a Reopen.
    data_->LocaleTable().Reopen();
  }

  // The rows of `table` as "isbn:rsnumber", seen afresh; the cursor is left
  // where it was.
  std::vector<std::string> Rows(TableCursor& table) {
    int64_t position = table.Position();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      rows.push_back(table.Text("isbn") + ":" + table.Text("rsnumber"));
    }
    // Restoring the position lets tests check where an operation left the cursor after they call
    // Rows.
    table.MoveTo(position);
    return rows;
  }

  TempDir dir_;
  std::unique_ptr<TMainData> data_;
  RecordingHost host_;
};

TEST_F(PurchaseDataTest, ExportWritesOneLineFormPerRow) {
  data_->AddPurchase("7-5006-3772-1", 2);
  data_->AddPurchase("7500-6375", 1);
  const std::vector<std::pair<PurchaseLine, std::string>> cases = {
      {PurchaseLine::kCodeOnly, "7-5006-3772-1\r\n7500-6375\r\n"},
      {PurchaseLine::kCodeSpaceCopies, "7-5006-3772-1 2\r\n7500-6375 1\r\n"},
      {PurchaseLine::kCodeTwoSpacesCopies,
       "7-5006-3772-1  2\r\n7500-6375  1\r\n"},
  };
  for (const auto& [line, bytes] : cases) {
    auto outcome =
        RunPurchaseExport({dir_.Path("out.txt"), line}, *data_, host_);
    ASSERT_TRUE(std::holds_alternative<PurchaseExportResult>(outcome));
    const PurchaseExportResult& result =
        std::get<PurchaseExportResult>(outcome);
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(CompletionLine(result.completion), "导出完成!");
    EXPECT_EQ(ReadFile(dir_.Path("out.txt")), bytes);
    // Progress runs over the two rows on every pass, and each pass overwrites out.txt.
    EXPECT_EQ(host_.total_, 2);
    EXPECT_EQ(host_.position_, 2);
  }
}

TEST_F(PurchaseDataTest, ExportOfEmptyTableCompletesWithoutFile) {
  // A blank name is refused before the empty table is looked at.
  auto blank = RunPurchaseExport({" ", PurchaseLine::kCodeOnly}, *data_, host_);
  ASSERT_TRUE(std::holds_alternative<InputProblem>(blank));
  EXPECT_EQ(std::get<InputProblem>(blank).message,
            "请指定你要输出的ISBN文件的文件名和路径！");

  auto outcome = RunPurchaseExport(
      {dir_.Path("out.txt"), PurchaseLine::kCodeOnly}, *data_, host_);
  ASSERT_TRUE(std::holds_alternative<PurchaseExportResult>(outcome));
  EXPECT_EQ(std::get<PurchaseExportResult>(outcome).lines, 0);
  EXPECT_EQ(std::get<PurchaseExportResult>(outcome).completion.text,
            "导出完成!");
  // An empty table still reports completion, with 0 lines and no file created.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("out.txt")));
}

// Only a complete whole number counts: "12" gives 12 and "-3" gives -3. An empty string, a lone
// "-", trailing GBK bytes and a trailing space each give 0.
TEST_F(PurchaseDataTest, EditNumberIsAWholeNumberOrZero) {
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"12", 12}, {"-3", -3}, {"", 0}, {"-", 0}, {"2\xB1\xBE", 0}, {"2 ", 0},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(EditNumber(text), number) << text;
  }
}

TEST_F(PurchaseDataTest, SetShiftAndDeleteZeroQuantities) {
  Buy({5, 0, 1});
  TableCursor& locale = data_->LocaleTable();
  locale.MoveTo(2);
  SetAllCopies(locale, 2);
  // SetAllCopies leaves the cursor on the first row even though it started at row 2.
  EXPECT_EQ(locale.Position(), 0);
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"A:2", "B:2", "C:2"}));
  // Every row was 2, so a shift of -3 gives -1 in each.
  ShiftAllCopies(locale, -3);
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"A:-1", "B:-1", "C:-1"}));
  // A count of -1 is not zero, so no row is deleted.
  EXPECT_EQ(DeleteZeroQuantityRows(locale), 0);
  // EditNumber("") is 0, so this shift changes nothing, while the Set below makes every count 0.
  ShiftAllCopies(locale, EditNumber(""));
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"A:-1", "B:-1", "C:-1"}));
  SetAllCopies(locale, EditNumber(""));
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"A:0", "B:0", "C:0"}));

  // Written to the file, not only to the cursor.
  data_->LocaleTable().Reopen();
  EXPECT_EQ(data_->PurchasedCopies("C"), 0);

  // The buyer table takes the same shift: 3 held copies plus 2 gives 5.
  data_->AppendBuyerRow("T", "X", 3, "");
  data_->BuyerTable().Reopen();
  ShiftAllCopies(data_->BuyerTable(), 2);
  EXPECT_EQ(data_->HeldCopies("X"), 5);
}

TEST_F(PurchaseDataTest, CountsOutsideThe32BitRangeChangeNothing) {
  Buy({5, -2});
  TableCursor& locale = data_->LocaleTable();
  // The range is checked before any row changes. 1<<32 is 4294967296, above the 32-bit range. 5 +
  // 2147483643 = 2147483648 is one above INT_MAX. -2 - 2147483647 = -2147483649 is one below
  // INT_MIN.
  EXPECT_THROW(SetAllCopies(locale, int64_t{1} << 32), std::out_of_range);
  EXPECT_THROW(ShiftAllCopies(locale, 2147483643), std::out_of_range);
  EXPECT_THROW(ShiftAllCopies(locale, -2147483647), std::out_of_range);
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"A:5", "B:-2"}));
  // 5 + 2147483642 reaches exactly 2147483647, and -2 + 2147483642 gives 2147483640.
  ShiftAllCopies(locale, 2147483642);
  EXPECT_EQ(Rows(locale),
            (std::vector<std::string>{"A:2147483647", "B:2147483640"}));
}

TEST_F(PurchaseDataTest, DeleteZeroKeepsOtherQuantities) {
  // The rows are A:0, B:0, C:1, D:0, E:-2 and F:0. One zero row is then made null, so the rows
  // deleted are A, B, D and F, which is 4.
  Buy({0, 0, 1, 0, -2});
  data_->AddPurchase("F", 0);
  TableCursor& locale = data_->LocaleTable();
  locale.Reopen();
  locale.Edit();
  locale.SetNull("rsnumber");  // an empty value counts as 0
  locale.Post();
  locale.MoveTo(4);
  EXPECT_EQ(DeleteZeroQuantityRows(locale), 4);
  // After deleting, the cursor is back on the first row, not on row 4 where it started.
  EXPECT_EQ(locale.Position(), 0);
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"C:1", "E:-2"}));
}

// On empty tables every operation does nothing. DeleteCurrentRow reports false, and the clears
// give no message.
TEST_F(PurchaseDataTest, EmptyTablesAreLeftAlone) {
  TableCursor& locale = data_->LocaleTable();
  SetAllCopies(locale, 2);
  ShiftAllCopies(locale, 2);
  EXPECT_EQ(DeleteZeroQuantityRows(locale), 0);
  EXPECT_FALSE(DeleteCurrentRow(locale));
  EXPECT_EQ(ClearBuyerData(*data_), std::nullopt);
  EXPECT_EQ(ClearPurchaseData(*data_), std::nullopt);
}

TEST_F(PurchaseDataTest, DeleteCurrentRow) {
  Buy({1, 2, 3});
  TableCursor& locale = data_->LocaleTable();
  locale.MoveTo(1);
  // Deleting B, the row at position 1, leaves the cursor on the following row, C.
  EXPECT_TRUE(DeleteCurrentRow(locale));
  EXPECT_EQ(Rows(locale), (std::vector<std::string>{"A:1", "C:3"}));
  EXPECT_EQ(locale.Text("isbn"), "C");
  locale.Reopen();
  EXPECT_EQ(locale.RecordCount(), 2);
}

TEST_F(PurchaseDataTest, ClearingTablesThatHaveRows) {
  Buy({1, 2});
  data_->AppendBuyerRow("T", "X", 3, "");
  EXPECT_EQ(ClearBuyerData(*data_), "完成清空采购方数据库!");
  EXPECT_EQ(data_->BuyerTable().RecordCount(), 0);
  EXPECT_EQ(data_->HeldCopies("X"), 0);
  // Clearing buyer data leaves the purchases alone.
  EXPECT_EQ(data_->PurchasedCopies("B"), 2);

  EXPECT_EQ(ClearPurchaseData(*data_), "完成清空本次现采数据库!");
  EXPECT_EQ(data_->LocaleTable().RecordCount(), 0);
  data_->AddPurchase("7-5006-3772-1", 1);
  data_->LocaleTable().Reopen();
  // After clearing, recno starts again, so the first new purchase is numbered 1.
  EXPECT_EQ(data_->LocaleTable().Text("recno"), "1");

  EXPECT_EQ(
      ClearBuyerQuestion(3),
      "采购方数据共有3条，清空后无法恢复。\n\n确定要清空所有采购方数据吗？");
  EXPECT_EQ(
      ClearPurchaseQuestion(12),
      "本次现采数据共有12条，清空后无法恢复。\n\n确定要清空所有现采数据吗？");
}

// Nothing is asked for an empty table; a "no" clears nothing.
TEST_F(PurchaseDataTest, ClearAfterQuestionAsksOnlyWhenThereAreRows) {
  std::vector<std::string> asked;
  // answer(yes) builds a question callback that records each question it is asked and answers with
  // `yes`.
  auto answer = [&](bool yes) {
    return [&asked, yes](const std::string& question) {
      asked.push_back(question);
      return yes;
    };
  };
  EXPECT_EQ(ClearAfterQuestion(*data_, false, answer(true)), std::nullopt);
  EXPECT_TRUE(asked.empty());
  Buy({1, 2});
  // With rows present the question is asked, and a "no" leaves B's 2 copies in place.
  EXPECT_EQ(ClearAfterQuestion(*data_, false, answer(false)), std::nullopt);
  EXPECT_EQ(data_->PurchasedCopies("B"), 2);
  EXPECT_EQ(ClearAfterQuestion(*data_, false, answer(true)),
            "完成清空本次现采数据库!");
  // Both questions carry the row count of 2 taken at the time they were asked.
  EXPECT_EQ(asked, std::vector<std::string>(2, ClearPurchaseQuestion(2)));
  EXPECT_EQ(data_->PurchasedCopies("B"), 0);
}

}  // namespace
}  // namespace veltrane
