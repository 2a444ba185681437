/*
 * Builds the count lines of a Completion and joins its text and detail for display.
 */
#include "ops/completion.h"

namespace veltrane {

std::string RecordCountDetail(int64_t count) {
  return "共" + std::to_string(count) + "条";
}

std::string RunCountsDetail(const std::vector<RunCount>& counts,
                            int64_t failed) {
  std::string detail;
  auto add = [&](const std::string& label, int64_t count) {
    // The separator goes only between counts, so a single count has none.
    if (!detail.empty()) detail += "，";
    detail += label + std::to_string(count) + "条";
  };
  for (const RunCount& count : counts) add(count.label, count.count);
  // Failures are named only when there are some; zero adds nothing.
  if (failed > 0) add("出错", failed);
  return detail;
}

Completion CancelledCompletion(std::string counts) {
  return {"处理已取消。", std::move(counts)};
}

Completion StoppedCompletion(int64_t done, int64_t total) {
  // A negative total means the run did not count its steps, so no detail is given.
  if (total < 0) return {"已停止。", ""};
  return {"已停止。", RunCountsDetail({{"已处理", done}, {"共", total}}, 0)};
}

std::string CompletionDialogText(const Completion& completion) {
  if (completion.detail.empty()) return completion.text;
  return completion.text + "\n\n" + completion.detail;
}

std::string CompletionLine(const Completion& completion) {
  // No separator, e.g. "导入完成。共12条".
  return completion.text + completion.detail;
}

}  // namespace veltrane
