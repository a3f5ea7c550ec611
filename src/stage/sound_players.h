#pragma once
// The four sound players: the music of a stage scene, of the lobby and of the prologue, and the
// effects and voices of the play scene and the lobby. Each is a single instance of its scene and
// plays through an AudioSource on its own object (added when the scene has none).
//
// Clip lists default to the clip names of the tags: "sfx_" / "voice_" / "bgm_" followed by the
// tag's name in lower case ("sfx_button_normal", "voice_not_enough_gold_f", "bgm_battle1").
#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "records/sound_tags_fwd.h"

namespace mk {

class Scene;

ClipList DefaultSfxClips();
ClipList DefaultVoiceClips();
ClipList DefaultBgmClips();

// Music of a stage scene. Battles switch the tag, the world boss too.
class SceneStage1BGM : public Component {
 public:
  static constexpr const char* kObjectName = "SceneStage1BGM";
  AudioSource* audioSrcDefault = nullptr;
  ClipList lstBGM = DefaultBgmClips();

  // The scene's instance, made on an object of its own when there is none.
  static SceneStage1BGM& Of(Scene& scene);

  void Start() override;
  // Nothing while music is off; else the tag's clip, looping, from the start.
  void Play_BGM(BGM_TAG tag, float volume);
  void Stop_BGM();
  // The music playing follows a change of the music volume.
  void ApplyMusicLevel();

 private:
  AudioSource& Source();
  float requested_ = 1;  // the volume the playing music was asked for
};

class SceneLobbyAudio : public Component {
 public:
  static constexpr const char* kObjectName = "SceneLobbyAudio";
  AudioSource* audioSrcDefault = nullptr;
  ClipList lstBGM = DefaultBgmClips();

  static SceneLobbyAudio& Of(Scene& scene);

  void Start() override { CheckSoundOnOff(); }
  void Play_BGM(BGM_TAG tag);
  void Stop_BGM();
  // The lobby music while music is on, silence otherwise (after a settings change too).
  void CheckSoundOnOff();
  // The music playing follows a change of the music volume.
  void ApplyMusicLevel();

 private:
  AudioSource& Source();
};

class ScenePrologueAudio : public Component {
 public:
  static constexpr const char* kObjectName = "ScenePrologueAudio";
  AudioSource* audioSrcDefault = nullptr;
  ClipList lstBGM = DefaultBgmClips();

  static ScenePrologueAudio& Of(Scene& scene);

  // Reads the music setting straight from the stored preferences: the prologue plays before
  // anything has loaded the preference record.
  void Start() override;
  bool musicOn() const { return IS_BGM_ON; }

 private:
  AudioSource& Source();
  bool IS_BGM_ON = true;
};

class ScenePlaySFX : public Component {
 public:
  static constexpr const char* kObjectName = "ScenePlaySFX";
  AudioSource* audioSrcDefault = nullptr;
  ClipList lstVoice = DefaultVoiceClips();
  ClipList lstSFX = DefaultSfxClips();

  static ScenePlaySFX& Of(Scene& scene);

  // Only while sound effects are on: the clip once, over whatever is sounding.
  void Play_VOICE(VOICE_TAG tag, bool isLoop = false);
  void Play_SFX(SFX_TAG tag, bool isLoop = false);

 private:
  AudioSource& Source();
  void PlayOnce(const std::string& clip, bool isLoop);
};

}  // namespace mk
