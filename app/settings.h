#pragma once

// What the player sets and keeps between runs: the volumes, mute and the standing answer to
// the full-screen question.

#include <optional>
#include <string>

#include "platform/graphics.h"

namespace medivox {

struct Settings {
  // Percent of the game's standard loudness.
  int musicVolume = 100;
  int effectsVolume = 100;
  bool muted = false;
  FullScreenChoice fullScreen = FullScreenChoice::Ask;
  // The computer opponent's level, 1 (easy) to 5 (hard).
  int computerLevel = 3;

  bool operator==(const Settings&) const = default;
};

inline constexpr int MaxVolume = 200;
inline constexpr int VolumeStep = 20;

// The text of a settings file, and back; nothing for a file that is damaged in any way.
std::string FormatSettings(const Settings& settings);
std::optional<Settings> ParseSettings(const std::string& text);

// The settings in force; the program loads them at start-up.
extern Settings playerSettings;

// From the player's settings file; the defaults, with a debug line, when it is missing or
// damaged.
Settings LoadSettings();
// Rewrites the whole file; a failure is only a debug line.
void SaveSettings(const Settings& settings);
// The volumes (silence when muted) on the sound bank.
void ApplySoundSettings(const Settings& settings);

}  // namespace medivox
