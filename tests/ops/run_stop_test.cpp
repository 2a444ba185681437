// "停止" between records, whichever reader the operation walks with (the
// record scanner, the line reader, the line copier of a merge): the run
// ends with RunStopped, the output it had begun is gone and the file the
// user had under that name stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ops/dedup.h"
#include "ops/isbn_check.h"
#include "ops/isbn_out.h"
#include "ops/merge_iso.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::BookRecord;
using testing::ReadFile;
using testing::RecordingHost;
using testing::TempDir;
using testing::WriteFile;

TEST(RunStopTest, StopDiscardsTheNewOutputAndKeepsTheUsersFile) {
  TempDir dir;
  std::string records, lines;
  for (int i = 0; i < 50; ++i) {
    records += BookRecord(std::to_string(i), "7-5006-3772-1") + "\r\n";
    lines += "7-5006-377" + std::to_string(i) + "\r\n";
  }
  WriteFile(dir.Path("in.iso"), records);
  WriteFile(dir.Path("in.txt"), lines);
  const std::string out = dir.Path("out.txt");

  const struct {
    const char* name;
    std::function<void(OperationHost&)> run;
  } runs[] = {
      {"isbn-out (scanner)",
       [&](OperationHost& host) {
         RunIsbnOut({dir.Path("in.iso"), out, false}, host);
       }},
      {"dedup-isbn (line reader)",
       [&](OperationHost& host) {
         RunDedupIsbn({dir.Path("in.txt"), out}, host);
       }},
      {"check-isbn (ForEachLine)",
       [&](OperationHost& host) {
         RunIsbnCheck({dir.Path("in.txt"), dir.Path("in.txt"), false, out, ""},
                      host);
       }},
      {"merge (line copy)",
       [&](OperationHost& host) {
         RunMergeIso({{dir.Path("in.iso"), dir.Path("in.txt")}, out}, host);
       }},
  };
  for (const auto& run : runs) {
    WriteFile(out, "kept\r\n");
    RecordingHost host;
    host.stop_at = 3;
    EXPECT_THROW(run.run(host), RunStopped) << run.name;
    EXPECT_EQ(ReadFile(out), "kept\r\n") << run.name;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp"),
                std::string::npos)
          << run.name << ": " << entry.path();
    }
  }
}

}  // namespace
}  // namespace veltrane
