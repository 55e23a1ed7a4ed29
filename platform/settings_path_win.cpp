// Where settings live on Windows: the roaming application data.

#include <cstdlib>
#include <string>

#include "platform/settings_store.h"

namespace medivox {

std::string SettingsFilePath() {
  const char* appData = std::getenv("APPDATA");
  if (appData == nullptr || appData[0] == '\0') return {};
  return std::string(appData) + "\\Medivox\\settings.ini";
}

}  // namespace medivox
