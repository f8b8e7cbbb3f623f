#include "platform/app/WorkerProcesses.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace engine {

namespace {

struct Running {
  int index = 0;
  pid_t pid = -1;
  int out = -1;  // read ends of the worker's standard output and error; -1 once at their end
  int err = -1;
  int result = -1;  // the task's return value comes through here, once it has returned
  std::string resultBytes;
  WorkerOutcome outcome;

  bool open() const { return out >= 0 || err >= 0 || result >= 0; }
};

// In the forked child: runs the task with its output going to the pipes and never returns.
[[noreturn]] void RunChild(pid_t parent, int index, const std::function<int(int)>& task,
                           const int out[2], const int err[2], const int result[2]) {
#ifdef __linux__
  // A killed checker must not leave its workers searching on: they die with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
#else
  (void)parent;
#endif
  dup2(out[1], STDOUT_FILENO);
  dup2(err[1], STDERR_FILENO);
  for (int fd : {out[0], out[1], err[0], err[1], result[0]}) close(fd);
  int code = 0;
  try {
    code = task(index);
  } catch (const std::exception& e) {
    // Never unwind into the caller's frames: they belong to the parent's run.
    std::fprintf(stderr, "uncaught exception: %s\n", e.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "uncaught exception\n");
    std::abort();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // Sent after the output, so a result means the task returned; an exit code alone could come
  // from anything that ends the process (a sanitizer's report exits with 1).
  [[maybe_unused]] const ssize_t sent = write(result[1], &code, sizeof code);
  // _exit, not exit: the parent's static objects and atexit handlers are not the child's to run.
  _exit(0);
}

Running Start(int index, const std::function<int(int)>& task) {
  Running worker;
  worker.index = index;
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  int result[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(result, O_CLOEXEC) != 0) {
    worker.outcome.err = fmt::format("could not start a worker: {}\n", std::strerror(errno));
    for (int fd : {out[0], out[1], err[0], err[1], result[0], result[1]})
      if (fd >= 0) close(fd);
    return worker;
  }
  // Whatever the caller has buffered is written once, not once more by every child.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) RunChild(parent, index, task, out, err, result);
  close(out[1]);
  close(err[1]);
  close(result[1]);
  if (pid < 0) {
    worker.outcome.err = fmt::format("could not start a worker: {}\n", std::strerror(errno));
    for (int fd : {out[0], err[0], result[0]}) close(fd);
    return worker;
  }
  worker.pid = pid;
  worker.out = out[0];
  worker.err = err[0];
  worker.result = result[0];
  return worker;
}

// Reads what is there from `fd` into `into`; closes it (and sets it to -1) at its end.
void Drain(int& fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    close(fd);
    fd = -1;
  }
}

void Reap(Running& worker) {
  int status = 0;
  while (waitpid(worker.pid, &status, 0) < 0) {
    if (errno != EINTR) {
      worker.outcome.err += fmt::format("lost the worker: {}\n", std::strerror(errno));
      return;
    }
  }
  if (WIFEXITED(status)) worker.outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) worker.outcome.signal = WTERMSIG(status);
  int value = 0;
  if (worker.resultBytes.size() == sizeof value) {
    std::memcpy(&value, worker.resultBytes.data(), sizeof value);
    worker.outcome.result = value;
  }
}

}  // namespace

void RunInWorkerProcesses(int count, int jobs, const std::function<int(int)>& task,
                          const std::function<void(int, const WorkerOutcome&)>& done) {
  jobs = std::max(jobs, 1);
  std::vector<std::optional<WorkerOutcome>> finished(static_cast<size_t>(std::max(count, 0)));
  std::vector<Running> running;
  int next = 0;
  int reported = 0;
  while (reported < count) {
    while (static_cast<int>(running.size()) < jobs && next < count) {
      Running worker = Start(next++, task);
      if (worker.pid < 0)
        finished[static_cast<size_t>(worker.index)] = std::move(worker.outcome);
      else
        running.push_back(std::move(worker));
    }
    std::vector<pollfd> watched;
    for (const Running& worker : running)
      for (int fd : {worker.out, worker.err, worker.result})
        if (fd >= 0) watched.push_back({.fd = fd, .events = POLLIN, .revents = 0});
    if (!watched.empty() && poll(watched.data(), watched.size(), -1) > 0) {
      for (Running& worker : running) {
        for (const pollfd& p : watched) {
          if (p.revents == 0) continue;
          if (p.fd == worker.out) Drain(worker.out, worker.outcome.out);
          if (p.fd == worker.err) Drain(worker.err, worker.outcome.err);
          if (p.fd == worker.result) Drain(worker.result, worker.resultBytes);
        }
      }
    }
    // A worker whose output has ended has ended, or is about to.
    for (auto it = running.begin(); it != running.end();) {
      if (it->open()) {
        ++it;
        continue;
      }
      Reap(*it);
      finished[static_cast<size_t>(it->index)] = std::move(it->outcome);
      it = running.erase(it);
    }
    while (reported < count && finished[static_cast<size_t>(reported)]) {
      done(reported, *finished[static_cast<size_t>(reported)]);
      finished[static_cast<size_t>(reported)].reset();
      ++reported;
    }
  }
}

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace engine
