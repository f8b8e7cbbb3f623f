#pragma once
// WorkerProcesses: runs independent tasks side by side, each in a process of its own forked from
// the caller, and hands their results back in task order. The engine keeps global state (the
// current world, the game state, the service facade), so two runs cannot share one process;
// a fork per task also gives every task the caller's state as it was before any task ran, so a
// task's result does not depend on which tasks ran before it or how many ran at once.
//
// Each task's standard output and error are captured, not interleaved with the others'. The
// workers end with the caller: a caller that is killed leaves no worker running. POSIX (Linux).

#include <functional>
#include <optional>
#include <string>

namespace engine {

// What one task's process left behind.
struct WorkerOutcome {
  std::string out;  // everything it wrote to standard output
  std::string err;  // and to standard error
  // The task's return value; empty when the task never returned (it crashed, something in it
  // ended the process, or the process could not be started).
  std::optional<int> result;
  int exitCode = -1;  // the process's exit code, or -1 when a signal ended it
  int signal = 0;     // the signal that ended it, or 0
};

// Runs task(0) ... task(count - 1), each in a forked process, at most `jobs` at a time. `done(i,
// outcome)` runs in the caller, in index order, as soon as task i and every task before it have
// ended. A task that crashes (or cannot be started) is reported through its outcome, never by
// ending the caller.
void RunInWorkerProcesses(int count, int jobs, const std::function<int(int)>& task,
                          const std::function<void(int, const WorkerOutcome&)>& done);

// The cores this process may run on (its CPU affinity), at least 1.
int AvailableCores();

}  // namespace engine
