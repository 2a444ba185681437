// The message an operation shows when it is done: a main text and, for most
// pages, a count line such as "共12条".
#ifndef VELTRANE_OPS_COMPLETION_H_
#define VELTRANE_OPS_COMPLETION_H_

#include <cstdint>
#include <string>

namespace veltrane {

struct Completion {
  std::string text;    // UTF-8
  std::string detail;  // empty, or the appended count
};

// "共" + count + "条".
std::string RecordCountDetail(int64_t count);

// What a run that the user stopped between records did: "已停止。" and,
// where the run counted its steps, "已处理N条，共M条" (total < 0: unknown).
Completion StoppedCompletion(int64_t done, int64_t total);

// For a message box: text, an empty line, the detail.
std::string CompletionDialogText(const Completion& completion);

// For one line of output: text directly followed by the detail.
std::string CompletionLine(const Completion& completion);

}  // namespace veltrane

#endif  // VELTRANE_OPS_COMPLETION_H_
