#pragma once
// Whole-file helpers for small files the game reads and writes in one go (settings, caches,
// exported logs). Failures come back as an empty result and one log line, never an exception.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, or nullopt (and a log line) when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that a reader (or a crash) sees either the old file or the new
// one whole, never a half-written file: writes a temporary file beside it, syncs it and renames it
// over. False (and a log line) on failure; the old file is then left as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
