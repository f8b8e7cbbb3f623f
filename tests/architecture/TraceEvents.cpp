/*
 * Compares the event kinds the source writes to its trace with those docs/trace.md describes, and
 * reports each one found on one side alone. ScanSources reads the files in path order, blanks
 * comments with WithoutComments and lets ScanFile look for the kind in each writer call;
 * DocumentedKinds collects the names from the headings, and CheckTraceEvents joins the two.
 * Blanking has to keep the text's length and its newlines, because line numbers are counted in the
 * blanked text.
 */
#include "tests/architecture/TraceEvents.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

namespace test::trace_events {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScannedFolders[] = {"platform", "game",     "ui",
                                                "meta",     "services", "content"};
constexpr std::string_view kSourceExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".inl"};

// The calls that write a trace line, the event kind first.
constexpr std::string_view kWriters[] = {"trace::Emit", "EventLog::Record"};

// Calls that pass on the kind their own caller names; those callers are scanned instead.
struct Forwarder {
  // Relative to the root with forward slashes, as ScanFile gets it. Both fields must match, so
  // another argument in the same file is still checked.
  std::string_view file;
  std::string_view argument;
};
constexpr Forwarder kForwarders[] = {
    {"platform/sdk/EventLog.cpp", "ev"},  // EventLog::Record traces what it appends
};

// A file that can't be opened reads as empty, so without docs/trace.md every written kind is
// reported as undocumented.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsNameChar(char c) {
  // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can be.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with every comment blanked (newlines kept, so positions keep their lines) and the
// inside of every string and character literal but the first argument's blanked too, so text in
// a literal never reads as a call. Literals keep their quotes.
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') out[i++] = ' ';
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
               (i == 0 || !IsNameChar(text[i - 1]))) {
      const size_t open = text.find('(', i + 2);
      if (open == std::string::npos) return out;
      // A raw literal ends only at its own delimiter: R"sql(...)sql" is closed by )sql", and a
      // lone quote or parenthesis inside it doesn't count.
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t end = text.find(close, open);
      const size_t stop = end == std::string::npos ? n : end + close.size();
      for (size_t k = open; k + 1 < stop; ++k)
        if (out[k] != '\n') out[k] = ' ';
      i = stop;
    } else if (c == '"' || c == '\'') {
      // A literal's inside becomes spaces but for its characters themselves when it is short
      // and plain: the kinds are such names, and nothing in one looks like a call.
      const size_t begin = i + 1;
      // Steps over the character after a backslash, so an escaped quote doesn't end the literal. A
      // newline does, which keeps a stray apostrophe from swallowing the lines below.
      for (++i; i < n && text[i] != c && text[i] != '\n'; ++i)
        if (text[i] == '\\') ++i;
      // A backslash at the very end of the text carries i past n, hence the min. Only a literal
      // with an opening parenthesis is blanked, because a writer's name counts as a call only when
      // one follows it.
      const std::string_view inside(text.data() + begin, std::min(i, n) - begin);
      if (inside.find('(') != std::string_view::npos)
        for (size_t k = begin; k < std::min(i, n); ++k) out[k] = ' ';
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

int LineAt(const std::string& text, size_t pos) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
}

size_t SkipSpace(const std::string& text, size_t pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

// The literal a name is bound to in `code` (`kEv = "analytics"` or `kEv{"analytics"}`), or "".
std::string LiteralBoundTo(const std::string& code, const std::string& name) {
  // Takes the first whole-word match that is followed by = or { and then a quote. Looking for ev,
  // it passes over prev and event, and ev == "a" is a comparison, not a binding.
  for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
    if (at > 0 && IsNameChar(code[at - 1])) continue;
    size_t pos = at + name.size();
    if (pos < code.size() && IsNameChar(code[pos])) continue;
    pos = SkipSpace(code, pos);
    if (pos >= code.size() || (code[pos] != '=' && code[pos] != '{')) continue;
    if (code[pos] == '=' && pos + 1 < code.size() && code[pos + 1] == '=') continue;
    pos = SkipSpace(code, pos + 1);
    if (pos >= code.size() || code[pos] != '"') continue;
    const size_t end = code.find('"', pos + 1);
    if (end != std::string::npos) return code.substr(pos + 1, end - pos - 1);
  }
  return "";
}

void ScanFile(const std::string& rel, const std::string& code, Scan& scan) {
  for (std::string_view writer : kWriters) {
    for (size_t at = code.find(writer); at != std::string::npos;
         at = code.find(writer, at + writer.size())) {
      // Turns down a longer name that ends in the writer's; a qualifier before it is fine, since a
      // colon is no name character.
      if (at > 0 && IsNameChar(code[at - 1])) continue;
      size_t pos = SkipSpace(code, at + writer.size());
      if (pos >= code.size() || code[pos] != '(') continue;  // a declaration's name, a mention
      pos = SkipSpace(code, pos + 1);
      const std::string place = rel + ":" + std::to_string(LineAt(code, at));
      if (pos < code.size() && code[pos] == '"') {
        const size_t end = code.find('"', pos + 1);
        scan.written[code.substr(pos + 1, end - pos - 1)].push_back(place);
        continue;
      }
      // Colons are taken along so a qualified name is read whole. The name stays empty when the
      // argument starts with something else, such as a parenthesis.
      size_t end = pos;
      while (end < code.size() && (IsNameChar(code[end]) || code[end] == ':')) ++end;
      const std::string name = code.substr(pos, end - pos);
      // A parameter's type and name: the writer's own definition, not a call.
      const size_t after = SkipSpace(code, end);
      // For a definition like EventLog::Record(const std::string& ev) the name read is const, and
      // the s after it shows that this is no argument.
      if (!name.empty() && after < code.size() &&
          (IsNameChar(code[after]) || code[after] == '&' || code[after] == '*'))
        continue;
      const bool forwards =
          std::any_of(std::begin(kForwarders), std::end(kForwarders),
                      [&](const Forwarder& f) { return f.file == rel && f.argument == name; });
      if (forwards) continue;
      // Bindings are searched by the last part, so kinds::kAds is looked up as kAds.
      const size_t colon = name.rfind(':');
      const std::string bare = colon == std::string::npos ? name : name.substr(colon + 1);
      const std::string literal = bare.empty() ? "" : LiteralBoundTo(code, bare);
      if (!literal.empty()) {
        scan.written[literal].push_back(place);
      } else {
        // Reported, not skipped, or a kind passed this way could stay undocumented unnoticed.
        scan.unread.push_back(place + ": " + std::string(writer) + " is given " +
                              (name.empty() ? std::string("an expression") : "`" + name + "`") +
                              ", not a literal or a name bound to one in the same file");
      }
    }
  }
}

}  // namespace

Scan ScanSources(const fs::path& root) {
  Scan scan;
  std::vector<fs::path> files;
  if (fs::exists(root / "main.cpp")) files.push_back(root / "main.cpp");
  for (std::string_view folder : kScannedFolders) {
    const fs::path dir = root / folder;
    // The iterator throws on a missing folder, and a tree need not hold all of them.
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() &&
          std::find(std::begin(kSourceExtensions), std::end(kSourceExtensions), ext) !=
              std::end(kSourceExtensions))
        files.push_back(entry.path());
    }
  }
  // Directory order is unspecified. Sorting makes the first place listed for a kind, the one
  // CheckTraceEvents prints, the same on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files)
    ScanFile(file.lexically_relative(root).generic_string(), WithoutComments(ReadText(file)), scan);
  return scan;
}

Places DocumentedKinds(const std::string& docText, const std::string& docName) {
  Places kinds;
  std::istringstream lines(docText);
  std::string line;
  bool inKinds = false;
  bool inFence = false;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.starts_with("```")) inFence = !inFence;
    if (inFence) continue;
    // A ### line doesn't start with "## ", so the section lasts until the next second-level
    // heading.
    if (line.starts_with("## ")) inKinds = line == "## Event kinds";
    if (!inKinds || !line.starts_with("### ")) continue;
    // One heading can name several kinds, each between its own pair of backticks; a backtick
    // without a partner ends the search.
    for (size_t open = line.find('`'); open != std::string::npos;) {
      const size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      kinds[line.substr(open + 1, close - open - 1)].push_back(docName + ":" +
                                                               std::to_string(number));
      open = line.find('`', close + 1);
    }
  }
  return kinds;
}

std::vector<std::string> CheckTraceEvents(const fs::path& root) {
  const Scan scan = ScanSources(root);
  const Places documented = DocumentedKinds(ReadText(root / "docs" / "trace.md"));
  std::vector<std::string> findings = scan.unread;
  for (const auto& [kind, places] : scan.written)
    if (!documented.contains(kind))
      findings.push_back(places.front() + ": `" + kind +
                         "` is written but has no section in docs/trace.md's Event kinds");
  for (const auto& [kind, places] : documented)
    if (!scan.written.contains(kind))
      findings.push_back(places.front() + ": `" + kind + "` is documented but no code writes it");
  // Sorted as text, so main.cpp:10 comes before main.cpp:9.
  std::sort(findings.begin(), findings.end());
  return findings;
}

}  // namespace test::trace_events
