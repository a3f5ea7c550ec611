#pragma once
// The engine's sound backend on SDL_mixer. Every clip the game names (effects, voices and music,
// "sfx_hit1", "voice_negative", "bgm_battle1"...) is a recorded file under the audio folder
// (<name>.ogg or <name>.wav) when there is one, otherwise the sound synthesizer renders it into
// memory. Effects and voices are ready at start; a music track (half a minute of stereo, a tenth of
// a second to render) is made the first time it is played, unless preloadMusic asks for all of them
// at start. Each source plays on a mixer channel of its own; music is a looping clip like any
// other.
//
// Without an audio device (or when sound is switched off) nothing is opened and the game runs
// silently: sources still "play" from Play to Stop, as with SilentAudio.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/synth/sound_synth.h"

struct Mix_Chunk;

namespace mk {

class Log;

struct AudioOptions {
  std::filesystem::path audioRoot;  // empty: <assets>/audio
  bool enabled = true;              // false: silent from the start
  int sampleRate = 44100;
  int channels = 32;  // mixer channels (sources playing at once)
  bool preloadMusic = false;
  // false: effects and voices are made when LoadAll is called (a window shows its first frame
  // first); one played before that is made when it is played.
  bool loadAtStart = true;
};

class SdlAudio : public AudioOutput {
 public:
  explicit SdlAudio(Log* log = nullptr, AudioOptions options = {});
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A device is open and clips are loaded.
  bool active() const { return open_; }
  // Loaded (music only once played or preloaded).
  bool HasClip(std::string_view name) const;
  size_t clipCount() const { return clips_.size(); }
  // Where a clip came from: "file", "synth", or "" when it is not loaded.
  std::string ClipSource(std::string_view name) const;
  // Makes every effect and voice (and every music track with preloadMusic) not made yet.
  void LoadAll();

  void Play(uint64_t source, const std::string& clip, bool loop, float volume) override;
  void Stop(uint64_t source) override;
  void PlayOneShot(uint64_t source, const std::string& clip, float volume) override;
  void SetVolume(uint64_t source, float volume) override;
  bool IsPlaying(uint64_t source) const override;

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    bool fromFile = false;
  };
  Mix_Chunk* Find(const std::string& clip);
  Mix_Chunk* Synthesize(const std::string& clip);
  int StartChannel(Mix_Chunk* chunk, bool loop, float volume);

  Log* log_;
  AudioOptions options_;
  SoundSynth synth_;
  bool subsystem_ = false;
  bool open_ = false;
  std::map<std::string, Clip, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  std::map<uint64_t, int> channelOf_;  // source → channel
  std::vector<uint64_t> ownerOf_;      // channel → source (0: a one-shot or nothing)
  std::set<uint64_t> silentPlaying_;   // without a device
};

}  // namespace mk
