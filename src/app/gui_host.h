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
  // The time now in ns when the clock is due to be read, else -1. Reading
  // it costs as much as a small record's work, so it is read every
  // clock_stride_ positions, the stride adapting to the records' pace.
  qint64 ClockIfDue();
  void ProcessEvents();

  QProgressBar* bar_;
  QLabel* total_label_;
  QElapsedTimer clock_;
  qint64 events_ns_ = 0;     // when events were last processed
  qint64 last_read_ns_ = 0;  // when the clock was last read
  int clock_stride_ = 1;
  int since_read_ = 0;
  int scale_ = 1;  // QProgressBar counts in int: large totals are scaled
  int64_t total_ = -1;
  int64_t position_ = 0;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_GUI_HOST_H_
