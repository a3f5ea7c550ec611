/*
 * Plays music, effects and voices, each player working through one AudioSource that it finds or
 * adds on its own object when first needed. Of() returns the scene's player and creates it on
 * demand; the play methods check the on/off setting before they touch the source, then set it up
 * and start it. Volumes are scaled by the options' levels at the moment of playing, so
 * ApplyMusicLevel recomputes them for music that is already sounding. The prologue takes its
 * on/off setting from the stored preferences instead of the preference record.
 */
#include "stage/sound_players.h"

#include <string_view>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/synth/sound_synth.h"
#include "engine/world.h"
#include "records/qm_player_prefs.h"
#include "records/sound_tags.h"
#include "stage/game_options.h"

namespace mk {
namespace {

// The clip names are the synthesizer's ("sfx_hit1"), whose tag tables the art tests check
// against the game's enumerations, so a tag always finds its clip.

ClipList ClipsOf(ClipKind kind) {
  // Clips are pushed in tag order, so position n holds the clip of tag n; this relies on tags
  // numbered from 0 without gaps.
  std::vector<std::string> clips;
  const int n = SoundSynth::TagCount(kind);
  clips.reserve(static_cast<size_t>(n));
  for (int tag = 0; tag < n; ++tag) clips.push_back(SoundSynth::ClipName(kind, tag));
  return ClipList(std::move(clips));
}

// The pointer comes in by reference, so the result is cached in the caller's field. A source
// already set wins, then one found on the owner's object, and only then is a new one added.
AudioSource& EnsureSource(Component& owner, AudioSource*& source) {
  if (!source) source = owner.object().GetComponent<AudioSource>();
  if (!source) source = &owner.object().AddComponent<AudioSource>();
  return *source;
}

template <class T>
T& SceneInstance(Scene& scene) {
  if (T* found = scene.FindComponent<T>()) return *found;
  return scene.CreateObject(T::kObjectName).template AddComponent<T>();
}

bool MusicOn(World& world) { return world.Get<QmPlayerPrefs>().IS_BGM_ON; }
// The options screen's volumes scale what each player asks for.
float MusicLevel(World& world) { return world.Get<GameOptions>().musicLevel(); }
float EffectsLevel(World& world) { return world.Get<GameOptions>().effectsLevel(); }

}  // namespace

ClipList DefaultSfxClips() { return ClipsOf(ClipKind::Sfx); }
ClipList DefaultVoiceClips() { return ClipsOf(ClipKind::Voice); }
ClipList DefaultBgmClips() { return ClipsOf(ClipKind::Music); }

// ---- stage music ----

SceneStage1BGM& SceneStage1BGM::Of(Scene& scene) { return SceneInstance<SceneStage1BGM>(scene); }
AudioSource& SceneStage1BGM::Source() { return EnsureSource(*this, audioSrcDefault); }

void SceneStage1BGM::Start() {
  if (MusicOn(world())) {
    Play_BGM(BGM_TAG::BGM, 0.8f);
  } else {
    Stop_BGM();
  }
}

void SceneStage1BGM::Play_BGM(BGM_TAG tag, float volume) {
  // With music off the source and requested_ stay as they were; silencing a track that is playing
  // takes Stop_BGM.
  if (!MusicOn(world())) return;
  AudioSource& src = Source();
  src.clip = lstBGM[tag];
  src.loop = true;
  src.volume = volume * MusicLevel(world());
  // Stored without the options' level, so that ApplyMusicLevel does not compound it: 0.8 asked at
  // level 0.5 plays at 0.4, and raising the level to 1 gives 0.8 again.
  requested_ = volume;
  src.Play();
}

void SceneStage1BGM::Stop_BGM() { Source().Stop(); }

void SceneStage1BGM::ApplyMusicLevel() { Source().SetVolume(requested_ * MusicLevel(world())); }

// ---- lobby music ----

SceneLobbyAudio& SceneLobbyAudio::Of(Scene& scene) { return SceneInstance<SceneLobbyAudio>(scene); }
AudioSource& SceneLobbyAudio::Source() { return EnsureSource(*this, audioSrcDefault); }

void SceneLobbyAudio::Play_BGM(BGM_TAG tag) {
  if (!MusicOn(world())) return;
  AudioSource& src = Source();
  src.clip = lstBGM[tag];
  src.loop = true;
  src.volume = MusicLevel(world());
  src.Play();
}

void SceneLobbyAudio::Stop_BGM() { Source().Stop(); }

void SceneLobbyAudio::ApplyMusicLevel() { Source().SetVolume(MusicLevel(world())); }

void SceneLobbyAudio::CheckSoundOnOff() {
  if (MusicOn(world())) {
    Play_BGM(BGM_TAG::BGM);
  } else {
    Stop_BGM();
  }
}

// ---- prologue music ----

ScenePrologueAudio& ScenePrologueAudio::Of(Scene& scene) {
  return SceneInstance<ScenePrologueAudio>(scene);
}
AudioSource& ScenePrologueAudio::Source() { return EnsureSource(*this, audioSrcDefault); }

void ScenePrologueAudio::Start() {
  IS_BGM_ON = world().prefs().GetBool("IS_BGM_ON", true);
  AudioSource& src = Source();
  if (IS_BGM_ON) {
    src.clip = lstBGM.At(0);
    // The prologue's track plays through once, unlike the looping stage and lobby music.
    src.loop = false;
    src.volume = MusicLevel(world());
    src.Play();
  } else {
    src.Stop();
  }
}

// ---- effects and voices ----

ScenePlaySFX& ScenePlaySFX::Of(Scene& scene) { return SceneInstance<ScenePlaySFX>(scene); }
AudioSource& ScenePlaySFX::Source() { return EnsureSource(*this, audioSrcDefault); }

void ScenePlaySFX::Play_VOICE(VOICE_TAG tag, bool isLoop) { PlayOnce(lstVoice[tag], isLoop); }
void ScenePlaySFX::Play_SFX(SFX_TAG tag, bool isLoop) { PlayOnce(lstSFX[tag], isLoop); }

// IS_SFX_ON governs voices as well as effects. Both share one source, so the loop flag of the
// latest call replaces the earlier one, even when the clip name is empty and nothing is played.
void ScenePlaySFX::PlayOnce(const std::string& clip, bool isLoop) {
  if (!world().Get<QmPlayerPrefs>().IS_SFX_ON) return;
  AudioSource& src = Source();
  src.loop = isLoop;
  if (!clip.empty()) src.PlayOneShot(clip, EffectsLevel(world()));
}

}  // namespace mk
