#include "app/gui_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <climits>

#include "app/idle_flag.h"
#include "app/record_error_dialog.h"

namespace veltrane::app {
namespace {
constexpr int kEventIntervalMs = 40;  // repaint about 25 times a second
}  // namespace

GuiHost::GuiHost(QProgressBar* bar, QLabel* total_label)
    : bar_(bar), total_label_(total_label) {
  since_events_.start();
}

void GuiHost::SetProgressTotal(int64_t total) {
  total_ = total;
  position_ = 0;
  scale_ = static_cast<int>(total / INT_MAX + 1);
  if (bar_) {
    bar_->setRange(0, static_cast<int>(total / scale_));
    bar_->setValue(0);
    bar_->show();
  }
  if (total_label_) {
    total_label_->setText(QStringLiteral("共 %1 条").arg(total));
    total_label_->show();
  }
  QCoreApplication::processEvents();
  since_events_.restart();
}

// The bar follows every position, so that it moves from the first records
// on; events (repaints, clicks on "停止") are processed on the first
// position and then a few dozen times a second.
void GuiHost::SetProgressPosition(int64_t position) {
  const bool first = position_ == 0;
  position_ = position;
  if (bar_) bar_->setValue(static_cast<int>(position / scale_));
  if (!first && since_events_.elapsed() < kEventIntervalMs) return;
  QCoreApplication::processEvents();
  since_events_.restart();
}

bool GuiHost::StopRequested() { return IsStopRequested(); }

bool GuiHost::ContinueAfterFailure(const RecordFailure& failure) {
  return TfrmMessageBox::Ask(failure);
}

}  // namespace veltrane::app
