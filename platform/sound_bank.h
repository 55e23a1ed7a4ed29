#pragma once

// The sound bank: effects by id, the music, the volumes.

#include <cstdint>
#include <string>
#include <vector>

namespace medivox {

enum SoundId : int {
  SoundLose = 0,
  SoundWin = 1,
  SoundAttackStrong = 2,
  SoundAttack = 3,
  SoundClear = 4,
  SoundCount = 5,
};

// The audio library under the sound bank. Handles are 0 for "none".
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Start() = 0;
  virtual std::uint32_t LoadSample(const std::string& path) = 0;
  virtual void PlaySample(std::uint32_t sample) = 0;
  virtual void FreeSample(std::uint32_t sample) = 0;
  // 0 when no stream was made; formatError tells a file the decoder rejected.
  virtual std::uint32_t CreateStream(const std::string& path, bool& formatError) = 0;
  virtual void PlayStream(std::uint32_t stream) = 0;
  virtual void Update() = 0;
  virtual void Free() = 0;
  // Percent of the game's standard loudness (effects at half the output, music at a quarter).
  virtual void SetVolumes(int /*effectsPercent*/, int /*musicPercent*/) {}
};

struct SoundBank {
  AudioBackend* backend = nullptr;
  std::uint32_t music = 0;
  std::vector<std::uint32_t> samples;  // empty until LoadSamples
  int count = 0;

  void Init(AudioBackend* audio);
  void LoadSamples();
  void Play(SoundId id);
  void Update();
  void Release();
  // 100 is the game's standard loudness, 0 silence.
  void SetVolumes(int effectsPercent, int musicPercent);
};

extern SoundBank soundBank;

// The tracks in "media\mp3\" as the game names them ("media\mp3\a.mp3"), in byte order so
// that every machine with the same files lists them alike.
std::vector<std::string> MusicTracks();
// Plays the track, looping; nothing for an empty name. A file the decoder rejects is reported
// with its path as the game names it.
void StartMusic(const std::string& track);

}  // namespace medivox
