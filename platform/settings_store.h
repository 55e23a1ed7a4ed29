#pragma once

// The settings file's place and its safe reading and writing.

#include <optional>
#include <string>

namespace medivox {

// Where the player's settings live: $XDG_CONFIG_HOME/medivox/settings.ini (~/.config/...)
// or %APPDATA%\Medivox\settings.ini; empty when the system names no such folder.
std::string SettingsFilePath();

// The whole file, or nothing when it is missing, unreadable, not a regular file or larger
// than a settings file ever is.
std::optional<std::string> ReadSettingsFile(const std::string& path);
// Writes the text to a temporary file beside the path and renames it over the path, so a
// crash halfway leaves the old file whole. Makes the folder when it is missing.
bool ReplaceSettingsFile(const std::string& path, const std::string& text);

}  // namespace medivox
