// Opening media only from regular files of bounded size, on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/media_file.h"

namespace medivox {

namespace {

// A descriptor on a regular file, or -1. O_NONBLOCK makes the open of a FIFO return at once;
// it means nothing for a regular file, so it is cleared only to leave the file as usual.
int OpenRegular(const std::string& filePath, struct stat& info) {
  const int fd = ::open(filePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    (void)::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::FILE* OpenMediaFile(const std::string& filePath, std::size_t maxBytes) {
  struct stat info {};
  const int fd = OpenRegular(filePath, info);
  if (fd < 0) return nullptr;
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    (void)::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) (void)::close(fd);
  return file;
}

bool ReadMediaFile(const std::string& filePath, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  struct stat info {};
  const int fd = OpenRegular(filePath, info);
  if (fd < 0) return false;
  bool ok = info.st_size > 0 && static_cast<unsigned long long>(info.st_size) <= maxBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // A file cut short while it was read is as broken as one cut short before.
    ok = got == bytes.size();
  }
  (void)::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace medivox
