// The sound bank's mixer over SDL_mixer.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/channel_picker.h"
#include "platform/media_file.h"
#include "platform/media_path.h"
#include "platform/sound_bank.h"
#include "platform/test_hooks.h"

namespace medivox {

namespace {

static_assert(ChannelPicker::Groups == SoundCount, "one channel group per sound");

// The effects are short: the shipped ones are under 160 KB.
constexpr std::size_t MaxSampleFileBytes = 2u << 20;
// A sample in the mixer's format (about 47 s at 44.1 kHz, 16-bit stereo). The mixer converts
// a whole file up front, so a small file claiming a slow rate or small samples would
// otherwise grow many times over.
constexpr double MaxSampleBytes = 8u << 20;

bool ChannelBusy(int channel) {
  return Mix_Playing(channel) != 0;
}

// Only WAV files are effects: the mixer's loader would decode anything it knows whole.
bool IsWav(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// The size the sample takes once converted to the mixer's format, from the file's own data.
bool ConvertedSizeOk(const std::vector<std::uint8_t>& bytes) {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr || SDL_LoadWAV_RW(source, 1, &spec, &data, &length) == nullptr) {
    return false;
  }
  SDL_FreeWAV(data);
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) return false;
  const double frames = static_cast<double>(length / static_cast<Uint32>(frameBytes));
  const double converted = frames * rate / spec.freq * (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  return converted <= MaxSampleBytes;
}

class MixerBackend final : public AudioBackend {
 public:
  bool Start() override {
    Free();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    mp3_ = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    open_ = true;
    Mix_AllocateChannels(ChannelPicker::Channels);
    Mix_ReserveChannels(ChannelPicker::Channels);
    for (int group = 0; group < ChannelPicker::Groups; ++group) {
      const int first = group * ChannelPicker::PerGroup;
      Mix_GroupChannels(first, first + ChannelPicker::PerGroup - 1, group);
    }
    ApplyVolumes();
    picker_.Reset();
    lastChannel_ = -1;
    return true;
  }

  std::uint32_t LoadSample(const std::string& path) override {
    if (!open_) return 0;
    std::vector<std::uint8_t> bytes;
    if (!ReadMediaFile(MediaFilePath(path), MaxSampleFileBytes, bytes) || !IsWav(bytes) ||
        !ConvertedSizeOk(bytes)) {
      return 0;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (chunk == nullptr) return 0;
    chunks_.push_back(chunk);
    return static_cast<std::uint32_t>(chunks_.size());
  }

  // Samples take groups in load order, which is SoundId order.
  void PlaySample(std::uint32_t sample) override {
    Mix_Chunk* chunk = Chunk(sample);
    if (chunk == nullptr) return;
    const int group = static_cast<int>((sample - 1) % ChannelPicker::Groups);
    const int channel = picker_.Take(group, ChannelBusy);
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) lastChannel_ = channel;
  }

  void FreeSample(std::uint32_t sample) override {
    Mix_Chunk* chunk = Chunk(sample);
    if (chunk == nullptr) return;
    Mix_FreeChunk(chunk);
    chunks_[sample - 1] = nullptr;
  }

  std::uint32_t CreateStream(const std::string& path, bool& formatError) override {
    formatError = false;
    if (!open_) return 0;
    // Missing, unreadable or not a regular file: no music and no message. Anything else is
    // the decoder's to judge, and it streams from the file opened here.
    std::FILE* file = OpenMediaFile(MediaFilePath(path));
    SDL_RWops* source = file != nullptr ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (source == nullptr) {
      if (file != nullptr) (void)std::fclose(file);
      return 0;
    }
    if (music_ != nullptr) Mix_FreeMusic(music_);
    // The type Mix_LoadMUS takes from the name: every track's name ends in ".mp3".
    music_ = Mix_LoadMUSType_RW(source, MUS_MP3, 1);
    // Without a decoder the file cannot be blamed.
    if (music_ == nullptr) formatError = mp3_;
    return music_ != nullptr ? 1 : 0;
  }

  void PlayStream(std::uint32_t stream) override {
    if (stream != 0 && music_ != nullptr) Mix_PlayMusic(music_, -1);
  }

  void Update() override {}

  void SetVolumes(int effectsPercent, int musicPercent) override {
    effectsPercent_ = std::clamp(effectsPercent, 0, 200);
    musicPercent_ = std::clamp(musicPercent, 0, 200);
    if (open_) ApplyVolumes();
  }

  int LastChannel() const { return lastChannel_; }

  void Free() override {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = nullptr;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) {
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

 private:
  Mix_Chunk* Chunk(std::uint32_t sample) const {
    if (!open_ || sample == 0 || sample > chunks_.size()) return nullptr;
    return chunks_[sample - 1];
  }

  // At 100%: half for the effects, a quarter for the music; the master volume skips the music.
  void ApplyVolumes() const {
    Mix_MasterVolume(std::min(MIX_MAX_VOLUME, MIX_MAX_VOLUME / 2 * effectsPercent_ / 100));
    Mix_VolumeMusic(std::min(MIX_MAX_VOLUME, MIX_MAX_VOLUME / 4 * musicPercent_ / 100));
  }

  int effectsPercent_ = 100;
  int musicPercent_ = 100;
  int lastChannel_ = -1;
  bool open_ = false;
  bool mp3_ = false;
  std::vector<Mix_Chunk*> chunks_;
  Mix_Music* music_ = nullptr;
  ChannelPicker picker_;
};

MixerBackend mixer;

}  // namespace

AudioBackend* MixerAudio() {
  return &mixer;
}

int MixerLastChannelForTest() {
  return mixer.LastChannel();
}

}  // namespace medivox
