#pragma once
// The three renderers behind SoundSynth.
#include "engine/synth/sound_synth.h"
#include "engine/synth/synth_dsp.h"

namespace mk::synth {

// Each returns false for an unknown tag.
bool RenderSfxInto(int tag, int sampleRate, PcmClip& out);
bool RenderVoiceInto(int tag, int sampleRate, PcmClip& out);
bool RenderMusicInto(int tag, int sampleRate, PcmClip& out);

// Frames for a duration in seconds.
inline int Frames(double seconds, int sampleRate) {
  return static_cast<int>(seconds * sampleRate + 0.5);
}

}  // namespace mk::synth
