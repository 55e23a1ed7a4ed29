// Opening media only from files on a disk, on Windows.

#include <windows.h>
// After it: the C runtime's descriptors over Windows handles.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>

#include "platform/media_file.h"

namespace medivox {

namespace {

// A handle on a regular file, or INVALID_HANDLE_VALUE. Device names (CON, NUL, COM1, with
// any extension) and pipes open as well, so the handle's type is checked: only a file on a
// disk is media. A folder does not open without backup semantics.
HANDLE OpenRegular(const std::string& filePath, unsigned long long& size) {
  const HANDLE file = ::CreateFileA(filePath.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER length{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !::GetFileSizeEx(file, &length) ||
      length.QuadPart < 0) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  size = static_cast<unsigned long long>(length.QuadPart);
  return file;
}

}  // namespace

std::FILE* OpenMediaFile(const std::string& filePath, std::size_t maxBytes) {
  unsigned long long size = 0;
  const HANDLE handle = OpenRegular(filePath, size);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (size > maxBytes) {
    ::CloseHandle(handle);
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = ::_fdopen(fd, "rb");
  if (file == nullptr) (void)::_close(fd);  // closes the handle with it
  return file;
}

bool ReadMediaFile(const std::string& filePath, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  unsigned long long size = 0;
  const HANDLE handle = OpenRegular(filePath, size);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool ok = size > 0 && size <= maxBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
      DWORD read = 0;
      if (!::ReadFile(handle, bytes.data() + got, want, &read, nullptr) || read == 0) break;
      got += read;
    }
    // A file cut short while it was read is as broken as one cut short before.
    ok = got == bytes.size();
  }
  ::CloseHandle(handle);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace medivox
