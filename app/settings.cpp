// The player's settings file: read, checked, written whole.

#include "app/settings.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "platform/report.h"
#include "platform/settings_store.h"
#include "platform/sound_bank.h"

namespace medivox {

// Every screen reads these in-force settings; each change is saved whole by SaveSettings.
Settings playerSettings;

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Trailing '\r' is stripped as well, so a file with CRLF line endings parses the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<int> ParseNumber(std::string_view text, int low, int high) {
  int value = 0;
  // The whole text must be a number inside [low, high]. Empty text, "50%" (trailing characters)
  // and "300" for volumes all give nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Ask, and any value outside the three named ones, is written as "ask".
const char* ChoiceName(FullScreenChoice choice) {
  switch (choice) {
    case FullScreenChoice::Yes:
      return "yes";
    case FullScreenChoice::No:
      return "no";
    case FullScreenChoice::Ask:
      break;
  }
  return "ask";
}

std::optional<FullScreenChoice> ParseChoice(std::string_view text) {
  for (FullScreenChoice choice :
       {FullScreenChoice::Ask, FullScreenChoice::Yes, FullScreenChoice::No}) {
    // Matching is exact and case-sensitive, so "Yes" is refused.
    if (text == ChoiceName(choice)) return choice;
  }
  return std::nullopt;
}

// One "key=value" line into the settings; false when the line makes no sense.
bool ParseLine(std::string_view line, Settings& settings) {
  line = Trim(line);
  // Blank lines and lines starting with '#' are accepted and change nothing.
  if (line.empty() || line.front() == '#') return true;
  const std::size_t equals = line.find('=');
  // Any other line without '=' marks the whole file as damaged.
  if (equals == std::string_view::npos) return false;
  const std::string_view key = Trim(line.substr(0, equals));
  const std::string_view value = Trim(line.substr(equals + 1));
  if (key == "music_volume" || key == "effects_volume") {
    // Volumes run from 0 to MaxVolume (200).
    const std::optional<int> volume = ParseNumber(value, 0, MaxVolume);
    if (!volume) return false;
    (key == "music_volume" ? settings.musicVolume : settings.effectsVolume) = *volume;
  } else if (key == "muted") {
    // Only "0" and "1" are accepted.
    const std::optional<int> muted = ParseNumber(value, 0, 1);
    if (!muted) return false;
    settings.muted = *muted == 1;
  } else if (key == "computer_level") {
    const std::optional<int> level = ParseNumber(value, 1, 5);
    if (!level) return false;
    settings.computerLevel = *level;
  } else if (key == "fullscreen") {
    const std::optional<FullScreenChoice> choice = ParseChoice(value);
    if (!choice) return false;
    settings.fullScreen = *choice;
  }
  // Keys from a later version are left alone.
  return true;
}

}  // namespace

std::string FormatSettings(const Settings& settings) {
  std::ostringstream text;
  // Every key ParseLine knows is written, so ParseSettings reads this text back to equal settings.
  text << "# Medivox settings\n"
       << "music_volume=" << settings.musicVolume << "\n"
       << "effects_volume=" << settings.effectsVolume << "\n"
       << "muted=" << (settings.muted ? 1 : 0) << "\n"
       << "fullscreen=" << ChoiceName(settings.fullScreen) << "\n"
       << "computer_level=" << settings.computerLevel << "\n";
  return text.str();
}

std::optional<Settings> ParseSettings(const std::string& text) {
  // A NUL byte anywhere rejects the text.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  Settings settings;
  std::istringstream lines(text);
  // A key that appears twice takes its last value.
  for (std::string line; std::getline(lines, line);) {
    // One bad line discards the whole file, not just that line.
    if (!ParseLine(line, settings)) return std::nullopt;
  }
  return settings;
}

Settings LoadSettings() {
  const std::string path = SettingsFilePath();
  const std::optional<std::string> text = ReadSettingsFile(path);
  // A missing or unreadable file gives the defaults without a debug line.
  if (!text) return Settings{};
  const std::optional<Settings> settings = ParseSettings(*text);
  if (settings) return *settings;
  DebugOutput("ignoring the damaged settings file " + path + "\n");
  return Settings{};
}

void ApplySoundSettings(const Settings& settings) {
  const bool on = !settings.muted;
  // Muting sends zero volumes but keeps the stored numbers, so unmuting restores them. The effects
  // volume is passed first.
  soundBank.SetVolumes(on ? settings.effectsVolume : 0, on ? settings.musicVolume : 0);
}

void SaveSettings(const Settings& settings) {
  const std::string path = SettingsFilePath();
  // The file is rewritten whole from FormatSettings. A failed write leaves the in-memory settings
  // as they are.
  if (!ReplaceSettingsFile(path, FormatSettings(settings))) {
    DebugOutput("couldn't write the settings file " + path + "\n");
  }
}

}  // namespace medivox
