// The trace as a crash report: whatever kills the process, the file ends with the last event
// emitted, as a whole line.

#include "platform/core/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TempFile {
  TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "knife-trace-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    path = pattern;
  }
  ~TempFile() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

std::vector<std::string> Lines(const std::filesystem::path& file, bool& endsWithNewline) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  endsWithNewline = bytes.empty() || bytes.back() == '\n';
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// A child emits `count` events, each about 200 bytes, then dies by `signal` with the trace
// still open: nothing gets a chance to flush or close it.
void EmitThenDie(const std::filesystem::path& file, int count, int signal) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!engine::trace::Open(file.string())) ::_exit(3);
    for (int i = 0; i < count; ++i)
      engine::trace::Emit("probe", {{"i", i}, {"pad", std::string(160, 'x')}});
    ::signal(signal, SIG_DFL);
    ::kill(::getpid(), signal);
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
}

class TraceSurvivesDeath : public ::testing::TestWithParam<int> {};

TEST_P(TraceSurvivesDeath, EveryEventEmittedIsInTheFileAsAWholeLine) {
  // 7 events stay far below any stream buffer; 57 end off a 4 kB boundary.
  for (int count : {1, 7, 57}) {
    SCOPED_TRACE("events " + std::to_string(count));
    TempFile trace;
    EmitThenDie(trace.path, count, GetParam());
    bool endsWithNewline = false;
    const std::vector<std::string> lines = Lines(trace.path, endsWithNewline);
    EXPECT_TRUE(endsWithNewline) << "the last line was cut";
    ASSERT_EQ(lines.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const auto event = nlohmann::json::parse(lines[i], nullptr, false);
      ASSERT_FALSE(event.is_discarded()) << lines[i];
      EXPECT_EQ(event["ev"], "probe");
      EXPECT_EQ(event["i"], i);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TraceSurvivesDeath, ::testing::Values(SIGKILL, SIGABRT),
                         [](const auto& info) {
                           return std::string(info.param == SIGKILL ? "Kill" : "Abort");
                         });

}  // namespace
