/*
 * Runs many scanning processes purchasing at once and then checks the database. RunScanStations
 * deals the codes round-robin into one file per station, starts each station as a new process of
 * this same program, and uses two pipes as a barrier. Each station writes one byte on descriptor 3
 * once its database is open, and all of them start when the parent closes the go pipe's write end.
 * StationMain times and counts each scan and writes a results file, which the parent sums before
 * comparing the locale table with the totals.
 */
#include "bench/scan_stations.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "bench/bench_util.h"
#include "bench/latency.h"
#include "db/main_data.h"
#include "ops/scan_station.h"

extern char** environ;

namespace veltrane {
namespace {

// Fixed descriptor numbers shared by both sides: SpawnStation maps the pipe ends onto them, and
// StationMain reads and writes them directly.
constexpr int kReadyFd = 3;
constexpr int kGoFd = 4;
// The settings of the single-station figures: ISBN-10 with hyphens (the
// catalogue's 010 $a) and a target so high that every scan buys.
const ScanSettings kSettings{0, 1000000, false, false};

// One station's counts, or their sum over all stations; ms holds one latency per scan, so its size
// is the number of scans.
struct StationResult {
  int64_t bought = 0;
  int64_t copies = 0;
  int64_t errors = 0;
  int64_t not_bought = 0;
  std::vector<double> ms;
};

// A station's results file: "bought B copies C errors E not_bought N", then
// one latency in milliseconds per line.
StationResult ReadResults(const std::string& path) {
  // A missing or short file fails this header read and throws; the label words go into word and
  // are not checked.
  std::ifstream in(path);
  StationResult result;
  std::string word;
  if (!(in >> word >> result.bought >> word >> result.copies >> word >>
        result.errors >> word >> result.not_bought)) {
    throw std::runtime_error("a station reported nothing: " + path);
  }
  for (double ms; in >> ms;) result.ms.push_back(ms);
  return result;
}

// User plus system time, e.g. 1 s 600000 µs user and 0 s 500000 µs system give 1 + 1.1 = 2.1 s.
double UsageCpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
             1e6;
}

pid_t SpawnStation(const std::string& self, const std::string& db,
                   const std::string& codes, const std::string& results,
                   int ready_fd, int go_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready_fd, kReadyFd);
  posix_spawn_file_actions_adddup2(&actions, go_fd, kGoFd);
  // The argv layout StationMain expects: argv[2] the database, argv[3] the codes file, argv[4] the
  // results file, so argc is 5.
  std::vector<std::string> args = {self, kStationOption, db, codes, results};
  std::vector<char*> argv;
  // These pointers point into args, which must outlive the posix_spawn call.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc =
      posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start a station");
  return pid;
}

// Whether the locale table holds what the scans bought (the codes are
// distinct: one row per scan that bought, with its copies): prints the rows
// and the copies they add up to.
void CheckPurchases(const std::string& db, const StationResult& all) {
  std::unique_ptr<TMainData> data = TMainData::Open(db);
  TableCursor& locale = data->LocaleTable();
  int64_t copies = 0;
  for (locale.First(); !locale.Eof(); locale.Next()) {
    copies += locale.Integer("rsnumber");
  }
  std::printf("    afterwards: %lld purchase rows, %lld copies (%s)\n",
              static_cast<long long>(locale.RecordCount()),
              static_cast<long long>(copies),
              locale.RecordCount() == all.bought && copies == all.copies
                  ? "as the scans answered"
                  : "DIFFERS from the scans' answers");
}

// The copies a continuous scan's answer says it bought: "...继续采购[N]本".
int64_t CopiesBought(const std::string& answer) {
  const std::string_view mark = "继续采购[";
  const size_t at = answer.find(mark);
  if (at == std::string::npos) return 0;
  // stoll reads the digits after the mark and stops at the closing bracket.
  return std::stoll(answer.substr(at + mark.size()));
}

}  // namespace

void RunScanStations(const std::string& self, const std::string& db,
                     const std::vector<std::string>& codes, int stations,
                     const std::string& folder) {
  std::vector<std::string> results;
  for (int s = 0; s < stations; ++s) {
    const std::string name = folder + "/station" + std::to_string(s);
    std::ofstream out(name + ".codes");
    // Round-robin: with 10 codes and 3 stations, station 0 gets indexes 0, 3, 6, 9, station 1 gets
    // 1, 4, 7 and station 2 gets 2, 5, 8.
    for (size_t i = static_cast<size_t>(s); i < codes.size();
         i += static_cast<size_t>(stations)) {
      out << codes[i] << '\n';
    }
    results.push_back(name + ".results");
  }
  int ready[2];
  int go[2];
  // Close-on-exec keeps these descriptors out of the children; only the duplicates on 3 and 4 are
  // inherited, since dup2 clears the flag on the copy.
  if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<pid_t> pids;
  for (int s = 0; s < stations; ++s) {
    pids.push_back(SpawnStation(
        self, db, folder + "/station" + std::to_string(s) + ".codes",
        results[static_cast<size_t>(s)], ready[1], go[0]));
  }
  ::close(ready[1]);
  ::close(go[0]);
  // Every station has its database open before any of them scans.
  int open = 0;
  // One byte per station; once the parent's and every station's write ends are closed, read
  // returns 0 and the loop ends with open below stations.
  for (char byte; open < stations && ::read(ready[0], &byte, 1) == 1;) ++open;
  ::close(ready[0]);
  // Closing go[1] next gives every station end of file on descriptor 4 at once, so the clock
  // covers their release.
  const auto start = std::chrono::steady_clock::now();
  ::close(go[1]);
  double cpu = 0;
  int crashed = 0;
  for (pid_t pid : pids) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    cpu += UsageCpuSeconds(usage);
    // A station killed by a signal or exiting non-zero counts as failed.
    crashed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  const double wall = SecondsSince(start);
  if (open < stations || crashed > 0) {
    throw std::runtime_error(std::to_string(stations - open) +
                             " stations did not open the database, " +
                             std::to_string(crashed) + " failed");
  }

  StationResult all;
  for (const std::string& path : results) {
    StationResult one = ReadResults(path);
    all.bought += one.bought;
    all.copies += one.copies;
    all.errors += one.errors;
    all.not_bought += one.not_bought;
    all.ms.insert(all.ms.end(), one.ms.begin(), one.ms.end());
  }
  const double scans = static_cast<double>(all.ms.size());
  std::printf(
      "%d stations at once, %zu continuous scans: %lld bought, %lld database "
      "errors, %lld not bought; %.2f s, %.0f scans/s\n"
      "    per scan: %s\n"
      "    stations' CPU %.2f s (%.3f ms per scan)\n",
      stations, all.ms.size(), static_cast<long long>(all.bought),
      static_cast<long long>(all.errors),
      static_cast<long long>(all.not_bought), wall, scans / wall,
      LatencyText(all.ms).c_str(), cpu, cpu * 1000.0 / scans);
  // The database is reopened only after every station has exited.
  CheckPurchases(db, all);
}

int StationMain(int argc, char** argv) {
  // Exit status 2 for a wrong argument count, 1 when the ready byte or the results file cannot be
  // written.
  if (argc != 5) return 2;
  std::vector<std::string> codes;
  {
    std::ifstream in(argv[3]);
    for (std::string code; std::getline(in, code);) codes.push_back(code);
  }
  std::unique_ptr<TMainData> data = TMainData::Open(argv[2]);
  ContinuousTab continuous(*data, kSettings);
  // Sent only after the database is open and the tab built, so that setup stays out of the timed
  // run.
  if (::write(kReadyFd, "r", 1) != 1) return 1;
  ::close(kReadyFd);
  // Blocks until the parent closes the write end; read then returns 0.
  for (char byte; ::read(kGoFd, &byte, 1) > 0;) {
  }

  StationResult result;
  std::unordered_map<std::string, int> first_errors;
  for (const std::string& code : codes) {
    const auto start = std::chrono::steady_clock::now();
    try {
      continuous.PurchaseScan(code);
      // An answer without a copy count, or with zero, counts as not bought.
      if (const int64_t copies = CopiesBought(continuous.result().text)) {
        ++result.bought;
        result.copies += copies;
      } else {
        ++result.not_bought;
      }
    } catch (const DatabaseError& error) {
      ++result.errors;
      // Each distinct error message is printed only on its first occurrence.
      if (first_errors[error.what()]++ == 0) {
        std::fprintf(stderr, "station: %s\n", error.what());
      }
    }
    // Recorded for every scan, including those that threw.
    result.ms.push_back(SecondsSince(start) * 1000.0);
  }
  std::ofstream out(argv[4]);
  out << "bought " << result.bought << " copies " << result.copies << " errors "
      << result.errors << " not_bought " << result.not_bought << '\n';
  for (double ms : result.ms) out << ms << '\n';
  return out ? 0 : 1;
}

}  // namespace veltrane
