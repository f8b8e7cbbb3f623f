#include "platform/io/Files.h"

#include "platform/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// Closes the descriptor on every path out of the write.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now so the caller sees the error close() may report for delayed writes.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    LogError("Files", "cannot read " + path.string() + ": it is a folder");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("Files", "cannot read " + path.string() + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    LogError("Files", "reading " + path.string() + " failed");
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary name is unique per process and call, so two writers never share one.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    LogError("Files", "cannot write " + path.string() + ": " + ErrnoText(errno));
    return false;
  }
  // Without the fsync a power cut after the rename could leave an empty file in its place.
  const bool written = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  const int writeError = errno;
  if (!fd.Close() || !written) {
    LogError("Files",
             "writing " + path.string() + " failed: " + ErrnoText(written ? errno : writeError));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    LogError("Files", "cannot replace " + path.string() + ": " + ErrnoText(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; failing to sync the folder does not undo a finished write.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

}  // namespace engine
