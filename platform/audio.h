#pragma once

namespace medivox {

class AudioBackend;

// The mixer the sound bank plays through.
AudioBackend* MixerAudio();

// Tests: the mixer channel the last effect started on, -1 when none has.
int MixerLastChannelForTest();

}  // namespace medivox
