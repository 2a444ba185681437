// The desktop program's OperationHost: drives a progress bar (and the label
// that shows the total as "共 N 条", where a page has one), keeps the window
// responsive between records, answers record failures with the
// TfrmMessageBox dialog and reports the user's stop request (idle_flag.h).
#ifndef VELTRANE_APP_GUI_HOST_H_
#define VELTRANE_APP_GUI_HOST_H_

#include <QElapsedTimer>

#include "ops/operation.h"

class QLabel;
class QProgressBar;

namespace veltrane::app {

class GuiHost : public OperationHost {
 public:
  // `bar` and `total_label` are optional.
  GuiHost(QProgressBar* bar, QLabel* total_label);

  void SetProgressTotal(int64_t total) override;
  void SetProgressPosition(int64_t position) override;
  bool StopRequested() override;
  bool ContinueAfterFailure(const RecordFailure& failure) override;

  // The last total and position reported (-1: no total yet).
  int64_t total() const { return total_; }
  int64_t position() const { return position_; }

 private:
  QProgressBar* bar_;
  QLabel* total_label_;
  QElapsedTimer since_events_;
  int scale_ = 1;  // QProgressBar counts in int: large totals are scaled
  int64_t total_ = -1;
  int64_t position_ = 0;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_GUI_HOST_H_
