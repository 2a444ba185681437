// Summary of a set of latencies, for the benchmarks that time single
// operations.
#ifndef VELTRANE_BENCH_LATENCY_H_
#define VELTRANE_BENCH_LATENCY_H_

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace veltrane {

// "mean M ms, median D ms, p99 P ms, slowest S ms" of `ms` (milliseconds).
// REQUIRES: `ms` is not empty.
inline std::string LatencyText(std::vector<double> ms) {
  double mean = 0;
  for (double m : ms) mean += m;
  mean /= static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  auto at = [&](double share) {
    return ms[std::min(
        ms.size() - 1,
        static_cast<size_t>(share * static_cast<double>(ms.size())))];
  };
  char text[160];
  std::snprintf(text, sizeof text,
                "mean %.3f ms, median %.3f ms, p99 %.3f ms, slowest %.3f ms",
                mean, at(0.5), at(0.99), ms.back());
  return text;
}

}  // namespace veltrane

#endif  // VELTRANE_BENCH_LATENCY_H_
