// Finding the folder that holds the game's media.

#include "platform/media_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"
#include "platform/report.h"

namespace medivox {

namespace {
// A folder named "media" is common (Debian's root has one for mount points): the game's
// own holds its title picture.
bool HoldsMedia(const std::string& folder) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(folder) / "media" / "intro.jpg", error);
}
}  // namespace

std::vector<std::string> MediaFolderCandidates(const std::string& workingFolder,
                                               const std::string& programFolder) {
  std::vector<std::string> places = {workingFolder};
  if (programFolder.empty()) return places;
  const std::filesystem::path program(programFolder);
  // Beside the program (an unpacked release), then where an install puts the data: the
  // program in bin/ or games/ with share/..., or in libexec/medivox/ with ../../share/...
  for (const std::filesystem::path& place : {program, program / ".." / "share" / "medivox",
                                             program / ".." / "share" / "games" / "medivox",
                                             program / ".." / ".." / "share" / "medivox"}) {
    places.push_back(place.lexically_normal().string());
  }
  return places;
}

bool EnterMediaFolder() {
  std::error_code error;
  const std::string working = std::filesystem::current_path(error).string();
  const std::vector<std::string> places = MediaFolderCandidates(working, ProgramFolder());
  for (const std::string& place : places) {
    if (!HoldsMedia(place)) continue;
    if (place != working) std::filesystem::current_path(place, error);
    if (!error) return true;
  }
  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  ShowErrorBox("no media folder found; looked in " + looked);
  return false;
}

}  // namespace medivox
