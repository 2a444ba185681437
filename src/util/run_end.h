// The two ways a run ends early without any single record being to blame.
//
// FatalError: a failing disk or device, memory exhaustion, a database that
// stopped working. A record scan that meets one ends the whole run instead
// of logging the record and asking whether to go on.
//
// RunStopped: the user asked the run to stop ("停止", Esc, Ctrl-C). Thrown
// between records by the readers that poll a StopPoll (the record scanner,
// the line reader's ForEachLine); the run's new outputs are then discarded
// as on any error, the user's earlier files stay, and the front end says
// what was done.
#ifndef VELTRANE_UTIL_RUN_END_H_
#define VELTRANE_UTIL_RUN_END_H_

#include <exception>
#include <stdexcept>

namespace veltrane {

class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RunStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "已停止。"; }
};

// Asked between records whether the user wants the run to end.
class StopPoll {
 public:
  virtual ~StopPoll() = default;
  virtual bool StopRequested() { return false; }
};

// Throws RunStopped when `poll` says stop.
inline void StopIfRequested(StopPoll& poll) {
  if (poll.StopRequested()) throw RunStopped();
}

}  // namespace veltrane

#endif  // VELTRANE_UTIL_RUN_END_H_
