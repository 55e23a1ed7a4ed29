#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/channel_picker.h"
#include "platform/media_path.h"
#include "platform/readable_file.h"
#include "platform/sound_bank.h"
#include "platform/test_hooks.h"

namespace medivox {

namespace {

static_assert(ChannelPicker::Groups == SoundCount, "one channel group per sound");

bool ChannelBusy(int channel) {
  return Mix_Playing(channel) != 0;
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
    Mix_Chunk* chunk = Mix_LoadWAV(MediaFilePath(path).c_str());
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
    const std::string file = MediaFilePath(path);
    // A missing file is no format error; anything readable is the decoder's to judge.
    if (!IsReadableFile(file)) return 0;
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(file.c_str());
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
