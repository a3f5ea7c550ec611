/*
 * Turns clip names into decoded mixer chunks and plays them on channels tied to numbered sources.
 * Find is the one way to a chunk: it tries the cache, then a file, then the synthesizer, and
 * remembers names that gave nothing. Play and PlayOneShot hand the chunk to StartChannel, and
 * together they keep channelOf_ and ownerOf_ in step. With no open device, Play and Stop only
 * track sources in a set that IsPlaying reads.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <system_error>

#include "engine/art/sprite_generator.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/numeric.h"

namespace mk {
namespace {

// Written as !(v > 0) so that NaN gives silence as well as zero and negatives. Above 1 the result
// is capped: 2.0 gives 256.5 before conversion, then 128.
int MixVolume(float v) {
  if (!(v > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, FloatToInt32(v * static_cast<float>(MIX_MAX_VOLUME) + 0.5f));
}

// The mixer does not free its source on every failure; this closes it in every case.
Mix_Chunk* LoadChunk(SDL_RWops* rw) {
  if (!rw) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  return chunk;
}

}  // namespace

SdlAudio::SdlAudio(Log* log, AudioOptions options)
    : log_(log), options_(std::move(options)), synth_(options_.sampleRate) {
  if (options_.audioRoot.empty()) options_.audioRoot = AssetsDir() / "audio";
  if (!options_.enabled) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_->Warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  // Set before the mixer opens, so the destructor gives the subsystem back even when Mix_OpenAudio
  // fails.
  subsystem_ = true;
  if (Mix_OpenAudio(options_.sampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (log_) log_->Warning(std::string("no sound: ") + Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(options_.channels);
  // One slot for each mixer channel; StartChannel checks channel numbers against this size.
  ownerOf_.assign(static_cast<size_t>(options_.channels), 0);
  if (options_.loadAtStart) LoadAll();
}

SdlAudio::~SdlAudio() {
  if (open_) {
    // Channels stop before their chunks are freed, and chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : clips_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Find caches both hits and misses, so calling this again makes only what has not been tried yet.
void SdlAudio::LoadAll() {
  if (!open_) return;
  std::vector<ClipKind> kinds{ClipKind::Sfx, ClipKind::Voice};
  if (options_.preloadMusic) kinds.push_back(ClipKind::Music);
  for (ClipKind kind : kinds)
    for (int tag = 0; tag < SoundSynth::TagCount(kind); ++tag)
      Find(SoundSynth::ClipName(kind, tag));
}

Mix_Chunk* SdlAudio::Synthesize(const std::string& clip) {
  const std::optional<PcmClip> pcm = synth_.RenderClip(clip);
  if (!pcm || pcm->samples.empty()) return nullptr;
  const std::vector<uint8_t> wav = EncodeWav(*pcm);
  Mix_Chunk* chunk =
      LoadChunk(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())));  // decoded: a copy
  if (!chunk && log_) log_->Warning("sound " + clip + ": " + Mix_GetError());
  return chunk;
}

Mix_Chunk* SdlAudio::Find(const std::string& clip) {
  if (auto it = clips_.find(clip); it != clips_.end()) return it->second.chunk;
  // A name that failed once is not tried again, which also keeps its warnings from repeating at
  // each play.
  if (!open_ || clip.empty() || missing_.contains(clip)) return nullptr;
  // Clip names become file names under the audio folder only when they cannot leave it.
  if (IsSafeSpriteName(clip)) {
    for (const char* ext : {".ogg", ".wav"}) {
      const std::filesystem::path p = options_.audioRoot / (clip + ext);
      std::error_code ec;
      // The error_code overload makes an unreadable path count as absent instead of throwing.
      if (!std::filesystem::is_regular_file(p, ec)) continue;
      if (Mix_Chunk* chunk = LoadChunk(SDL_RWFromFile(p.string().c_str(), "rb"))) {
        clips_[clip] = {chunk, true};
        return chunk;
      }
      // A file that will not decode is not the end: the next extension is tried, then the
      // synthesizer.
      if (log_) log_->Warning("sound file " + p.filename().string() + ": " + Mix_GetError());
    }
  }
  if (Mix_Chunk* chunk = Synthesize(clip)) {
    clips_[clip] = {chunk, false};
    return chunk;
  }
  missing_.insert(clip);
  return nullptr;
}

bool SdlAudio::HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }

std::string SdlAudio::ClipSource(std::string_view name) const {
  auto it = clips_.find(name);
  if (it == clips_.end()) return "";
  return it->second.fromFile ? "file" : "synth";
}

// Returns the channel, or -1 when none is free, in which case the sound is dropped. The channel
// comes back without an owner; Play fills that in, PlayOneShot leaves it at 0.
int SdlAudio::StartChannel(Mix_Chunk* chunk, bool loop, float volume) {
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || static_cast<size_t>(ch) >= ownerOf_.size()) return -1;
  Mix_Volume(ch, MixVolume(volume));
  // The channel was free: whoever played on it before has finished.
  if (uint64_t prev = ownerOf_[static_cast<size_t>(ch)]) channelOf_.erase(prev);
  ownerOf_[static_cast<size_t>(ch)] = 0;
  return ch;
}

void SdlAudio::Play(uint64_t source, const std::string& clip, bool loop, float volume) {
  // A source holds one channel at most, so its old sound ends even if the new clip cannot be
  // found.
  Stop(source);
  if (!open_) {
    if (!clip.empty()) silentPlaying_.insert(source);
    return;
  }
  Mix_Chunk* chunk = Find(clip);
  if (!chunk) return;
  const int ch = StartChannel(chunk, loop, volume);
  if (ch < 0) return;
  ownerOf_[static_cast<size_t>(ch)] = source;
  channelOf_[source] = ch;
}

void SdlAudio::Stop(uint64_t source) {
  silentPlaying_.erase(source);
  auto it = channelOf_.find(source);
  if (it == channelOf_.end()) return;
  const int ch = it->second;
  channelOf_.erase(it);
  if (ownerOf_[static_cast<size_t>(ch)] == source) {
    ownerOf_[static_cast<size_t>(ch)] = 0;
    Mix_HaltChannel(ch);
  }
}

void SdlAudio::PlayOneShot(uint64_t, const std::string& clip, float volume) {
  if (!open_) return;
  if (Mix_Chunk* chunk = Find(clip)) StartChannel(chunk, false, volume);
}

void SdlAudio::SetVolume(uint64_t source, float volume) {
  auto it = channelOf_.find(source);
  if (it != channelOf_.end()) Mix_Volume(it->second, MixVolume(volume));
}

bool SdlAudio::IsPlaying(uint64_t source) const {
  if (!open_) return silentPlaying_.contains(source);
  auto it = channelOf_.find(source);
  // A finished sound keeps its entry until its channel is reused or the source stops, so the mixer
  // is asked too.
  return it != channelOf_.end() && Mix_Playing(it->second) != 0;
}

}  // namespace mk
