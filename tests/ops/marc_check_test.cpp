/*
 * Tests RunMarcCheck, which reads supplier MARC records and compares each with buyer records taken
 * from a file or from a TMainData table. Supplier records with no buyer match go to the lacks
 * file. Matches go to the common file, written either as the buyer's matching records or as the
 * supplier's record. Under SameIsbn, records without an ISBN match only as identical text.
 * Unreadable records are reported through the host, and cancelling at that prompt creates no
 * output. CleanFieldList, which tidies the typed field list, is tested on its own.
 */
#include "ops/marc_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/main_data.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::IsoRecord;
using testing::ReadFile;
using testing::RecordingHost;
using testing::TempDir;
using testing::WriteFile;

// 001 and the title carry the id, so two records with the same ISBN still differ in their bytes.
std::string Book(const std::string& id, const std::string& isbn) {
  return IsoRecord({{"001", id},
                    {"010", "  $a" + isbn + "$dCNY20"},
                    {"200", "1 $aTitle " + id}});
}

// `record` with a letter in its base address.
std::string Unreadable(std::string record) {
  record[14] = 'x';
  return record;
}

std::string FileOf(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record + "\r\n";
  return bytes;
}

class MarcCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELTRANE_ERROR_LOG", Path("ErrorLog.txt").c_str(), 1);
  }

  std::string Path(const std::string& name) const { return dir_.Path(name); }

  void WriteFiles(const std::vector<std::string>& buyer,
                  const std::vector<std::string>& supplier) {
    WriteFile(Path("buyer.iso"), FileOf(buyer));
    WriteFile(Path("supplier.iso"), FileOf(supplier));
  }

  // The buyer comes from buyer.iso and both outputs are requested; from_buyer picks which side's
  // records the common file receives.
  MarcCheckOptions Options(MatchRule rule, bool from_buyer = true) {
    MarcCheckOptions options;
    options.buyer_source = BuyerSource::kFile;
    options.buyer_file = Path("buyer.iso");
    options.supplier_file = Path("supplier.iso");
    options.rule = rule;
    options.lacks_file = Path("lacks.iso");
    options.common_file = Path("common.iso");
    options.common_from_buyer = from_buyer;
    return options;
  }

  // data stays null for a file source; only the database source needs a TMainData.
  MarcCheckResult Run(const MarcCheckOptions& options,
                      TMainData* data = nullptr) {
    auto outcome = RunMarcCheck(options, data, host_);
    EXPECT_TRUE(std::holds_alternative<MarcCheckResult>(outcome));
    return std::get<MarcCheckResult>(outcome);
  }

  bool Exists(const std::string& name) const {
    return std::filesystem::exists(Path(name));
  }

  TempDir dir_;
  RecordingHost host_;
};

// Blanks are trimmed at both ends first, and then at most one comma is removed from each end. So
// ",,200a,," keeps one comma on each side, and "200a ," keeps the inner blank that the comma had
// shielded.
TEST(CleanFieldListTest, TrimsAndDropsOneCommaAtEachEnd) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" ,200a,010a, ", "200a,010a"},
      {",,200a,,", ",200a,"},
      {",", ""},
      {"", ""},
      {"200a", "200a"},
      {"200a ,", "200a "},
  };
  for (const auto& [typed, cleaned] : cases) {
    EXPECT_EQ(CleanFieldList(typed), cleaned) << typed;
  }
}

TEST_F(MarcCheckTest, InputChecksInOrder) {
  WriteFiles({Book("1", "7-5006-3772-1")}, {Book("2", "7-5006-3772-1")});
  struct Case {
    const char* name;
    void (*change)(MarcCheckOptions&);
    const char* message;  // nullptr: no problem
    const char* input;
  };
  // Checks come in order. The buyer source is checked before the supplier file. A database source
  // with a null data pointer counts as no source. A missing buyer file reports the buyer_source
  // message against buyer_file. The supplier file is checked before the field list, and the field
  // list before the outputs. An item shorter than four characters is rejected. Under SameIsbn the
  // list is not checked at all.
  const std::vector<Case> cases = {
      {"no buyer source",
       [](MarcCheckOptions& o) {
         o.buyer_source = BuyerSource::kNone;
         o.supplier_file = "none.iso";
       },
       "请指定采购方数据源。", "buyer_source"},
      {"table without a database",
       [](MarcCheckOptions& o) { o.buyer_source = BuyerSource::kDatabase; },
       "请指定采购方数据源。", "buyer_source"},
      {"missing buyer file",
       [](MarcCheckOptions& o) {
         o.buyer_file += ".none";
         o.supplier_file = "none.iso";
       },
       "请指定采购方数据源。", "buyer_file"},
      {"missing supplier file",
       [](MarcCheckOptions& o) {
         o.supplier_file += ".none";
         o.rule = MatchRule::ListedFields;
         o.fields = "2x0a";
       },
       "请指定供应商方数据源。", "supplier_file"},
      {"invalid item",
       [](MarcCheckOptions& o) {
         o.rule = MatchRule::ListedFields;
         o.fields = "2x0a";
         o.lacks_file = o.common_file = "";
       },
       "查重字段书写错误!\n\n请参考例子或说明", "fields"},
      {"short item",
       [](MarcCheckOptions& o) {
         o.rule = MatchRule::ListedFields;
         o.fields = "200a,20";
       },
       "查重字段书写错误!\n\n请参考例子或说明", "fields"},
      {"the list is checked under the field rule only",
       [](MarcCheckOptions& o) {
         o.rule = MatchRule::SameIsbn;
         o.fields = "2x0a";
         o.lacks_file = " ";
         o.common_file = "";
       },
       "最少需要指定一个输出文件。", "lacks_file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarcCheckOptions options = Options(MatchRule::IdenticalRecord);
    c.change(options);
    auto outcome = RunMarcCheck(options, nullptr, host_);
    ASSERT_TRUE(std::holds_alternative<InputProblem>(outcome));
    EXPECT_EQ(std::get<InputProblem>(outcome).message, c.message);
    EXPECT_EQ(std::get<InputProblem>(outcome).input, c.input);
  }
  EXPECT_FALSE(Exists("lacks.iso"));
  EXPECT_FALSE(Exists("common.iso"));

  // Surrounding commas, empty items and an empty list pass.
  for (const char* fields : {" ,200a,,010a, ", ""}) {
    MarcCheckOptions options = Options(MatchRule::ListedFields);
    options.fields = fields;
    EXPECT_TRUE(std::holds_alternative<MarcCheckResult>(
        RunMarcCheck(options, nullptr, host_)))
        << fields;
  }
}

TEST_F(MarcCheckTest, CommonOutputFromEitherSide) {
  const std::string b1 = Book("b1", "7-5006-3772-1");
  const std::string b2 = Book("b2", "7-02-1");
  const std::string b3 = Book("b3", "7-5006-3772-1");
  const std::string b4 = Book("b4", "7-5006-3772-1");
  const std::string s1 = Book("s1", "7-5006-3772-1");
  const std::string s2 = Book("s2", "7-999-9");
  const std::string s3 = Book("s3", "7-02-1");
  // The buyer holds b1, b3 and b4 with one ISBN. The supplier's last record is b3 itself.
  WriteFiles({b1, b2, b3, b4}, {s1, s2, s3, b3});
  struct Case {
    MatchRule rule;
    bool from_buyer;
    std::vector<std::string> common;
    std::vector<std::string> lacks;
  };
  // Under SameIsbn from the buyer, every supplier match writes all buyer records with that ISBN.
  // s1 writes b1, b3 and b4; s3 writes b2; and b3 writes the three again, giving 7. So common
  // counts records written, not supplier records matched. Under IdenticalRecord only b3 matches,
  // and its bytes are the same from either side.
  const std::vector<Case> cases = {
      {MatchRule::SameIsbn, true, {b1, b3, b4, b2, b1, b3, b4}, {s2}},
      {MatchRule::SameIsbn, false, {s1, s3, b3}, {s2}},
      {MatchRule::IdenticalRecord, true, {b3}, {s1, s2, s3}},
      {MatchRule::IdenticalRecord, false, {b3}, {s1, s2, s3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule) * 10 + c.from_buyer);
    MarcCheckResult result = Run(Options(c.rule, c.from_buyer));
    EXPECT_EQ(ReadFile(Path("common.iso")), FileOf(c.common));
    EXPECT_EQ(ReadFile(Path("lacks.iso")), FileOf(c.lacks));
    EXPECT_EQ(result.supplier_records, 4);
    EXPECT_EQ(result.common, static_cast<int64_t>(c.common.size()));
    EXPECT_EQ(result.lacking, static_cast<int64_t>(c.lacks.size()));
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(CompletionLine(result.completion),
              "利用双方MARC数据自动匹配查重完成!读入4条，采购方没有" +
                  std::to_string(c.lacks.size()) + "条，双方都有" +
                  std::to_string(c.common.size()) + "条");
    EXPECT_EQ(host_.total_, 4);
    EXPECT_EQ(host_.position_, 4);
  }
}

TEST_F(MarcCheckTest, OnlyTheGivenOutputIsWritten) {
  const std::string b1 = Book("b1", "7-5006-3772-1");
  const std::string s1 = Book("s1", "7-5006-3772-1");
  const std::string s2 = Book("s2", "7-999-9");
  WriteFiles({b1}, {s1, s2});
  MarcCheckOptions lacks_only = Options(MatchRule::SameIsbn);
  lacks_only.common_file = " ";
  Run(lacks_only);
  EXPECT_EQ(ReadFile(Path("lacks.iso")), FileOf({s2}));
  EXPECT_FALSE(Exists("common.iso"));

  std::filesystem::remove(Path("lacks.iso"));
  // The old bytes are replaced, and the lacks file, given as "", is not created.
  WriteFile(Path("common.iso"), "old bytes");
  MarcCheckOptions common_only = Options(MatchRule::SameIsbn);
  common_only.lacks_file = "";
  Run(common_only);
  EXPECT_EQ(ReadFile(Path("common.iso")), FileOf({b1}));
  EXPECT_FALSE(Exists("lacks.iso"));
}

// Books without an ISBN share nothing under the ISBN rule: the supplier's
// goes to the lacks output, the buyer's never to the common one (unless the
// texts are the same).
TEST_F(MarcCheckTest, RecordsWithoutIsbnAreRepeatsOfNothingUnderTheIsbnRule) {
  const std::string b_none = IsoRecord({{"001", "b1"}, {"200", "1 $aB1"}});
  const std::string b_no_a = IsoRecord({{"001", "b2"}, {"010", "  $dCNY1"}});
  const std::string b_isbn = Book("b3", "7-5006-3772-1");
  const std::string s_none = IsoRecord({{"001", "s1"}, {"200", "1 $aS1"}});
  const std::string s_no_a = IsoRecord({{"001", "s2"}, {"010", "  $a"}});
  // b_no_a has 010 without $a, and s_no_a has an empty $a; neither counts as an ISBN. The
  // supplier's b_none matches the buyer's only by identical text, with keys on or off.
  WriteFiles({b_none, b_no_a, b_isbn}, {s_none, s_no_a, b_none});
  for (bool keys : {false, true}) {
    MarcCheckOptions options = Options(MatchRule::SameIsbn);
    options.isbn_keys = keys;
    MarcCheckResult result = Run(options);
    EXPECT_EQ(ReadFile(Path("lacks.iso")), FileOf({s_none, s_no_a}));
    EXPECT_EQ(ReadFile(Path("common.iso")), FileOf({b_none}));
    EXPECT_EQ(result.common, 1);
  }
}

TEST_F(MarcCheckTest,
       UnreadableBuyerRecordIsReportedOnceAndMatchesOnlyItsText) {
  const std::string good = Book("b1", "7-5006-3772-1");
  const std::string bad = Unreadable(Book("b2", "7-02-1"));
  const std::string same_isbn = Book("s2", "7-02-1");
  // The buyer's bad record cannot be indexed by ISBN, so the supplier's same_isbn finds no match.
  // The supplier's copy of bad matches only by text. s3 matches good, which gives common {bad,
  // good}.
  WriteFiles({good, bad}, {same_isbn, bad, Book("s3", "7-5006-3772-1")});

  MarcCheckResult result = Run(Options(MatchRule::SameIsbn));
  EXPECT_EQ(ReadFile(Path("common.iso")), FileOf({bad, good}));
  EXPECT_EQ(ReadFile(Path("lacks.iso")), FileOf({same_isbn}));
  // Buyer record 2 while indexing; then the supplier's copy of it.
  EXPECT_EQ(host_.failed_records, (std::vector<int64_t>{2, 2}));
  EXPECT_EQ(result.failed, 2);
  const std::string log = ReadFile(Path("ErrorLog.txt"));
  EXPECT_NE(log.find(Path("buyer.iso")), std::string::npos);
  EXPECT_NE(log.find(Path("supplier.iso")), std::string::npos);

  host_.failed_records.clear();
  // Identical-record matching compares bytes without parsing, so nothing is reported, and bad
  // still matches its copy.
  Run(Options(MatchRule::IdenticalRecord));
  EXPECT_TRUE(host_.failed_records.empty());
  EXPECT_EQ(ReadFile(Path("common.iso")), FileOf({bad}));

  std::filesystem::remove(Path("common.iso"));
  std::filesystem::remove(Path("lacks.iso"));
  // The false answer at the first failure, while the buyer file is indexed, cancels the run before
  // any output is created.
  host_.answers = {false};
  MarcCheckResult cancelled = Run(Options(MatchRule::ListedFields));
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.failed, 1);
  EXPECT_EQ(CompletionLine(cancelled.completion), "处理已取消。出错1条");
  EXPECT_FALSE(Exists("common.iso"));
  EXPECT_FALSE(Exists("lacks.iso"));
}

TEST_F(MarcCheckTest, UnreadableSupplierRecordGoesToLacksAndIsReported) {
  const std::string bad = Unreadable(Book("s1", "7-5006-3772-1"));
  WriteFiles({Book("b1", "7-5006-3772-1")}, {bad, Book("s2", "7-5006-3772-1")});
  // The unreadable supplier record is reported and written to lacks, although its ISBN is the
  // buyer's. The readable s2 still matches, and both records advance progress.
  MarcCheckResult result = Run(Options(MatchRule::SameIsbn));
  EXPECT_EQ(ReadFile(Path("lacks.iso")), FileOf({bad}));
  EXPECT_EQ(host_.failed_records, std::vector<int64_t>{1});
  EXPECT_EQ(result.failed, 1);
  EXPECT_EQ(result.common, 1);
  EXPECT_EQ(host_.position_, 2);
}

TEST_F(MarcCheckTest, UnreadableTableRowIsLoggedUnderTheDatabase) {
  // The buyer file is empty; the buyer records come only from the table rows.
  WriteFiles({}, {Book("s1", "7-5006-3772-1")});
  std::unique_ptr<TMainData> data = TMainData::Open(Path("veldata.db"));
  data->AppendBuyerRow("t", "i", 1, Book("b1", "7-02-1"));
  data->AppendBuyerRow("t", "i", 1, Unreadable(Book("b2", "7-02-1")));
  data->AppendBuyerRow("t", "i", 1, Book("b3", "7-5006-3772-1"));
  MarcCheckOptions options = Options(MatchRule::SameIsbn);
  options.buyer_source = BuyerSource::kDatabase;
  // The second row is reported as record 2, and the log names the database file. b1's ISBN is not
  // the supplier's, so only b3 is written as common.
  MarcCheckResult result = Run(options, data.get());
  EXPECT_EQ(host_.failed_records, std::vector<int64_t>{2});
  EXPECT_EQ(result.failed, 1);
  EXPECT_NE(ReadFile(Path("ErrorLog.txt")).find(Path("veldata.db")),
            std::string::npos);
  EXPECT_EQ(ReadFile(Path("common.iso")),
            FileOf({Book("b3", "7-5006-3772-1")}));

  std::filesystem::remove(Path("common.iso"));
  std::filesystem::remove(Path("lacks.iso"));
  host_.answers = {false};
  // Cancelling at the unreadable row creates neither output.
  EXPECT_TRUE(Run(options, data.get()).cancelled);
  EXPECT_FALSE(Exists("common.iso"));
  EXPECT_FALSE(Exists("lacks.iso"));
}

}  // namespace
}  // namespace veltrane
