// The process-wide run state of the desktop program.
//
// The idle flag is set while no operation runs; the navigation does not
// change pages while it is clear. While a run lasts, the user can ask it to
// stop (the status bar's "停止", Esc, a page's stop box) and can ask to exit
// (the window then closes once the run has ended). Both requests are cleared
// when a run starts. RunNotifier tells the window when runs start and end.
#ifndef VELTRANE_APP_IDLE_FLAG_H_
#define VELTRANE_APP_IDLE_FLAG_H_

#include <QObject>

namespace veltrane::app {

bool IsIdle();
void SetIdle(bool idle);

// Asks the running operation to end between records; nothing when idle.
void RequestStop();
bool IsStopRequested();

// Asks the running operation to stop and the window to close after it.
void RequestExitAfterRun();
bool IsExitPending();

class RunNotifier : public QObject {
  Q_OBJECT
 signals:
  void busyChanged(bool busy);
};
RunNotifier& Notifier();

// Clears the flag for its lifetime and sets it again on every way out.
class BusyScope {
 public:
  BusyScope() { SetIdle(false); }
  ~BusyScope() { SetIdle(true); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_IDLE_FLAG_H_
