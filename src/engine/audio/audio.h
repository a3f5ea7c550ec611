#pragma once
// Sound: sources on scene objects that play clips by name, lists of clip names by tag, and the
// backend interface. SilentAudio is the backend of tests and headless runs: it plays nothing
// and records what it was asked to play, the latest few thousand requests (a long run would
// otherwise grow without end).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace mk {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // source: an id per AudioSource; a new Play on a source replaces what it played.
  virtual void Play(uint64_t source, const std::string& clip, bool loop, float volume) = 0;
  virtual void Stop(uint64_t source) = 0;
  // Over whatever the source plays; does not stop it.
  virtual void PlayOneShot(uint64_t source, const std::string& clip, float volume) = 0;
  virtual void SetVolume(uint64_t source, float volume) = 0;
  virtual bool IsPlaying(uint64_t source) const = 0;
};

struct AudioEvent {
  enum class Kind { Play, Stop, OneShot, Volume } kind;
  uint64_t source = 0;
  std::string clip;
  bool loop = false;
  float volume = 1;
};

class SilentAudio : public AudioOutput {
 public:
  void Play(uint64_t source, const std::string& clip, bool loop, float volume) override;
  void Stop(uint64_t source) override;
  void PlayOneShot(uint64_t source, const std::string& clip, float volume) override;
  void SetVolume(uint64_t source, float volume) override;
  // A source plays from Play until Stop (clips have no length here).
  bool IsPlaying(uint64_t source) const override;

  static constexpr size_t kMaxEvents = 4096;

  // The latest kMaxEvents requests, oldest first.
  const std::deque<AudioEvent>& events() const { return events_; }
  // Clip names of Play and PlayOneShot, in order.
  std::vector<std::string> PlayedClips() const;
  void Clear() { events_.clear(); }

 private:
  void Record(AudioEvent e);

  std::deque<AudioEvent> events_;
  std::vector<uint64_t> playing_;
};

// Clip names by tag: lists[tag]. An index without a clip gives the empty name (which plays
// nothing).
class ClipList {
 public:
  ClipList() = default;
  ClipList(std::initializer_list<std::string> clips) : clips_(clips) {}
  explicit ClipList(std::vector<std::string> clips) : clips_(std::move(clips)) {}
  template <class Tag>
  const std::string& operator[](Tag tag) const {
    return At(static_cast<int64_t>(tag));
  }
  const std::string& At(int64_t index) const;
  size_t size() const { return clips_.size(); }
  void Set(size_t index, std::string clip);

 private:
  std::vector<std::string> clips_;
};

// Plays clips through the engine's audio backend.
class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  // A copy is a source of its own (its own id) with the same settings.
  AudioSource(const AudioSource& o)
      : Cloneable<AudioSource>(o),
        clip(o.clip),
        loop(o.loop),
        volume(o.volume),
        playOnAwake(o.playOnAwake) {}

  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void PlayOneShot(const std::string& oneShot, float volumeScale = 1);
  void SetVolume(float v);
  bool isPlaying() const;
  uint64_t id() const { return id_; }

  void Awake() override;
  void OnDisable() override;

 private:
  static uint64_t NextId();
  uint64_t id_ = NextId();
};

}  // namespace mk
