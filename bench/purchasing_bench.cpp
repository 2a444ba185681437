// veltrane-bench-purchasing: how fast the buyer's catalogue is imported into
// the purchasing database, and how long one scan takes against it.
//
//   veltrane-bench-purchasing [--records N] [--scans S] [--stations P]
//                             [--station-scans T] [--db DB]
//
// Generates a catalogue of N records (default 1,000,000) in a new folder in
// $TMPDIR (or /tmp), times RunBuyerImport of it into a fresh database (a
// file in that folder, or DB: a file or a server URI, whose tables it
// empties first), then scans S (default 2000) distinct random barcodes of
// the catalogue: once in the continuous mode (two lookups and one committed
// purchase per scan, the target set high enough that every scan buys) and
// once in the simple reminder mode (one lookup). Then P stations (default
// 8, processes of this program) scan T (default 10,000) distinct barcodes in
// the continuous mode at once, on an emptied locale table. Last it kills
// (SIGKILL) an import of the same catalogue at a few moments and prints how
// many of the records the import had written before the kill the database
// lost, and in how long a time before the kill those were written. The
// folder is removed at the end. It prints figures; it judges nothing.

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "bench/bench_util.h"
#include "bench/latency.h"
#include "bench/marc_generator.h"
#include "bench/scan_stations.h"
#include "bench/tool_main.h"
#include "db/main_data.h"
#include "db/pg_connection.h"
#include "isbn/convert.h"
#include "ops/buyer_import.h"
#include "ops/scan_station.h"
#include "util/text.h"

namespace veltrane {
namespace {

constexpr const char* kUsage =
    "usage: veltrane-bench-purchasing [--records N] [--scans S] [--stations "
    "P]\n"
    "                                 [--station-scans T] [--db DB]\n"
    "  --records N        records in the generated catalogue (default "
    "1000000)\n"
    "  --scans S          scans timed per mode (default 2000, at most N)\n"
    "  --stations P       stations scanning at once (default 8)\n"
    "  --station-scans T  their scans together (default 10000, at most N)\n"
    "  --db DB            the database: a file or a postgresql:// URI; its\n"
    "                     tables are emptied (default: a new file in the\n"
    "                     benchmark's folder)\n";

constexpr uint64_t kSeed = 20240101;

struct Arguments {
  int64_t records = 1000000;
  int64_t scans = 2000;
  int64_t stations = 8;
  int64_t station_scans = 10000;
  std::string db;  // empty: a file in the work folder
};

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    if (arg == "--db") {
      args.db = argv[++i];
      if (args.db.empty()) return std::nullopt;
      continue;
    }
    int64_t* target = arg == "--records"         ? &args.records
                      : arg == "--scans"         ? &args.scans
                      : arg == "--stations"      ? &args.stations
                      : arg == "--station-scans" ? &args.station_scans
                                                 : nullptr;
    std::optional<int64_t> value = ParseInteger(argv[++i]);
    if (target == nullptr || !value || *value <= 0) return std::nullopt;
    *target = *value;
  }
  if (args.scans > args.records || args.station_scans > args.records ||
      args.stations > 1000) {
    return std::nullopt;
  }
  return args;
}

// Up to `count` distinct barcodes of random records of the catalogue
// (records may share an ISBN; each barcode is taken once, so that every
// continuous scan buys; a small catalogue may have fewer).
std::vector<std::string> RandomBarcodes(int64_t records, int64_t count) {
  std::mt19937_64 rng(kSeed);
  std::uniform_int_distribution<int64_t> pick(1, records);
  std::unordered_set<std::string> chosen;
  std::vector<std::string> barcodes;
  for (int64_t tries = 0;
       static_cast<int64_t>(barcodes.size()) < count && tries < 20 * count;
       ++tries) {
    std::string barcode =
        ConvertIsbn(GenerateIsbn(kSeed, pick(rng)), IsbnFormat::ifEan13, false);
    if (chosen.insert(barcode).second) barcodes.push_back(std::move(barcode));
  }
  return barcodes;
}

// Times `scan` on every barcode and prints the latencies and the CPU time
// per scan.
void PrintLatency(const char* what, const std::vector<std::string>& barcodes,
                  const std::function<void(const std::string&)>& scan) {
  std::vector<double> ms;
  ms.reserve(barcodes.size());
  const double cpu = CpuSeconds();
  for (const std::string& barcode : barcodes) {
    auto start = std::chrono::steady_clock::now();
    scan(barcode);
    ms.push_back(SecondsSince(start) * 1000.0);
  }
  std::printf("%s: %s; CPU %.3f ms per scan (%zu scans)\n", what,
              LatencyText(ms).c_str(),
              (CpuSeconds() - cpu) * 1000.0 / static_cast<double>(ms.size()),
              ms.size());
}

// Opens `db` with both tables emptied.
std::unique_ptr<TMainData> OpenEmpty(const std::string& db) {
  std::unique_ptr<TMainData> data = TMainData::Open(db);
  data->ClearBuyerTable();
  data->ClearLocaleTable();
  return data;
}

// Notes in memory shared with the parent the moment each record was
// written: written[0] counts them, written[n] is record n's steady-clock
// time in nanoseconds.
class TimingHost : public QuietHost {
 public:
  explicit TimingHost(std::atomic<int64_t>* written) : written_(written) {}
  void SetProgressPosition(int64_t position) override {
    written_[position] =
        std::chrono::steady_clock::now().time_since_epoch().count();
    written_[0] = position;
  }

 private:
  std::atomic<int64_t>* written_;
};

// Imports `catalogue` (`records` records) into `db` (emptied first) in a
// child process and kills it `after` seconds after its first record was
// written; prints the records written by then, the rows the database keeps,
// and the work lost: the time from the writing of the first record not kept
// to the kill.
void KillImport(const std::string& catalogue, int64_t records,
                const std::string& db, double after) {
  const size_t bytes =
      sizeof(std::atomic<int64_t>) * static_cast<size_t>(records + 1);
  void* shared = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw std::runtime_error("mmap failed");
  OpenEmpty(db);
  auto* written = static_cast<std::atomic<int64_t>*>(shared);  // zeroed
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    std::unique_ptr<TMainData> data = TMainData::Open(db);
    TimingHost host(written);
    RunBuyerImport({catalogue, {}}, *data, host);
    ::_exit(0);
  }
  while (written[0] == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::duration<double>(after));
  ::kill(child, SIGKILL);
  const int64_t killed_at =
      std::chrono::steady_clock::now().time_since_epoch().count();
  ::waitpid(child, nullptr, 0);
  const int64_t at_kill = written[0];
  std::unique_ptr<TMainData> data = TMainData::Open(db);
  const int64_t kept = data->BuyerTable().RecordCount();
  const double lost_s =
      kept < at_kill ? static_cast<double>(killed_at - written[kept + 1]) / 1e9
                     : 0.0;
  std::printf(
      "SIGKILL %.1f s into the import: %lld records written, %lld kept, %lld "
      "lost, written in the last %.3f s before the kill\n",
      after, static_cast<long long>(at_kill), static_cast<long long>(kept),
      static_cast<long long>(std::max<int64_t>(0, at_kill - kept)), lost_s);
  ::munmap(shared, bytes);
}

int Run(const Arguments& args) {
  const std::string self =
      std::filesystem::canonical("/proc/self/exe").string();
  WorkFolder folder("veltrane-bench-purchasing");
  const std::string catalogue = folder.Path("buyer.iso");
  auto start = std::chrono::steady_clock::now();
  GeneratedFile file = WriteMarcFile(catalogue, {kSeed, 0.0}, args.records);
  std::printf("generated %lld records, %.1f MB, in %.1f s\n",
              static_cast<long long>(file.records),
              static_cast<double>(file.bytes) / 1e6, SecondsSince(start));

  const std::string db = args.db.empty() ? folder.Path("veldata.db") : args.db;
  std::unique_ptr<TMainData> data = OpenEmpty(db);
  QuietHost host;
  start = std::chrono::steady_clock::now();
  const double import_cpu = CpuSeconds();
  auto outcome = RunBuyerImport(
      {catalogue, {CopyOption::Source::kField, "", "905f"}}, *data, host);
  const double import_s = SecondsSince(start);
  const auto& imported = std::get<BuyerImportResult>(outcome);
  std::printf(
      "RunBuyerImport (count + import, copies from 905f): %.1f s (CPU %.1f "
      "s), %.0f records/s, %lld rows",
      import_s, CpuSeconds() - import_cpu,
      static_cast<double>(imported.imported) / import_s,
      static_cast<long long>(imported.imported));
  if (!IsServerUri(db)) {
    std::printf(", database %.1f MB",
                static_cast<double>(std::filesystem::file_size(db)) / 1e6);
  }
  std::printf("\n");

  const std::vector<std::string> barcodes =
      RandomBarcodes(args.records, args.scans);
  ScanSettings settings{0, 1000000, false, false};
  ContinuousTab continuous(*data, settings);
  int64_t bought = 0;
  PrintLatency(
      "ContinuousTab::PurchaseScan", barcodes, [&](const std::string& barcode) {
        continuous.PurchaseScan(barcode);
        bought +=
            continuous.result().text.find("继续采购") != std::string::npos;
      });
  RemindTab remind(*data, settings);
  int64_t found = 0;
  PrintLatency("RemindTab::Scan", barcodes, [&](const std::string& barcode) {
    remind.Scan(barcode);
    found += remind.answer().text.ends_with(", 已有");
  });
  std::printf("    %lld of %zu scans bought, %lld found by title\n",
              static_cast<long long>(bought), barcodes.size(),
              static_cast<long long>(found));

  // The stations open the database themselves; this process lets go of it.
  data->ClearLocaleTable();
  data.reset();
  std::fflush(stdout);
  RunScanStations(self, db, RandomBarcodes(args.records, args.station_scans),
                  static_cast<int>(args.stations), folder.Path(""));

  for (int kill = 1; kill <= 6; ++kill) {
    KillImport(catalogue, file.records,
               args.db.empty()
                   ? folder.Path("killed" + std::to_string(kill) + ".db")
                   : db,
               std::min(1.3 * kill, 0.8 * import_s));
  }
  return 0;
}

}  // namespace
}  // namespace veltrane

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == veltrane::kStationOption) {
    return veltrane::StationMain(argc, argv);
  }
  return veltrane::ToolMain(argc, argv, "veltrane-bench-purchasing",
                            veltrane::kUsage, veltrane::ParseArguments,
                            veltrane::Run);
}
