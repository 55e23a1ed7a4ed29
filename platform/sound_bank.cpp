// The five sound effects and the music over an audio backend.

#include "platform/sound_bank.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/media_path.h"
#include "platform/report.h"

namespace medivox {

// The one shared bank. StartMusic reaches its backend and music fields directly.
SoundBank soundBank;

namespace {
// By SoundId.
constexpr const char* SampleFiles[SoundCount] = {
    "media\\wavs\\lose.wav",   "media\\wavs\\win.wav",   "media\\wavs\\attackstrong.wav",
    "media\\wavs\\attack.wav", "media\\wavs\\clear.wav",
};
constexpr const char* MusicFolder = "media\\mp3\\";

// The extension is compared without regard to ASCII case: "Song.MP3" matches, "a.mp3x" does not.
bool HasMp3Extension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == ".mp3";
}

}  // namespace

std::vector<std::string> MusicTracks() {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(MediaFilePath(MusicFolder), error);
  // Any iteration error, such as a missing folder, ends the loop and yields the tracks found so
  // far, or none.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    std::string name = it->path().filename().string();
    if (HasMp3Extension(name)) names.push_back(std::move(name));
  }
  // Byte order, so that every machine with the same files picks the same one.
  std::sort(names.begin(), names.end());
  // The folder prefix is added only after sorting, so the order is by bare file name.
  for (std::string& name : names) name = MusicFolder + name;
  return names;
}

// The samples are still loaded when the backend fails to start, so each slot is set, even if only
// to 0.
void SoundBank::Init(AudioBackend* audio) {
  backend = audio;
  music = 0;
  samples.clear();
  count = 0;
  if (backend == nullptr || !backend->Start()) ShowErrorBox("couldn't start sound");
  LoadSamples();
}

void SoundBank::LoadSamples() {
  count = static_cast<int>(std::size(SampleFiles));
  // Slots follow SoundId order, and 0 marks a sample that did not load. Play skips such slots.
  samples.assign(std::size(SampleFiles), 0);
  if (backend == nullptr) return;
  for (std::size_t id = 0; id < samples.size(); ++id) {
    samples[id] = backend->LoadSample(SampleFiles[id]);
  }
}

void SoundBank::Play(SoundId id) {
  const auto index = static_cast<std::size_t>(id);
  if (backend == nullptr || index >= samples.size() || samples[index] == 0) return;
  backend->PlaySample(samples[index]);
}

void SoundBank::SetVolumes(int effectsPercent, int musicPercent) {
  if (backend != nullptr) backend->SetVolumes(effectsPercent, musicPercent);
}

void SoundBank::Update() {
  if (backend != nullptr) backend->Update();
}

// Each loaded sample is freed before the backend itself. The reset afterwards turns Play, Update
// and SetVolumes into no-ops until the next Init.
void SoundBank::Release() {
  if (backend != nullptr) {
    for (std::uint32_t sample : samples) {
      if (sample != 0) backend->FreeSample(sample);
    }
    backend->Free();
  }
  samples.clear();
  count = 0;
  music = 0;
  backend = nullptr;
}

void StartMusic(const std::string& track) {
  if (track.empty() || soundBank.backend == nullptr) return;
  bool formatError = false;
  // The new stream handle replaces any earlier one in music. A 0 result is reported only when the
  // backend flags a format error; other failures stay silent.
  soundBank.music = soundBank.backend->CreateStream(track, formatError);
  if (soundBank.music != 0) {
    soundBank.backend->PlayStream(soundBank.music);
  } else if (formatError) {
    ShowErrorBox(track + " is in an invalid mp3 format");
  }
}

}  // namespace medivox
