// What the benchmark programs share: a scratch folder, a host that answers
// nothing, a stopwatch, CPU time and peak memory readings.
#ifndef VELTRANE_BENCH_BENCH_UTIL_H_
#define VELTRANE_BENCH_BENCH_UTIL_H_

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "ops/operation.h"

namespace veltrane {

// A new folder $TMPDIR (or /tmp)/`name`-PID, removed with everything in it
// when the benchmark ends, however it ends.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& name) {
    const char* tmpdir = std::getenv("TMPDIR");
    path_ = std::filesystem::path(tmpdir && *tmpdir ? tmpdir : "/tmp") /
            (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  std::string Path(const std::string& name) const {
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

// Answers nothing and lets every run go on.
class QuietHost : public OperationHost {
 public:
  void SetProgressTotal(int64_t) override {}
  void SetProgressPosition(int64_t) override {}
  bool ContinueAfterFailure(const RecordFailure&) override { return true; }
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// User plus system CPU seconds of this process so far.
inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
             1e6;
}

// The peak resident memory of this process in MB (VmHWM). Unlike
// getrusage's ru_maxrss it starts anew at exec, so a program that a large one
// started does not report its parent's peak; Linux clear_refs resets it.
inline double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      return static_cast<double>(std::stoll(line.substr(6))) * 1024 / 1e6;
    }
  }
  return 0;
}

}  // namespace veltrane

#endif  // VELTRANE_BENCH_BENCH_UTIL_H_
