// The benchmarks' entry point. The engine and the services log pages at start-up and on every
// level load; a benchmark run prints only its figures, so the log goes nowhere here.

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  engine::SetLogSink([](const engine::LogRecord&) {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
