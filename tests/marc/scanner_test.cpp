/*
 * Tests the MARC file scanner, which splits a file into records and hands each one to a handler
 * with a record number counted from 1. Separators, junk and damaged lengths are skipped along the
 * way. ScanBytes is the shared harness: it writes bytes to a temp file, scans them, and checks
 * that the count, the offsets and a re-read through RecordReader all agree with the scan. The
 * other tests cover stops asked by the handler or the host, handler exceptions that are logged and
 * answered through RecordingHost, fatal errors, the error log entry layout, leader recognition,
 * 64-bit positions and real sample files.
 */
#include "marc/scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "marc/error_log.h"
#include "marc/record.h"
#include "marc/record_reader.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using namespace std::string_literals;
using testing::BookRecord;
using testing::ReadFile;
using testing::RecordingHost;
using testing::TempDir;
using testing::WriteFile;

// Holds what one scan produced: the scanner's return value, plus each record's text and record
// number in hand-over order.
struct Scanned {
  int64_t returned = 0;
  std::vector<std::string> records;
  std::vector<int64_t> numbers;
};

// The handler ignores its continue flag, so the scan always runs to the end of the file. A table
// case fails if scanning, counting or re-reading disagree in any way.
Scanned ScanBytes(const std::string& bytes) {
  TempDir dir;
  std::string path = dir.Path("in.iso");
  WriteFile(path, bytes);
  Scanned out;
  RecordingHost host;
  std::vector<int64_t> offsets;
  out.returned = ScanMarcFileAt(
      path,
      [&](int64_t rec_no, std::string_view text, int64_t offset, bool&) {
        out.numbers.push_back(rec_no);
        out.records.emplace_back(text);
        offsets.push_back(offset);
      },
      host);
  // The plain count must equal the number of records handed over.
  EXPECT_EQ(CountMarcRecords(path), out.returned);
  // Counting finds the same records at the same offsets.
  std::vector<int64_t> counted;
  EXPECT_EQ(CountMarcRecordsAt(
                path, [&](int64_t offset) { counted.push_back(offset); }),
            out.returned);
  // The offsets are compared as whole vectors, so both order and count must match.
  EXPECT_EQ(counted, offsets);
  // Every record reads again from its offset exactly as it was handed over.
  if (!offsets.empty()) {
    RecordReader reader(path);
    for (size_t i = 0; i < offsets.size(); ++i) {
      // Streaming the index names the record that differs.
      EXPECT_EQ(reader.ReadAt(offsets[i]), out.records[i]) << i;
    }
  }
  return out;
}

// These three records have distinct content, so order and identity can be checked by plain
// equality.
const std::string kR1 = BookRecord("r1", "7-5006-3772-1");
const std::string kR2 = BookRecord("r2", "7-111-22222-0");
const std::string kR3 = BookRecord("r3", "7-222-33333-3");

// Overwrites the first five bytes of the record with `length` as five zero-padded digits, so 927
// becomes "00927". The buffer holds those five digits plus the terminator.
std::string WithLength(std::string record, int64_t length) {
  char digits[6];
  std::snprintf(digits, sizeof digits, "%05lld",
                static_cast<long long>(length));
  record.replace(0, 5, digits);
  return record;
}

TEST(ScannerTest, HandsOverEveryRecordWithoutSeparators) {
  // The CR/LF pairs, and the run of LF, NUL and 0x1D bytes before kR3, are all skipped and never
  // reach the handler. The "s" suffix keeps the embedded NULs, which a plain literal would stop
  // at.
  Scanned s = ScanBytes(kR1 + "\r\n" + kR2 + "\r\n\n\0\0\x1D"s + kR3 + "\r\n");
  EXPECT_EQ(s.records, (std::vector<std::string>{kR1, kR2, kR3}));
  EXPECT_EQ(s.numbers, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(s.returned, 3);
}

TEST(ScannerTest, NulInsideRecordReachesHandlerAsBlank) {
  std::string broken = kR1;
  // The NUL at offset 30 lies inside kR1. The record is still handed over, with a space in its
  // place, and kR2 still follows it.
  broken[30] = '\0';
  Scanned s = ScanBytes(broken + kR2);
  ASSERT_EQ(s.records.size(), 2u);
  std::string expected = kR1;
  expected[30] = ' ';
  EXPECT_EQ(s.records[0], expected);
}

TEST(ScannerTest, DamagedLengthsAndJunkAreSkipped) {
  // This is kR1's real length, the base that the damaged lengths are derived from.
  const int64_t n1 = static_cast<int64_t>(kR1.size());
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> records;
  };
  // A length 50 bytes too short cuts record one at n1-50, and scanning then finds kR2. A length 30
  // bytes too long takes kR2's first 30 bytes into record one, yet kR2 is still read whole from
  // its own start. A record cut off by the end of the file is padded with spaces to its declared
  // length. A header before the first record makes the file yield nothing. "00010nam0" declares
  // only 10 bytes and is skipped.
  std::vector<Case> cases = {
      {"length 50 too short: cut short, next record found",
       WithLength(kR1, n1 - 50) + "\r\n" + kR2 + "\r\n" + kR3,
       {WithLength(kR1, n1 - 50).substr(0, n1 - 50), kR2, kR3}},
      {"length 30 too long: swallows 30 bytes, next read again",
       WithLength(kR1, n1 + 30) + kR2 + kR3,
       {(WithLength(kR1, n1 + 30) + kR2).substr(0, n1 + 30), kR2, kR3}},
      {"junk text between records",
       kR1 + "garbage 12 ###\r\n" + kR2,
       {kR1, kR2}},
      {"NUL run between records",
       kR1 + std::string(5000, '\0') + kR2,
       {kR1, kR2}},
      {"more than a megabyte of junk",
       kR1 + std::string(3 << 20, 'j') + kR2,
       {kR1, kR2}},
      {"text header before the first record", "HEADER\r\n" + kR1 + kR2, {}},
      {"empty file", "", {}},
      {"record cut off by the end of the file",
       kR1 + kR2.substr(0, 40),
       {kR1, kR2.substr(0, 40) + std::string(kR2.size() - 40, ' ')}},
      {"a leader-like start that is too short to be a record",
       kR1 + "00010nam0" + kR2,
       {kR1, kR2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scanned s = ScanBytes(c.bytes);
    EXPECT_EQ(s.records, c.records);
    // The return value must equal the number of records handed over.
    EXPECT_EQ(s.returned, static_cast<int64_t>(c.records.size()));
  }
}

// A missing file and a path naming the temp folder itself both give zero. The handler fails the
// test if it is ever called.
TEST(ScannerTest, MissingFileAndFolderGiveZero) {
  TempDir dir;
  RecordingHost host;
  auto never = [](int64_t, std::string_view, bool&) { FAIL(); };
  EXPECT_EQ(ScanMarcFile(dir.Path("missing.iso"), never, host), 0);
  EXPECT_EQ(ScanMarcFile(dir.Path(""), never, host), 0);
}

TEST(ScannerTest, HandlerStopsTheScan) {
  TempDir dir;
  std::string path = dir.Path("in.iso");
  WriteFile(path, kR1 + kR2 + kR3 + kR1);
  RecordingHost host;
  int64_t returned = ScanMarcFile(
      path,
      [](int64_t rec_no, std::string_view, bool& cont) {
        // Clearing `cont` on record 3 ends the scan after that record, so the fourth record (a
        // repeat of kR1) is never handed over.
        if (rec_no == 3) cont = false;
      },
      host);
  EXPECT_EQ(returned, 3);
}

TEST(ScannerTest, FailedRecordIsLoggedAndUserDecides) {
  // Runs twice: after the handler throws MarcFormatError on record 2, the host answers either
  // continue or cancel.
  for (bool go_on : {true, false}) {
    SCOPED_TRACE(go_on ? "continue" : "cancel");
    TempDir dir;
    std::string path = dir.Path("in.iso");
    std::string log = dir.Path("log.txt");
    ::setenv("VELTRANE_ERROR_LOG", log.c_str(), 1);
    WriteFile(path, kR1 + kR2 + kR3);
    RecordingHost host;
    // One answer is queued for the single failure.
    host.answers = {go_on};
    std::vector<int64_t> seen;
    int64_t returned = ScanMarcFile(
        path,
        [&](int64_t rec_no, std::string_view, bool& cont) {
          seen.push_back(rec_no);
          if (rec_no == 2) {
            cont = false;  // overruled by "continue"
            throw MarcFormatError("bad");
          }
        },
        host);
    EXPECT_EQ(host.failed_records, std::vector<int64_t>{2});
    // With continue, record 3 is still handed over and counted. With cancel, the scan ends after
    // record 2, which is still counted.
    EXPECT_EQ(returned, go_on ? 3 : 2);
    EXPECT_EQ(seen.size(), go_on ? 3u : 2u);
    std::string entry = ReadFile(log);
    // The entry carries record number 2 after a fixed label and ends with CRLF. It also holds
    // record 2's raw text, while record 1, which succeeded, is absent.
    EXPECT_NE(entry.find("\xBC\xC7\xC2\xBC\xA3\xBA"
                         "2\r\n"),
              std::string::npos);
    EXPECT_NE(entry.find(kR2), std::string::npos);
    EXPECT_EQ(entry.find(kR1), std::string::npos);
  }
}

// A system_error thrown by the handler leaves the scan as is and is not reported to the host as a
// failed record.
TEST(ScannerTest, FatalErrorsEndTheScanInsteadOfBeingLogged) {
  TempDir dir;
  std::string path = dir.Path("in.iso");
  WriteFile(path, kR1 + kR2);
  RecordingHost host;
  auto fail = [](int64_t, std::string_view, bool&) {
    throw std::system_error(EIO, std::generic_category(), "disk");
  };
  EXPECT_THROW(ScanMarcFile(path, fail, host), std::system_error);
  EXPECT_TRUE(host.failed_records.empty());
}

// A stop asked during a record ends the scan before the next one, unless the
// handler ended the scan itself (its own stop keeps its work).
TEST(ScannerTest, StopEndsTheScanBetweenRecords) {
  TempDir dir;
  std::string path = dir.Path("in.iso");
  WriteFile(path, kR1 + kR2 + kR1);
  for (bool handler_stops : {false, true}) {
    RecordingHost host;
    host.stop_at = 1;
    std::vector<int64_t> seen;
    // The handler moves the host's progress to the record number, so with stop_at set to 1 the
    // stop arises while record 1 is being handled.
    auto hand = [&](int64_t rec_no, std::string_view, bool& cont) {
      seen.push_back(rec_no);
      host.SetProgressPosition(rec_no);
      if (handler_stops && host.StopRequested()) cont = false;
    };
    if (handler_stops) {
      // If the handler clears `cont` itself, the scan returns normally with one record. Otherwise
      // the scanner throws RunStopped before record 2.
      EXPECT_EQ(ScanMarcFile(path, hand, host), 1);
    } else {
      EXPECT_THROW(ScanMarcFile(path, hand, host), RunStopped);
    }
    EXPECT_EQ(seen, std::vector<int64_t>{1});
  }
}

TEST(ScannerTest, UnwritableErrorLogEndsTheScan) {
  TempDir dir;
  std::string path = dir.Path("in.iso");
  WriteFile(path, kR1);
  ::setenv("VELTRANE_ERROR_LOG", dir.Path("no/such/folder/log.txt").c_str(), 1);
  RecordingHost host;
  auto fail = [](int64_t, std::string_view, bool&) {
    throw MarcFormatError("bad");
  };
  EXPECT_THROW(ScanMarcFile(path, fail, host), std::system_error);
}

TEST(ErrorLogTest, EntryFormat) {
  // The entry starts with a dashed line carrying the timestamp, then fixed labels before the path,
  // the record number and the record text. Each line ends in CRLF, except the closing marker line,
  // which has none. The record's 0x1E and 0x1D bytes are kept as they are.
  EXPECT_EQ(ErrorLogEntry("2026-12-11 09:05:03", "/d/a.iso", 7, "REC\x1E\x1D"),
            "//2026-12-11 09:05:03-------------\r\n"
            "\xCE\xC4\xBC\xFE\xA3\xBA/d/a.iso\r\n"
            "\xBC\xC7\xC2\xBC\xA3\xBA"
            "7\r\n"
            "MARC\xA3\xBA\r\n"
            "REC\x1E\x1D\r\n"
            "//\\\\\\----------------");
}

TEST(IsLeaderStartTest, Table) {
  EXPECT_TRUE(IsLeaderStart("01234nam"));
  EXPECT_TRUE(IsLeaderStart("99999zvs"));
  // Each of these is refused: a space among the digits, only four digits, an uppercase letter,
  // letters outside the accepted ones, and only seven bytes.
  for (const char* bad : {"0123nam0", "01234Nam", "01234nhm", "01234nab",
                          "01234na", "0123 nam"}) {
    EXPECT_FALSE(IsLeaderStart(bad)) << bad;
  }
}

// A record beyond the 4 GiB mark of a sparse file: positions are 64-bit.
TEST(ScannerTest, FindsRecordsBeyondFourGigabytes) {
  TempDir dir;
  std::string path = dir.Path("big.iso");
  WriteFile(path, kR1);
  // 4.5 × 2^30 = 4831838208 bytes. Growing the file past kR1 leaves a NUL hole beyond the 32-bit
  // range, and kR2 is appended after it.
  const auto beyond = static_cast<std::uintmax_t>(4.5 * (1ull << 30));
  std::filesystem::resize_file(path, beyond);  // a hole of NULs
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << kR2;
  }
  RecordingHost host;
  std::vector<std::string> records;
  ScanMarcFile(
      path,
      [&](int64_t, std::string_view text, bool&) {
        records.emplace_back(text);
      },
      host);
  // Both records are found, with kR2 beyond the hole.
  EXPECT_EQ(records, (std::vector<std::string>{kR1, kR2}));
}

// Every real sample file, damaged ones included, scans without a crash and
// every record handed over is either read and rebuilt or refused cleanly.
TEST(ScannerTest, RealSampleFiles) {
  std::optional<std::string> samples = testing::SamplesDir();
  if (!samples) GTEST_SKIP() << "sample folder absent";
  int64_t total = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(*samples + "/marc")) {
    SCOPED_TRACE(entry.path().filename().string());
    RecordingHost host;
    int64_t count = ScanMarcFile(
        entry.path().string(),
        [](int64_t, std::string_view text, bool&) {
          TMarcRecord record = TMarcRecord::Create(text);
          std::string iso = record.GetIsoText("20260101000000.0");
          // A rebuilt record's first five digits must equal the length of its ISO text, so the
          // leader written matches what was built.
          EXPECT_EQ(std::stoll(iso.substr(0, 5)),
                    static_cast<long long>(iso.size()));
        },
        host);
    // For every sample file, counting must agree with scanning.
    EXPECT_EQ(count, CountMarcRecords(entry.path().string()));
    total += count;
  }
  EXPECT_GT(total, 3000);
  // This one named sample must hold exactly 20 records.
  EXPECT_EQ(CountMarcRecords(*samples + "/marc/pymarc__marc.dat"), 20);
}

}  // namespace
}  // namespace veltrane
