#pragma once

// The mixer the sound bank plays through.

namespace medivox {

class AudioBackend;

// The mixer the sound bank plays through.
AudioBackend* MixerAudio();

}  // namespace medivox
