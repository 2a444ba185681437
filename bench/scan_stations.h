// Several scanning stations at once, for the purchasing benchmark: each
// station is a process of the benchmark program itself, run with
// --station, that opens the database and scans its share of the codes in
// the continuous mode, all of them starting at the same moment.
#ifndef VELTRANE_BENCH_SCAN_STATIONS_H_
#define VELTRANE_BENCH_SCAN_STATIONS_H_

#include <string>
#include <vector>

namespace veltrane {

// The option that makes the benchmark program a station:
//   PROGRAM --station DB CODES RESULTS
// with the descriptors 3 (written once when the database is open) and 4
// (read until its end, the start signal) open.
inline constexpr char kStationOption[] = "--station";

// Runs `stations` processes of `self` against `db`, station s scanning the
// codes whose index is s modulo `stations` (distinct codes of the
// catalogue, so that every scan buys with a high target), all at once.
// Prints the scans that bought, the failures (a database error, or a scan
// that did not buy), the wall time and throughput, the per-scan latency
// (mean, median, 99th percentile, slowest), the stations' CPU time, and then
// whether the locale table holds exactly one copy of every code bought.
// `folder` holds the code and result files. Throws std::runtime_error when
// a station cannot be started or reports nothing.
void RunScanStations(const std::string& self, const std::string& db,
                     const std::vector<std::string>& codes, int stations,
                     const std::string& folder);

// The station side: argv as above. Returns the exit status.
int StationMain(int argc, char** argv);

}  // namespace veltrane

#endif  // VELTRANE_BENCH_SCAN_STATIONS_H_
