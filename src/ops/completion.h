// The message an operation shows when it is done: a main text and, for most
// pages, a count line such as "共12条" or the counts of what the run did.
#ifndef VELTRANE_OPS_COMPLETION_H_
#define VELTRANE_OPS_COMPLETION_H_

#include <cstdint>
#include <string>
#include <vector>

namespace veltrane {

struct Completion {
  std::string text;    // UTF-8
  std::string detail;  // empty, or the appended count
};

// "共" + count + "条".
std::string RecordCountDetail(int64_t count);

// One count of a run: what was counted ("读入", "写入", ...) and how many.
struct RunCount {
  std::string label;
  int64_t count = 0;
};

// The counts of a run in their order, each as label + count + "条", joined
// by "，" (e.g. "读入12条，写入10条"); "出错N条" follows when `failed` > 0.
std::string RunCountsDetail(const std::vector<RunCount>& counts,
                            int64_t failed);

// The completion of a run the user cancelled at a failed record ("取消" in
// the record error dialog, --on-error stop): "处理已取消。" with `counts`,
// what the run had really done (RunCountsDetail).
Completion CancelledCompletion(std::string counts);

// What a run that the user stopped between records did: "已停止。" and,
// where the run counted its steps, "已处理N条，共M条" (total < 0: unknown).
Completion StoppedCompletion(int64_t done, int64_t total);

// For a message box: text, an empty line, the detail.
std::string CompletionDialogText(const Completion& completion);

// For one line of output: text directly followed by the detail.
std::string CompletionLine(const Completion& completion);

}  // namespace veltrane

#endif  // VELTRANE_OPS_COMPLETION_H_
