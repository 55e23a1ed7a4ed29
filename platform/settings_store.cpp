// Reading the settings file, and replacing it whole.

#include "platform/settings_store.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace medivox {

namespace {
constexpr std::uintmax_t MaxSettingsBytes = 64 * 1024;
}  // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  // The error_code overloads report problems instead of throwing. A missing file or a folder gives
  // nullopt.
  if (path.empty() || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // The size is checked before any byte is read, so an oversized file is never loaded.
  if (error || size > MaxSettingsBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // bad() rather than fail() is checked, because reading up to the end of the file is not an
  // error.
  if (in.bad()) return std::nullopt;
  return text;
}

bool ReplaceSettingsFile(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  std::error_code error;
  const std::filesystem::path file(path);
  // Its error is ignored. A folder that could not be made shows up as the temporary file failing
  // to open below.
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  // For example, settings.ini is first written as settings.ini.new beside it.
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (!error) return true;
  // When the rename fails, the old file is left untouched and the temporary copy is removed.
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace medivox
