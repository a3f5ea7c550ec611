/*
 * Carries sound requests from scene sources to the engine's audio backend, and provides a backend
 * that only records them. AudioSource sends its id with each request, which lets SilentAudio track
 * the playing sources apart from its event log.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/engine.h"

namespace mk {

void SilentAudio::Record(AudioEvent e) {
  // Dropping the oldest event first keeps the log within its limit. IsPlaying reads playing_
  // instead, so it stays right after a Play event has been dropped.
  if (events_.size() >= kMaxEvents) events_.pop_front();
  events_.push_back(std::move(e));
}

void SilentAudio::Play(uint64_t source, const std::string& clip, bool loop, float volume) {
  Record({AudioEvent::Kind::Play, source, clip, loop, volume});
  // Each source is listed once, however often Play is repeated.
  if (std::find(playing_.begin(), playing_.end(), source) == playing_.end())
    playing_.push_back(source);
}

void SilentAudio::Stop(uint64_t source) {
  Record({AudioEvent::Kind::Stop, source, "", false, 0});
  std::erase(playing_, source);
}

// playing_ is left alone, so a one-shot never makes IsPlaying true.
void SilentAudio::PlayOneShot(uint64_t source, const std::string& clip, float volume) {
  Record({AudioEvent::Kind::OneShot, source, clip, false, volume});
}

void SilentAudio::SetVolume(uint64_t source, float volume) {
  Record({AudioEvent::Kind::Volume, source, "", false, volume});
}

bool SilentAudio::IsPlaying(uint64_t source) const {
  return std::find(playing_.begin(), playing_.end(), source) != playing_.end();
}

std::vector<std::string> SilentAudio::PlayedClips() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot)
      out.push_back(e.clip);
  return out;
}

const std::string& ClipList::At(int64_t index) const {
  // Static, so the returned reference outlives the call.
  static const std::string kNone;
  if (index < 0 || static_cast<size_t>(index) >= clips_.size()) return kNone;
  return clips_[static_cast<size_t>(index)];
}

void ClipList::Set(size_t index, std::string clip) {
  // Gaps become empty names: setting index 5 in a list of 2 grows it to 6 and leaves 2 to 4 empty.
  if (index >= clips_.size()) clips_.resize(index + 1);
  clips_[index] = std::move(clip);
}

uint64_t AudioSource::NextId() {
  // Ids only need to differ within the process; a copy gets its own.
  static std::atomic<uint64_t> next{0};
  return ++next;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  // Returning here leaves a sound that the source already plays running.
  if (clip.empty()) return;
  engine().audio().Play(id_, clip, loop, volume);
}

void AudioSource::Stop() { engine().audio().Stop(id_); }

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
  if (oneShot.empty()) return;
  engine().audio().PlayOneShot(id_, oneShot, volume * volumeScale);
}

void AudioSource::SetVolume(float v) {
  // Stored as well as sent, so later Play and PlayOneShot calls use the new volume.
  volume = v;
  engine().audio().SetVolume(id_, v);
}

bool AudioSource::isPlaying() const { return engine().audio().IsPlaying(id_); }

void AudioSource::OnDisable() {
  if (isPlaying()) Stop();
}

}  // namespace mk
