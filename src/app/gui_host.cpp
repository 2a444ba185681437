#include "app/gui_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <climits>

#include "app/idle_flag.h"
#include "app/record_error_dialog.h"

namespace veltrane::app {
namespace {
constexpr qint64 kEventIntervalNs = 40'000'000;  // about 25 times a second
// The clock is read between about every 0.1 and 1 ms, at most every 256
// positions, so that a run whose records suddenly get slow still processes
// events within a fraction of a second.
constexpr qint64 kFastReadNs = 100'000;
constexpr qint64 kSlowReadNs = 1'000'000;
constexpr int kMaxClockStride = 256;
}  // namespace

GuiHost::GuiHost(QProgressBar* bar, QLabel* total_label)
    : bar_(bar), total_label_(total_label) {
  clock_.start();
}

void GuiHost::SetProgressTotal(int64_t total) {
  total_ = total;
  position_ = 0;
  scale_ = static_cast<int>(total / INT_MAX + 1);
  if (bar_) {
    bar_->setRange(0, static_cast<int>(total / scale_));
    bar_->show();
  }
  if (total_label_) {
    total_label_->setText(QStringLiteral("共 %1 条").arg(total));
    total_label_->show();
  }
  clock_stride_ = 1;  // a new run sets its own pace
  since_read_ = 0;
  ProcessEvents();
}

// Events (repaints, clicks on "停止") are processed on the first position,
// so that the bar moves from the first records on, and then a few dozen
// times a second.
void GuiHost::SetProgressPosition(int64_t position) {
  const bool first = position_ == 0;
  position_ = position;
  if (!first) {
    const qint64 now = ClockIfDue();
    if (now < 0 || now - events_ns_ < kEventIntervalNs) return;
  }
  ProcessEvents();
}

qint64 GuiHost::ClockIfDue() {
  if (++since_read_ < clock_stride_) return -1;
  since_read_ = 0;
  const qint64 now = clock_.nsecsElapsed();
  const qint64 gap = now - last_read_ns_;
  last_read_ns_ = now;
  if (gap < kFastReadNs && clock_stride_ < kMaxClockStride) {
    clock_stride_ *= 2;
  } else if (gap > kSlowReadNs && clock_stride_ > 1) {
    clock_stride_ /= 2;
  }
  return now;
}

// The bar is set only here: on a real display a bar whose value changes
// repaints itself at once, and doing that for every record made a run of a
// million small records many times slower.
void GuiHost::ProcessEvents() {
  if (bar_) bar_->setValue(static_cast<int>(position_ / scale_));
  QCoreApplication::processEvents();
  events_ns_ = last_read_ns_ = clock_.nsecsElapsed();
}

bool GuiHost::StopRequested() { return IsStopRequested(); }

bool GuiHost::ContinueAfterFailure(const RecordFailure& failure) {
  return TfrmMessageBox::Ask(failure);
}

}  // namespace veltrane::app
