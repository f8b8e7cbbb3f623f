#pragma once
// The trace check: every event kind the game's code writes has its section in docs/trace.md,
// and every section there names a kind some code writes. Outside testers read the trace
// against that page, so a kind on one side only is a fault either way.
//
// The code side is read from the source: the first argument of each `trace::Emit(...)` and
// `EventLog::Record(...)` call, a string literal or a name bound to one in the same file. The
// doc side is every backticked name in a `### ` heading of the "## Event kinds" section.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test::trace_events {

// Where each kind is mentioned: "game/GameController.cpp:49" or "docs/trace.md:48".
using Places = std::map<std::string, std::vector<std::string>>;

struct Scan {
  Places written;                   // kind -> the calls that write it
  std::vector<std::string> unread;  // calls whose event name could not be read, with why
};

// The event kinds the code under `root` (the repository's top folder) writes.
Scan ScanSources(const std::filesystem::path& root);

// The kinds the trace page `docText` documents; `docName` goes into the places.
Places DocumentedKinds(const std::string& docText, const std::string& docName = "docs/trace.md");

// Every finding for the tree under `root`, one line each, sorted; empty when code and doc agree.
std::vector<std::string> CheckTraceEvents(const std::filesystem::path& root);

}  // namespace test::trace_events
