// Where settings live on Linux: the XDG config folder.

#include <cstdlib>
#include <string>

#include "platform/settings_store.h"

namespace medivox {

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/medivox/settings.ini";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return std::string(home) + "/.config/medivox/settings.ini";
  return {};
}

}  // namespace medivox
