// Several scanning stations at once: veltrane-cli scan processes in
// continuous mode share one purchasing database, on the server and in one
// SQLite file. Whatever the interleaving, each code's answers must replay
// as the continuous rule gives them one after another, and the stored
// purchase must be their sum in one row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "cli/cli_runner.h"
#include "db/db_probe.h"
#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::Engine;

constexpr int kStations = 8;
constexpr int kCodes = 1000;
constexpr int kTarget = 3;

// One station's answer for a code: the copies it saw bought before and the
// copies it bought.
struct Answer {
  int bought_before = 0;
  int bought = 0;
};

class StationsTest : public ::testing::TestWithParam<Engine> {};

INSTANTIATE_TEST_SUITE_P(Engines, StationsTest, testing::AllEngines(),
                         testing::EngineName);

TEST_P(StationsTest, ContinuousScansNeitherLoseNorDoubleAPurchase) {
  testing::TempDir dir;
  std::string db;
  VELTRANE_FRESH_DATABASE_OR_SKIP(GetParam(), dir, db);
  std::vector<std::string> codes;
  for (int i = 0; i < kCodes; ++i) codes.push_back("C" + std::to_string(i));

  // Every station scans every code once, each in its own order.
  std::vector<testing::CliRun> runs(kStations);
  std::vector<std::thread> stations;
  for (int s = 0; s < kStations; ++s) {
    std::vector<std::string> order = codes;
    std::shuffle(order.begin(), order.end(), std::mt19937(s));
    std::string input;
    for (const std::string& code : order) input += code + "\n";
    const std::string work = dir.Path("station" + std::to_string(s));
    std::filesystem::create_directory(work);
    stations.emplace_back([&runs, s, work, input, db] {
      runs[s] = testing::RunCli(work,
                                {"scan", "--mode", "continuous", "--convert",
                                 "4", "--target", std::to_string(kTarget),
                                 "--db", db},
                                input);
    });
  }
  for (std::thread& station : stations) station.join();

  const std::regex line(
      R"((C\d+)\t现有\[0\]本，(?:已采购\[(\d+)\]本，)?(?:继续采购\[(\d+)\]本|不做采购))");
  std::map<std::string, std::vector<Answer>> answers;
  for (const testing::CliRun& run : runs) {
    ASSERT_EQ(run.status, 0) << run.err;
    size_t lines = 0;
    std::istringstream out(run.out);
    for (std::string text; std::getline(out, text);) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(text, m, line)) << text;
      answers[m[1]].push_back(
          {m[2].matched ? std::stoi(m[2]) : 0,
           m[3].matched ? std::stoi(m[3]) : 0});
      ++lines;
    }
    EXPECT_EQ(lines, codes.size());
  }

  // Replayed in the order of what each answer saw, the answers follow the
  // rule: buy what is missing to the target, given what was bought before.
  std::map<std::string, int> totals;
  for (auto& [code, list] : answers) {
    std::sort(list.begin(), list.end(), [](const Answer& a, const Answer& b) {
      return a.bought_before != b.bought_before
                 ? a.bought_before < b.bought_before
                 : a.bought > b.bought;
    });
    int total = 0;
    for (const Answer& a : list) {
      ASSERT_EQ(a.bought_before, total) << code;
      ASSERT_EQ(a.bought, std::max(0, kTarget - total)) << code;
      total += a.bought;
    }
    totals[code] = total;
  }
  ASSERT_EQ(totals.size(), codes.size());

  const std::vector<std::string> rows = testing::QueryColumn(
      db, "SELECT CAST(isbn AS TEXT) || ':' || rsnumber FROM locale");
  EXPECT_EQ(rows.size(), codes.size());  // one row per code
  for (const std::string& row : rows) {
    const size_t colon = row.find(':');
    EXPECT_EQ(std::stoi(row.substr(colon + 1)), totals[row.substr(0, colon)])
        << row;
  }
}

// A script cannot be asked for a server's password: it comes from libpq's
// own places, and the message names them when none gives it.
TEST(ServerPasswordCliTest, PasswordComesFromTheEnvironment) {
  testing::TempDir dir;
  const std::optional<std::string> db = testing::FreshPasswordDatabase(dir);
  if (!db) GTEST_SKIP() << "no PostgreSQL test server";
  const testing::CliRun refused =
      testing::RunCli(dir.Path(""), {"purchases", "list", "--db", *db});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("数据库服务器需要密码：" + *db), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("PGPASSWORD"), std::string::npos) << refused.err;

  ::setenv("PGPASSWORD", testing::kTestServerPassword, 1);
  const testing::CliRun listed =
      testing::RunCli(dir.Path(""), {"purchases", "list", "--db", *db});
  ::unsetenv("PGPASSWORD");
  EXPECT_EQ(listed.status, 0) << listed.err;
}

}  // namespace
}  // namespace veltrane
