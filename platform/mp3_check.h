#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace medivox {

enum class Mp3Check { Unreadable, NotMp3, LooksLikeMp3 };

// The decoder's own error text is not stable, so a file is judged by its first bytes:
// an ID3v2 tag or a valid MPEG audio frame header.
bool LooksLikeMp3(const std::uint8_t* data, std::size_t size);
Mp3Check CheckMp3File(const std::string& filePath);

}  // namespace medivox
