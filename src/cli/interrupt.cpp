/*
 * Turns the first signal into a stop request that polling commands see, and ends any other command
 * at once after its unfinished files are undone. The handler shares state with the polling side
 * only through lock-free atomics.
 */
#include "cli/interrupt.h"

#include <signal.h>

#include <atomic>

#include "util/unfinished_files.h"

namespace veltrane::cli {
namespace {

std::atomic<bool> g_polled{false};
std::atomic<bool> g_interrupted{false};
std::atomic<int> g_signal{0};

void OnSignal(int signal_number) {
  g_signal.store(signal_number);
  // The first signal after a poll sets the flag and returns; a second signal, or one before any
  // poll, goes on to end the process.
  if (g_polled.load() && !g_interrupted.exchange(true)) return;
  // The default action is restored and the signal raised again, so the process ends by that
  // signal.
  UndoUnfinishedFiles();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void InstallInterruptHandlers() {
  static_assert(std::atomic<bool>::is_always_lock_free);
  static_assert(std::atomic<int>::is_always_lock_free);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    ::sigaction(signal_number, &action, nullptr);
  }
}

// SIGINT (2) gives 130.
int InterruptedStatus() { return 128 + g_signal.load(); }

bool InterruptRequested() {
  g_polled.store(true);
  return g_interrupted.load();
}

}  // namespace veltrane::cli
