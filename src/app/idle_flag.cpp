#include "app/idle_flag.h"

namespace veltrane::app {
namespace {
bool idle = true;
bool stop_requested = false;
bool exit_pending = false;
}  // namespace

bool IsIdle() { return idle; }

void SetIdle(bool value) {
  if (idle == value) return;
  idle = value;
  if (!idle) stop_requested = exit_pending = false;
  emit Notifier().busyChanged(!idle);
}

void RequestStop() {
  if (!idle) stop_requested = true;
}

bool IsStopRequested() { return stop_requested; }

void RequestExitAfterRun() {
  if (idle) return;
  stop_requested = true;
  exit_pending = true;
}

bool IsExitPending() { return exit_pending; }

RunNotifier& Notifier() {
  static RunNotifier notifier;
  return notifier;
}

}  // namespace veltrane::app
