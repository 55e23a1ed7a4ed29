/*
 * Judges whether a file is MP3 by its first bytes. CheckMp3File reads up to ten bytes and hands
 * them to LooksLikeMp3, which accepts either an ID3v2 tag or a plausible MPEG audio frame header
 * at the very start. A file that opens but fails the test is NotMp3; one that cannot be opened or
 * read is Unreadable.
 */
#include "platform/mp3_check.h"

#include <fstream>

namespace medivox {

namespace {
bool IsFrameHeader(const std::uint8_t* h) {
  // The 11-bit frame sync: a 0xFF byte, then the top three bits of the next byte.
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  const int version = (h[1] >> 3) & 3;
  const int layer = (h[1] >> 1) & 3;
  const int bitrate = h[2] >> 4;
  const int rate = (h[2] >> 2) & 3;
  // These refuse the reserved version and layer values, the invalid bitrate index 15 and the
  // reserved sample-rate index.
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}
}  // namespace

bool LooksLikeMp3(const std::uint8_t* data, std::size_t size) {
  // Only the three tag letters are checked, but the full 10-byte tag header must be present.
  if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') return true;
  return size >= 4 && IsFrameHeader(data);
}

Mp3Check CheckMp3File(const std::string& filePath) {
  std::ifstream file(filePath, std::ios::binary);
  if (!file) return Mp3Check::Unreadable;
  std::uint8_t head[10] = {};
  file.read(reinterpret_cast<char*>(head), sizeof head);
  // Only bad() counts as a read failure. A 4-byte file hits end-of-file, but gcount gives 4 and
  // the bytes are still judged as a frame header.
  if (file.bad()) return Mp3Check::Unreadable;
  const auto got = static_cast<std::size_t>(file.gcount());
  return LooksLikeMp3(head, got) ? Mp3Check::LooksLikeMp3 : Mp3Check::NotMp3;
}

}  // namespace medivox
