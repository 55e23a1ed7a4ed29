/*
 * Tests readability by opening a binary ifstream that closes at once.
 */
#include "platform/readable_file.h"

#include <fstream>

namespace medivox {

bool IsReadableFile(const std::string& filePath) {
  return static_cast<bool>(std::ifstream(filePath, std::ios::binary));
}

}  // namespace medivox
