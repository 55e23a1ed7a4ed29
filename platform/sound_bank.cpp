#include "platform/sound_bank.h"

namespace medivox {

SoundBank soundBank;

void SoundBank::Play(SoundId id) {
  const auto index = static_cast<std::size_t>(id);
  if (backend == nullptr || index >= samples.size() || samples[index] == 0) return;
  backend->PlaySample(samples[index]);
}

void SoundBank::Update() {
  if (backend != nullptr) backend->Update();
}

}  // namespace medivox
