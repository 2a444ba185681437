// The operation-page pattern, written once for every page: hourglass cursor,
// idle flag cleared and the start button disabled while the operation runs,
// the window taking no input but the ways to stop (busy_input_guard.h), the
// progress bar on the status bar, the page's input message (emptying or
// focusing the edit box concerned), the error box for an error that ends the
// run, "已停止" with what was done after a stop, and the completion message.
// Everything is restored on every path. When the user asked to exit during
// the run, no message follows it: the window is closing.
#ifndef VELTRANE_APP_OPERATION_RUNNER_H_
#define VELTRANE_APP_OPERATION_RUNNER_H_

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "app/idle_flag.h"
#include "ops/completion.h"
#include "ops/operation.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace veltrane::app {

class OperationRunner {
 public:
  // `total_label` (optional) shows "共 N 条" while the run lasts.
  OperationRunner(QWidget* page, QAbstractButton* start_button,
                  QProgressBar* progress_bar, QLabel* total_label = nullptr);

  // The control that holds the option `name` (an options member name): an
  // edit box, or a table for a settings grid.
  void MapInput(const std::string& name, QWidget* control);
  // The page's own stop box: a click on it asks the run to stop, as the
  // status bar's "停止" does, and it stays usable while the run is busy.
  void SetStopBox(QAbstractButton* box);

  // Runs `operation`; returns its result when it ran to the end (after the
  // completion message; none when the result has no completion text, as
  // after a silent stop), nullopt after an input problem or an error.
  template <typename Result>
  std::optional<Result> Run(
      const std::function<std::variant<InputProblem, Result>(OperationHost&)>&
          operation) {
    std::variant<InputProblem, Result> outcome;
    if (!Attempt([&](OperationHost& host) { outcome = operation(host); })) {
      return std::nullopt;
    }
    if (const auto* problem = std::get_if<InputProblem>(&outcome)) {
      ShowProblem(*problem);
      return std::nullopt;
    }
    Result& result = std::get<Result>(outcome);
    if (!IsExitPending()) ShowCompletion(result.completion);
    return std::move(result);
  }

  // Runs `body` inside the busy state, without input checks or completion
  // message (pages that only show something); false (after the error box,
  // or the stop message) when it threw or was stopped.
  bool Attempt(const std::function<void(OperationHost&)>& body);

 private:
  void ShowProblem(const InputProblem& problem);
  void ShowCompletion(const Completion& completion);

  QWidget* page_;
  QAbstractButton* start_button_;
  QProgressBar* progress_bar_;
  QLabel* total_label_;
  std::map<std::string, QWidget*> inputs_;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_OPERATION_RUNNER_H_
