#include "platform/audio.h"
#include "platform/sound_bank.h"

namespace medivox {

AudioBackend* MixerAudio() { return nullptr; }

void SoundBank::Init(AudioBackend* audio) { backend = audio; }
void SoundBank::LoadSamples() {}
void SoundBank::Release() { backend = nullptr; }
void StartMusic() {}

}  // namespace medivox
