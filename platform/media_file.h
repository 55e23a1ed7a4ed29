#pragma once

// Reading media files safely.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace medivox {

// Media are read only from regular files. A FIFO, a device or a folder under a media name
// would block the open or the reads for ever, or never end: such a file counts as missing.
// The file is opened without blocking and checked on the open descriptor, so nothing can be
// swapped in between the check and the reads.

// The open file, ready to read from its start; null when it is missing, not a regular file
// or longer than maxBytes.
std::FILE* OpenMediaFile(const std::string& filePath, std::size_t maxBytes = SIZE_MAX);

// The whole file, when it is a regular file of 1 to maxBytes bytes; false otherwise (and
// `bytes` empty).
bool ReadMediaFile(const std::string& filePath, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes);

}  // namespace medivox
