// While an operation runs, the window takes no input but the ways to stop.
//
// Installed on the application for the run's lifetime: mouse, wheel, key
// and shortcut events aimed at the window that runs the operation are
// dropped, except for widgets marked with MarkUsableWhileBusy (the status
// bar's "停止", a page's stop box, the navigation bar, whose "退出" asks to
// stop and exit). Esc anywhere in that window asks the run to stop. Other
// windows (the record error dialog, message boxes) work as usual.
#ifndef VELTRANE_APP_BUSY_INPUT_GUARD_H_
#define VELTRANE_APP_BUSY_INPUT_GUARD_H_

#include <QObject>

class QWidget;

namespace veltrane::app {

// Lets `widget` and its children take input while a run is busy.
void MarkUsableWhileBusy(QWidget* widget);

class BusyInputGuard : public QObject {
 public:
  // `window`: the top-level window whose input is held back.
  explicit BusyInputGuard(QWidget* window);
  ~BusyInputGuard() override;
  BusyInputGuard(const BusyInputGuard&) = delete;
  BusyInputGuard& operator=(const BusyInputGuard&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_BUSY_INPUT_GUARD_H_
