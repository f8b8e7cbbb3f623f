// Tasks in forked worker processes: results in task order whatever order they end in, each task
// seeing the caller's state untouched by the others, crashes reported rather than shared, and
// no more workers at once than asked for.

#include "platform/app/WorkerProcesses.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace {

struct Collected {
  std::vector<int> order;
  std::vector<engine::WorkerOutcome> outcomes;
};

Collected RunAll(int count, int jobs, const std::function<int(int)>& task) {
  Collected all;
  engine::RunInWorkerProcesses(count, jobs, task, [&](int i, const engine::WorkerOutcome& outcome) {
    all.order.push_back(i);
    all.outcomes.push_back(outcome);
  });
  return all;
}

int64_t MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

TEST(WorkerProcessesTest, ReportsEachTasksOutputAndResultInTaskOrder) {
  // The first tasks take longest, so they end last.
  const Collected all = RunAll(5, 5, [](int i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60 * (5 - i)));
    std::printf("out %d\n", i);
    std::fprintf(stderr, "err %d\n", i);
    return 10 + i;
  });
  ASSERT_EQ(all.order, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const engine::WorkerOutcome& outcome = all.outcomes[static_cast<size_t>(i)];
    EXPECT_EQ(outcome.out, fmt::format("out {}\n", i));
    EXPECT_EQ(outcome.err, fmt::format("err {}\n", i));
    EXPECT_EQ(outcome.result, 10 + i);
    EXPECT_EQ(outcome.signal, 0);
  }
}

TEST(WorkerProcessesTest, EachTaskStartsFromTheCallersStateNotFromTheTasksBeforeIt) {
  static int runsInThisProcess = 0;
  // One worker runs every task in turn; each still sees no run before its own.
  const Collected all = RunAll(4, 1, [](int) { return ++runsInThisProcess; });
  for (const engine::WorkerOutcome& outcome : all.outcomes) EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(runsInThisProcess, 0) << "a task changed the caller's state";
}

TEST(WorkerProcessesTest, ACrashOrAnExitFailsThatTaskAloneAndNeverPassesForAResult) {
  const Collected all = RunAll(5, 2, [](int i) -> int {
    std::printf("before %d\n", i);
    std::fflush(stdout);
    switch (i) {
      case 1:
        std::abort();
      case 2:
        // What a sanitizer does after its report: an exit code that looks like a result.
        std::_Exit(1);
      case 3:
        // Unwinding into the caller's frames would run the rest of this test in the child.
        throw std::runtime_error("thrown in a task");
      default:
        return 0;
    }
  });
  ASSERT_EQ(all.outcomes.size(), 5u);
  EXPECT_EQ(all.outcomes[0].result, 0);
  EXPECT_EQ(all.outcomes[4].result, 0) << "tasks after a crash still run";

  EXPECT_FALSE(all.outcomes[1].result);
  EXPECT_EQ(all.outcomes[1].signal, SIGABRT);
  EXPECT_EQ(all.outcomes[1].out, "before 1\n") << "what it wrote before it crashed is kept";

  EXPECT_FALSE(all.outcomes[2].result);
  EXPECT_EQ(all.outcomes[2].signal, 0);
  EXPECT_EQ(all.outcomes[2].exitCode, 1);

  EXPECT_FALSE(all.outcomes[3].result);
  EXPECT_EQ(all.outcomes[3].signal, SIGABRT);
  EXPECT_NE(all.outcomes[3].err.find("thrown in a task"), std::string::npos) << all.outcomes[3].err;
}

TEST(WorkerProcessesTest, OutputBeyondAPipesBufferDoesNotStallTheWorker) {
  // Several megabytes on both streams: a caller reading one stream to its end before the other
  // would wait for ever on a worker blocked writing the other.
  const std::string line(1000, 'x');
  const Collected all = RunAll(2, 2, [&](int) {
    for (int n = 0; n < 3000; ++n) {
      std::fputs(line.c_str(), stderr);
      std::fputs(line.c_str(), stdout);
    }
    return 0;
  });
  for (const engine::WorkerOutcome& outcome : all.outcomes) {
    EXPECT_EQ(outcome.out.size(), 3000u * line.size());
    EXPECT_EQ(outcome.err.size(), 3000u * line.size());
    EXPECT_EQ(outcome.result, 0);
  }
}

TEST(WorkerProcessesTest, RunsUpToJobsTasksAtOnceAndNoMore) {
  // Each task reports when it ran; with tasks that take a while the workers overlap.
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    const Collected all = RunAll(6, jobs, [](int) {
      const int64_t start = MonotonicMicros();
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      std::printf("%lld %lld", static_cast<long long>(start),
                  static_cast<long long>(MonotonicMicros()));
      return 0;
    });
    std::vector<std::pair<long long, long long>> spans;
    for (const engine::WorkerOutcome& outcome : all.outcomes) {
      long long start = 0;
      long long end = 0;
      ASSERT_EQ(std::sscanf(outcome.out.c_str(), "%lld %lld", &start, &end), 2) << outcome.out;
      spans.emplace_back(start, end);
    }
    int most = 0;
    for (const auto& [start, end] : spans) {
      int atOnce = 0;
      for (const auto& other : spans) atOnce += other.first <= start && start < other.second;
      most = std::max(most, atOnce);
    }
    EXPECT_LE(most, jobs);
    if (jobs > 1) {
      EXPECT_GT(most, 1) << "the workers ran one after another";
    }
  }
}

TEST(WorkerProcessesTest, NoTasksIsNoWork) {
  EXPECT_TRUE(RunAll(0, 4, [](int) { return 0; }).order.empty());
}

}  // namespace
