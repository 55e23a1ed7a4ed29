#pragma once

namespace medivox {

class AudioBackend;

// The mixer the sound bank plays through.
AudioBackend* MixerAudio();

}  // namespace medivox
