/*
 * Tests importing buyer MARC records into the buyer table and exporting ISBNs back out.
 * RecordCopies picks a copy count per record from a CopyOption. PlanBuyerImport checks the file
 * and reports the existing rows and the incoming records, so that BuyerImportQuestion can ask
 * before appending. RunBuyerImport then scans the file, appends one row per record while reporting
 * progress, logs failing records, and keeps what was committed when stopped or failing.
 * RunBuyerExport writes ISBNs from the table if it has rows, and from the MARC file otherwise.
 */
#include "ops/buyer_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/main_data.h"
#include "db/db_probe.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::IsoRecord;
using testing::ReadFile;
using testing::RecordingHost;
using testing::TempDir;
using testing::WriteFile;

// A buyer record with 200 $a, and 010 $a and 905 $f when given.
std::string BuyerRecord(const std::string& title, const std::string& isbn,
                        const std::string& copies) {
  // Every record has 001 and 200. 010 adds "$dCNY20" after the ISBN, and 905 puts "LIB" in $a and
  // the copies in $f.
  std::vector<testing::RawField> fields = {{"001", "id"}};
  if (!isbn.empty()) fields.push_back({"010", "  $a" + isbn + "$dCNY20"});
  fields.push_back({"200", "1 $a" + title});
  if (!copies.empty()) fields.push_back({"905", "  $aLIB$f" + copies});
  return IsoRecord(fields);
}

TEST(RecordCopiesTest, FixedNumberFieldValueOrOne) {
  using Source = CopyOption::Source;
  struct Case {
    Source source;
    std::string fixed;
    std::string field;
    std::string value_905f;  // "" : the record has no 905
    int copies;
  };
  // kOne always gives 1. kFixed parses the fixed text and accepts "-2", but gives 1 for empty
  // text, a trailing space, trailing non-digit bytes or 3000000000, which is past 2147483647.
  // kField reads the named subfield and gives 1 when it is missing or not a plain number.
  const std::vector<Case> cases = {
      {Source::kOne, "7", "905f", "3", 1},
      {Source::kFixed, "2", "905f", "3", 2},
      {Source::kFixed, "-2", "905f", "", -2},
      {Source::kFixed, "", "905f", "3", 1},
      {Source::kFixed, "2 ", "905f", "", 1},
      {Source::kFixed, "2\xB1\xBE", "905f", "", 1},  // "2本"
      {Source::kFixed, "3000000000", "905f", "", 1},
      {Source::kField, "7", "905f", "3", 3},
      {Source::kField, "", "905f", "", 1},
      {Source::kField, "", "905f", "3\xB1\xBE", 1},
      {Source::kField, "", "905a", "3", 1},  // "LIB"
      {Source::kField, "", "010d", "3", 1},  // "CNY20"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed + " / " + c.field + " / " + c.value_905f);
    TMarcRecord record =
        TMarcRecord::Create(BuyerRecord("T", "7-5006-3772-1", c.value_905f));
    EXPECT_EQ(RecordCopies({c.source, c.fixed, c.field}, record), c.copies);
  }
}

class BuyerImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELTRANE_ERROR_LOG", dir_.Path("ErrorLog.txt").c_str(), 1);
    // Each test opens its own database file in its own temp folder.
    data_ = TMainData::Open(dir_.Path("veldata.db"));
  }

  BuyerImportOptions Options(CopyOption copies = {}) {
    return {dir_.Path("buyer.iso"), std::move(copies)};
  }

  BuyerImportResult Import(CopyOption copies = {}) {
    // Any other outcome fails the test, and std::get then throws bad_variant_access.
    auto outcome = RunBuyerImport(Options(std::move(copies)), *data_, host_);
    EXPECT_TRUE(std::holds_alternative<BuyerImportResult>(outcome));
    return std::get<BuyerImportResult>(outcome);
  }

  // The buyer rows as "title|isbn|rsnumber", in recno order.
  std::vector<std::string> Rows() {
    TableCursor& buyer = data_->BuyerTable();
    buyer.Reopen();
    std::vector<std::string> rows;
    for (; !buyer.Eof(); buyer.Next()) {
      rows.push_back(buyer.Text("title") + "|" + buyer.Text("isbn") + "|" +
                     buyer.Text("rsnumber"));
    }
    return rows;
  }

  TempDir dir_;
  std::unique_ptr<TMainData> data_;
  RecordingHost host_;
};

TEST_F(BuyerImportTest, AppendsOneRowPerRecordWithItsCopies) {
  // The first record has an ISBN and copies "3", the second has neither, and the third has a
  // non-numeric 905 $f. Fixed "2" gives 2 for all three, Field gives 3, 1 and 1, and the default
  // gives 1 each. The third title's bytes are stored unchanged.
  const std::string first = BuyerRecord("A", "7-5006-3772-1", "3");
  WriteFile(dir_.Path("buyer.iso"),
            first + "\r\n" + BuyerRecord("B", "", "") + "\r\n" +
                BuyerRecord("\xB2\xE2\xCA\xD4", "7-111-22222-9", "2\xB1\xBE"));
  struct Case {
    CopyOption copies;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {{CopyOption::Source::kFixed, "2", "905f"},
       {"A|7-5006-3772-1|2", "B||2", "\xB2\xE2\xCA\xD4|7-111-22222-9|2"}},
      {{CopyOption::Source::kField, "2", "905f"},
       {"A|7-5006-3772-1|3", "B||1", "\xB2\xE2\xCA\xD4|7-111-22222-9|1"}},
      {{}, {"A|7-5006-3772-1|1", "B||1", "\xB2\xE2\xCA\xD4|7-111-22222-9|1"}},
  };
  for (const Case& c : cases) {
    // Clearing the table first means Rows() shows only this case's import.
    data_->ClearBuyerTable();
    BuyerImportResult result = Import(c.copies);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(CompletionLine(result.completion), "导入完成。共3条");
    // Progress total and position both reach the record count.
    EXPECT_EQ(host_.total_, 3);
    EXPECT_EQ(host_.position_, 3);
  }
  TableCursor& buyer = data_->BuyerTable();
  buyer.Reopen();
  // The first row's marcdata is exactly the record's raw text, without the CRLF that followed it
  // in the file.
  EXPECT_EQ(buyer.Text("marcdata"), first);
}

TEST_F(BuyerImportTest, PlanAsksBeforeAddingToExistingRows) {
  WriteFile(dir_.Path("buyer.iso"), BuyerRecord("A", "7-5006-3772-1", "") +
                                        BuyerRecord("B", "7-111-22222-9", ""));
  auto plan = PlanBuyerImport(Options(), *data_);
  ASSERT_TRUE(std::holds_alternative<BuyerImportPlan>(plan));
  EXPECT_EQ(std::get<BuyerImportPlan>(plan).existing_rows, 0);
  EXPECT_EQ(std::get<BuyerImportPlan>(plan).records, 2);
  // With no rows in the table, the question is empty, so there is nothing to ask.
  EXPECT_EQ(BuyerImportQuestion(std::get<BuyerImportPlan>(plan)), "");

  Import();
  plan = PlanBuyerImport(Options(), *data_);
  EXPECT_EQ(
      BuyerImportQuestion(std::get<BuyerImportPlan>(plan)),
      "已存在采购方MARC数据  2条\n\n本次将导入2条数据\n\n\n是否继续导入？");
  Import();  // added to the rows already there, nothing replaced
  EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(BuyerImportTest, MissingFileIsRefusedByPlanAndRun) {
  // A missing file, an empty path and the folder path are each refused with the same message by
  // both plan and run.
  for (const std::string& path :
       {dir_.Path("none.iso"), std::string(), dir_.Path("")}) {
    BuyerImportOptions options{path, {}};
    auto plan = PlanBuyerImport(options, *data_);
    ASSERT_TRUE(std::holds_alternative<InputProblem>(plan));
    EXPECT_EQ(std::get<InputProblem>(plan).message, "指定的文件不存在！");
    auto run = RunBuyerImport(options, *data_, host_);
    ASSERT_TRUE(std::holds_alternative<InputProblem>(run));
    EXPECT_EQ(std::get<InputProblem>(run).message, "指定的文件不存在！");
  }
  EXPECT_TRUE(Rows().empty());

  // A file without a single record is not worth a question.
  WriteFile(dir_.Path("empty.iso"), "not a record\r\n");
  // A file with no record at all is refused at planning with a different message.
  auto empty = PlanBuyerImport({dir_.Path("empty.iso"), {}}, *data_);
  ASSERT_TRUE(std::holds_alternative<InputProblem>(empty));
  EXPECT_EQ(std::get<InputProblem>(empty).message, "原始MARC文件为空！");
}

TEST_F(BuyerImportTest, FixedCopiesBeyondThe32BitRangeAreRefused) {
  WriteFile(dir_.Path("buyer.iso"), BuyerRecord("A", "1", ""));
  // 4294967296 is 2^32. The whole run is refused with the problem pinned to "copies" before any
  // row is written, whereas RecordCopies alone turns an out-of-range value into 1.
  auto run = RunBuyerImport(
      Options({CopyOption::Source::kFixed, "4294967296", "905f"}), *data_,
      host_);
  ASSERT_TRUE(std::holds_alternative<InputProblem>(run));
  EXPECT_EQ(std::get<InputProblem>(run).input, "copies");
  EXPECT_TRUE(Rows().empty());
}

// A stop ends the import between records; what was imported stays, and the
// completion counts what the table now holds from this import.
TEST_F(BuyerImportTest, StopKeepsWhatWasImported) {
  struct StoppingHost : RecordingHost {
    // A stop is asked once progress reaches 2; it is checked between records, so A and B are kept
    // and C is never imported.
    bool StopRequested() override { return position_ >= 2; }
  } host;
  WriteFile(dir_.Path("buyer.iso"), BuyerRecord("A", "1", "") + "\r\n" +
                                        BuyerRecord("B", "2", "") + "\r\n" +
                                        BuyerRecord("C", "3", ""));
  auto run = RunBuyerImport(Options(), *data_, host);
  ASSERT_TRUE(std::holds_alternative<BuyerImportResult>(run));
  const BuyerImportResult& result = std::get<BuyerImportResult>(run);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(CompletionLine(result.completion), "导入已停止。共2条");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A|1|1", "B|2|1"}));
}

// A write that fails mid-import (a full disk, simulated by a trigger that
// fails the 2501st insert) ends the import; the message's last line says how
// many rows of this import the table holds, whether the failure undid only
// the failed statement or the whole open transaction.
TEST_F(BuyerImportTest, FailedWriteKeepsAndCountsWhatWasCommitted) {
  std::string file;
  // 3000 records without ISBN or copies; the trigger below fails every insert once the table holds
  // 2500 rows.
  for (int i = 0; i < 3000; ++i) file += BuyerRecord("T" + std::to_string(i), "", "");
  WriteFile(dir_.Path("buyer.iso"), file);
  // In SQLite, RAISE(ABORT) undoes only the failing statement, while RAISE(ROLLBACK) undoes the
  // whole open transaction. Only ABORT pins the count at 2500; for ROLLBACK the message is just
  // checked against what the table holds.
  for (const char* undo : {"ABORT", "ROLLBACK"}) {
    SCOPED_TRACE(undo);
    data_->ClearBuyerTable();
    testing::ExecSql(dir_.Path("veldata.db"),
                     std::string("DROP TRIGGER IF EXISTS full; CREATE TRIGGER full BEFORE "
                                 "INSERT ON buyer WHEN (SELECT count(*) FROM buyer) >= 2500 "
                                 "BEGIN SELECT RAISE(") +
                         undo + ", 'database or disk is full'); END;");
    std::string message;
    try {
      RunBuyerImport(Options(), *data_, host_);
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
      message = error.what();
    }
    EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
    const std::string rows = std::to_string(Rows().size());
    // The message's last line must match the number of rows the table actually kept.
    EXPECT_EQ(message.substr(message.rfind('\n') + 1), "本次已导入" + rows + "条");
    if (std::string(undo) == "ABORT") {
      EXPECT_EQ(rows, "2500");
    }
  }
}

TEST_F(BuyerImportTest, FailingRecordIsLoggedAndTheHostDecides) {
  std::string bad = BuyerRecord("Bad", "7-020-04567-7", "");
  // Writes "0004x" over five bytes starting at offset 12, so reading this record fails.
  bad.replace(12, 5, "0004x");
  WriteFile(dir_.Path("buyer.iso"), BuyerRecord("A", "7-5006-3772-1", "") +
                                        bad +
                                        BuyerRecord("C", "7-111-22222-9", ""));
  // With no answer queued, the first run goes on past the failure.
  BuyerImportResult go_on = Import();
  EXPECT_EQ(go_on.records, 3);
  EXPECT_EQ(go_on.imported, 2);
  EXPECT_EQ(go_on.failed, 1);
  EXPECT_FALSE(go_on.cancelled);
  // The completion counts the rows imported, not the records read.
  EXPECT_EQ(CompletionLine(go_on.completion), "导入完成。共2条");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A|7-5006-3772-1|1",
                                              "C|7-111-22222-9|1"}));
  // The failed record's raw text appears in the error log.
  EXPECT_NE(ReadFile(dir_.Path("ErrorLog.txt")).find(bad), std::string::npos);

  data_->ClearBuyerTable();
  // A cancel answer ends the import at the failing record, while record A is kept.
  host_.answers = {false};
  BuyerImportResult stopped = Import();
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.imported, 1);
  // What was imported before the stop is committed.
  data_.reset();
  data_ = TMainData::Open(dir_.Path("veldata.db"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"A|7-5006-3772-1|1"});
}

class BuyerExportTest : public BuyerImportTest {
 protected:
  std::variant<InputProblem, BuyerExportResult> Export(
      const std::string& isbn_file, const std::string& marc_file) {
    return RunBuyerExport({isbn_file, marc_file}, *data_, host_);
  }
};

TEST_F(BuyerExportTest, DatabaseRowsWhenThereAreAny) {
  // The table has rows, so the MARC file is ignored. Each row gives one CRLF-ended line, an empty
  // ISBN gives an empty line, and "7500-6375" is written as stored.
  data_->AppendBuyerRow("A", "7-5006-3772-1", 1, "");
  data_->AppendBuyerRow("B", "", 1, "");
  data_->AppendBuyerRow("C", "7500-6375", 1, "");
  WriteFile(dir_.Path("buyer.iso"), BuyerRecord("X", "7-111-22222-9", ""));
  auto outcome = Export(dir_.Path("out.txt"), dir_.Path("buyer.iso"));
  ASSERT_TRUE(std::holds_alternative<BuyerExportResult>(outcome));
  const BuyerExportResult& result = std::get<BuyerExportResult>(outcome);
  EXPECT_TRUE(result.from_database);
  EXPECT_EQ(result.lines, 3);
  EXPECT_EQ(CompletionLine(result.completion),
            "将本系统数据库中的ISBN导出完成!");
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")),
            "7-5006-3772-1\r\n\r\n7500-6375\r\n");
  EXPECT_EQ(host_.total_, 3);
  EXPECT_EQ(host_.position_, 3);
}

TEST_F(BuyerExportTest, MarcFileWhenTheTableIsEmpty) {
  // With the table empty, ISBNs come from each record's 010 $a, a record without one gives an
  // empty line, and the table stays empty.
  WriteFile(dir_.Path("buyer.iso"), BuyerRecord("A", "7-111-22222-9", "") +
                                        BuyerRecord("B", "", "") +
                                        BuyerRecord("C", "7-5006-3772-1", ""));
  auto outcome = Export(dir_.Path("out.txt"), dir_.Path("buyer.iso"));
  ASSERT_TRUE(std::holds_alternative<BuyerExportResult>(outcome));
  const BuyerExportResult& result = std::get<BuyerExportResult>(outcome);
  EXPECT_FALSE(result.from_database);
  EXPECT_EQ(CompletionLine(result.completion), "ISBN导出完成。共3条");
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")),
            "7-111-22222-9\r\n\r\n7-5006-3772-1\r\n");
  EXPECT_TRUE(Rows().empty());
}

TEST_F(BuyerExportTest, InputChecksInOrder) {
  struct Case {
    std::string isbn_file;
    std::string marc_file;
    std::string message;
  };
  // The output name is checked first, so a blank one is refused even though the MARC file is also
  // missing. After that, an empty, blank or missing MARC file all get the same message.
  const std::vector<Case> cases = {
      {" ", dir_.Path("none.iso"), "请指定你要输出的ISBN文件的文件名和路径！"},
      {dir_.Path("out.txt"), "", "请指定MARC数据文件"},
      {dir_.Path("out.txt"), "  ", "请指定MARC数据文件"},
      {dir_.Path("out.txt"), dir_.Path("none.iso"), "请指定MARC数据文件"},
  };
  for (const Case& c : cases) {
    auto outcome = Export(c.isbn_file, c.marc_file);
    ASSERT_TRUE(std::holds_alternative<InputProblem>(outcome));
    EXPECT_EQ(std::get<InputProblem>(outcome).message, c.message);
  }
  // No refused call creates the output file.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("out.txt")));
}

}  // namespace
}  // namespace veltrane
