#pragma once

#include <string>

namespace medivox {

// Whether the file exists and can be opened for reading.
bool IsReadableFile(const std::string& filePath);

}  // namespace medivox
