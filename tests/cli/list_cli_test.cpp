// veltrane-cli check-isbn and extract end to end.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::BookRecord;
using testing::ReadFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteFile;

// Each test gets a fresh temporary folder, and Run starts the CLI with that folder as its working
// directory, so relative names such as "buyer.txt" resolve inside it.
class ListCliTest : public ::testing::Test {
 protected:
  testing::CliRun Run(const std::vector<std::string>& args) {
    return RunCli(dir_.Path(""), args);
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  TempDir dir_;
};

// The buyer file holds the ISBN-10 form of a book and A; the supplier file holds the hyphenated
// 13-digit form of the same book, then A, then B with no final line break. Plain matching compares
// lines as written, so only A is common: 3 lines read, 2 that the buyer lacks, 1 in common. Every
// output line ends in CRLF, including B.
TEST_F(ListCliTest, CheckIsbnWritesBothOutputs) {
  WriteFile(Path("buyer.txt"), "7500637721\r\nA\r\n");
  WriteFile(Path("supplier.txt"), "978-7-5006-3772-1\r\nA\r\nB");
  testing::CliRun plain =
      Run({"check-isbn", "--buyer", "buyer.txt", "--supplier", "supplier.txt",
           "--lacks", "lacks.txt", "--common=common.txt"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out,
            "利用双方ISBN文件自动匹配查重完成!读入3条，采购方没有2条，"
            "双方都有1条\n");
  EXPECT_EQ(ReadFile(Path("lacks.txt")), "978-7-5006-3772-1\r\nB\r\n");
  EXPECT_EQ(ReadFile(Path("common.txt")), "A\r\n");

  // With --isbn-key the two ISBN forms compare equal, so both supplier lines now count as common.
  // common.txt is replaced rather than appended to, -q leaves stdout empty, and one output file is
  // enough.
  testing::CliRun keys =
      Run({"check-isbn", "-q", "--isbn-key", "--buyer", "buyer.txt",
           "--supplier", "supplier.txt", "--common", "common.txt"});
  EXPECT_EQ(keys.status, 0) << keys.err;
  EXPECT_EQ(keys.out, "");
  EXPECT_EQ(ReadFile(Path("common.txt")), "978-7-5006-3772-1\r\nA\r\n");
}

// Records 1 and 3 share ISBN A and record 2 has B; the list asks for B, then A. The default order
// keeps file order (a1, b, a2). With --order isbn the records come in list order, and records with
// the same ISBN keep file order (b, a1, a2). The second run appends to out.iso, so the file ends
// up holding both runs.
TEST_F(ListCliTest, ExtractAppendsInEitherOrder) {
  const std::string a1 = BookRecord("1", "A"), b = BookRecord("2", "B"),
                    a2 = BookRecord("3", "A");
  WriteFile(Path("supplier.iso"), a1 + b + a2);
  WriteFile(Path("isbn.txt"), "B\r\nA\r\n");
  testing::CliRun marc_order =
      Run({"extract", "--supplier", "supplier.iso", "--isbn-list", "isbn.txt",
           "--out", "out.iso"});
  EXPECT_EQ(marc_order.status, 0) << marc_order.err;
  EXPECT_EQ(marc_order.out, "供应商MARC数据输出完成。读入3条，输出3条\n");
  testing::CliRun isbn_order =
      Run({"extract", "--supplier", "supplier.iso", "--isbn-list", "isbn.txt",
           "--out", "out.iso", "--order", "isbn"});
  EXPECT_EQ(isbn_order.status, 0) << isbn_order.err;
  EXPECT_EQ(ReadFile(Path("out.iso")), a1 + "\r\n" + b + "\r\n" + a2 + "\r\n" +
                                           b + "\r\n" + a1 + "\r\n" + a2 +
                                           "\r\n");
}

// Overwriting one byte makes the second record unreadable. The run still writes the good record,
// then exits with status 3, and ErrorLog.txt in the working folder holds the raw bytes of the bad
// record.
TEST_F(ListCliTest, ExtractWithAnUnreadableRecord) {
  std::string bad = BookRecord("2", "A");
  bad[14] = 'X';
  WriteFile(Path("supplier.iso"), BookRecord("1", "A") + bad);
  WriteFile(Path("isbn.txt"), "A\r\n");
  testing::CliRun run =
      Run({"extract", "--supplier", "supplier.iso", "--isbn-list", "isbn.txt",
           "--out", "out.iso", "--order", "isbn"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(ReadFile(Path("out.iso")), BookRecord("1", "A") + "\r\n");
  EXPECT_NE(ReadFile(Path("ErrorLog.txt")).find(bad), std::string::npos);
}

// Each case must exit with status 2. Where a message is given, stderr must match it exactly; an
// empty message means only the status is checked.
TEST_F(ListCliTest, InputProblemsAndUsageErrors) {
  WriteFile(Path("list.txt"), "A\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"check-isbn", "--supplier", "list.txt", "--lacks", "l.txt"},
       2,
       "请指定采购方ISBN文件。\n"},
      {{"check-isbn", "--buyer", "list.txt", "--supplier", "list.txt"},
       2,
       "最少需要指定一个输出文件。\n"},
      {{"extract", "--supplier", "list.txt", "--isbn-list", "none.txt"},
       2,
       "请指定要采购的ISBN文件！\n"},
      {{"extract", "--supplier", "list.txt", "--isbn-list", "list.txt"},
       2,
       "请指定你要输出的ISBN文件的文件名和路径！\n"},
      {{"extract", "--supplier", "list.txt", "--isbn-list", "list.txt", "--out",
        "o.iso", "--order", "title"},
       2,
       ""},
      {{"check-isbn", "list.txt"}, 2, ""},
      {{"extract", "--bogus"}, 2, ""},
  };
  for (const Case& c : cases) {
    // Labels a failure with the case's last argument.
    SCOPED_TRACE(c.args.back());
    testing::CliRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err);
    }
  }
  // The refused cases named l.txt and o.iso as outputs; neither may have been created.
  EXPECT_FALSE(std::filesystem::exists(Path("l.txt")));
  EXPECT_FALSE(std::filesystem::exists(Path("o.iso")));
  // --help on either subcommand is a success and prints usage text on stdout.
  for (const char* command : {"check-isbn", "extract"}) {
    testing::CliRun help = Run({command, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("用法"), std::string::npos);
  }
}

}  // namespace
}  // namespace veltrane
