#include "ops/completion.h"

namespace veltrane {

std::string RecordCountDetail(int64_t count) {
  return "共" + std::to_string(count) + "条";
}

Completion StoppedCompletion(int64_t done, int64_t total) {
  if (total < 0) return {"已停止。", ""};
  return {"已停止。", "已处理" + std::to_string(done) + "条，共" +
                          std::to_string(total) + "条"};
}

std::string CompletionDialogText(const Completion& completion) {
  if (completion.detail.empty()) return completion.text;
  return completion.text + "\n\n" + completion.detail;
}

std::string CompletionLine(const Completion& completion) {
  return completion.text + completion.detail;
}

}  // namespace veltrane
