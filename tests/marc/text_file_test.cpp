/*
 * Tests the line-based text helpers: counting lines, finding an exact line, appending CRLF-ended
 * lines, and walking lines while polling for a stop. CR, LF and CRLF each end a line, and a last
 * line needs no terminator. A missing file gives zero, false or a system_error depending on the
 * helper.
 */
#include "marc/text_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(TextFileTest, CountLines) {
  TempDir dir;
  // A trailing terminator adds no line ("a\r\nb\r\n" gives 2), but an empty line between two
  // terminators counts ("a\r\n\r\nb" gives 3). A lone CR also splits lines.
  struct Case {
    const char* bytes;
    int64_t lines;
  } cases[] = {{"", 0},       {"a\r\nb", 2}, {"a\r\nb\r\n", 2}, {"\r\n", 1},
               {"a\nb\n", 2}, {"a\rb", 2},   {"a\r\n\r\nb", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteFile(dir.Path("f.txt"), c.bytes);
    EXPECT_EQ(CountLines(dir.Path("f.txt")), c.lines);
  }
  EXPECT_EQ(CountLines(dir.Path("missing.txt")), 0);
}

TEST(TextFileTest, FileHasLineIsExact) {
  TempDir dir;
  WriteFile(dir.Path("f.txt"), "7-5006-3772-1\r\nabc \r\nlast");
  EXPECT_TRUE(FileHasLine(dir.Path("f.txt"), "7-5006-3772-1"));
  EXPECT_TRUE(FileHasLine(dir.Path("f.txt"), "abc "));
  EXPECT_TRUE(FileHasLine(dir.Path("f.txt"), "last"));
  // Matching is against whole lines and is case-sensitive, so trailing spaces must match too.
  EXPECT_FALSE(FileHasLine(dir.Path("f.txt"), "abc"));
  EXPECT_FALSE(FileHasLine(dir.Path("f.txt"), "ABC "));
  EXPECT_FALSE(FileHasLine(dir.Path("missing.txt"), "x"));
}

TEST(TextFileTest, AppendLineCreatesAndAppends) {
  TempDir dir;
  AppendLine(dir.Path("log.txt"), "one");
  AppendLine(dir.Path("log.txt"), "two");
  // Every append ends its line with CRLF, and the first call creates the file.
  EXPECT_EQ(ReadFile(dir.Path("log.txt")), "one\r\ntwo\r\n");
  // A missing folder is not created; the call throws instead.
  EXPECT_THROW(AppendLine(dir.Path("no/dir/log.txt"), "x"), std::system_error);
}

TEST(TextFileTest, ForEachLineVisitsEveryLineInOrder) {
  TempDir dir;
  WriteFile(dir.Path("f.txt"), "a \r\n\r\nb\nc\rd");
  std::vector<std::string> lines;
  StopPoll never;
  ForEachLine(
      dir.Path("f.txt"),
      [&](const std::string& line) { lines.push_back(line); }, never);
  // The empty line between two CRLFs is visited as "".
  EXPECT_EQ(lines, (std::vector<std::string>{"a ", "", "b", "c", "d"}));
  EXPECT_THROW(ForEachLine(
                   dir.Path("missing.txt"), [](const std::string&) {}, never),
               std::system_error);
}

// A stop asked while a line is handled ends the walk before the next line.
TEST(TextFileTest, ForEachLineStopsBetweenLinesWhenAsked) {
  TempDir dir;
  WriteFile(dir.Path("f.txt"), "a\r\nb\r\nc\r\n");
  // The handler sets this poll's answer, which turns true while "b" is handled. So "c" is never
  // visited, and the walk throws RunStopped.
  struct StopAfterB : StopPoll {
    bool stop = false;
    bool StopRequested() override { return stop; }
  } poll;
  std::vector<std::string> lines;
  EXPECT_THROW(ForEachLine(
                   dir.Path("f.txt"),
                   [&](const std::string& line) {
                     lines.push_back(line);
                     poll.stop = line == "b";
                   },
                   poll),
               RunStopped);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace veltrane
