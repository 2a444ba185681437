/*
 * Tests ReadInChildProcess, which takes a reader function and the file name and returns the
 * workbook the reader built. The first test checks the workbook comes back whole: sheet count,
 * active index, names, an empty sheet, and a text with an embedded NUL and CR LF at the far corner
 * 65535,255. The second checks that a WorkbookError thrown by the reader keeps its message, and
 * that an aborting reader becomes a WorkbookError naming the file.
 */
#include "sheet/isolated_read.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sheet/workbook_io.h"

namespace veltrane::sheet_internal {
namespace {

TEST(IsolatedReadTest, HandsTheChildsWorkbookBack) {
  Workbook book;
  book.sheets.emplace_back("清单").SetCell(0, 0, "ISBN");
  // Built with an explicit length of 5 so the NUL byte stays part of the text instead of ending
  // it.
  book.sheets[0].SetCell(65535, 255, std::string("a\0b\r\n", 5));
  book.sheets.emplace_back("");
  book.active = 1;
  Workbook back = ReadInChildProcess([&] { return book; }, "f.xls");
  ASSERT_EQ(back.sheets.size(), 2u);
  EXPECT_EQ(back.active, 1u);
  EXPECT_EQ(back.sheets[0].name(), "清单");
  EXPECT_EQ(back.sheets[0].cell_count(), 2u);
  EXPECT_EQ(back.sheets[0].Cell(0, 0), "ISBN");
  EXPECT_EQ(back.sheets[0].Cell(65535, 255), std::string("a\0b\r\n", 5));
  EXPECT_EQ(back.sheets[1].cell_count(), 0u);
}

TEST(IsolatedReadTest, AChildsErrorOrDeathIsAnErrorNamingTheFile) {
  try {
    ReadInChildProcess([]() -> Workbook { throw WorkbookError("坏表 f.xls"); }, "f.xls");
    ADD_FAILURE();
  } catch (const WorkbookError& error) {
    EXPECT_STREQ(error.what(), "坏表 f.xls");
  }
  try {
    // An abort in this process would end the whole test run, so reaching the catch shows the
    // reader ran in another process; the message must still contain the full path.
    ReadInChildProcess([]() -> Workbook { std::abort(); }, "/x/f.xls");
    ADD_FAILURE();
  } catch (const WorkbookError& error) {
    EXPECT_NE(std::string(error.what()).find("/x/f.xls"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace veltrane::sheet_internal
