#include "stage/sound_players.h"

#include <array>
#include <cctype>
#include <string_view>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world.h"
#include "records/qm_player_prefs.h"

namespace mk {
namespace {

// Tag names in the order of their enumerations.
constexpr std::array<std::string_view, 38> kSfxNames = {"ACHIEVEMENT",
                                                        "BUTTON_HAMMER",
                                                        "BUTTON_LIGHT",
                                                        "BUTTON_NORMAL",
                                                        "DISCARD",
                                                        "SLIDE_METALWINDOW",
                                                        "SLIDE_WOODSHORT",
                                                        "SLIDE_WOODWINDOW",
                                                        "EQUIP_ARMOR",
                                                        "EQUIP_BELT_BOOTS",
                                                        "EQUIP_GENERAL",
                                                        "EQUIP_GLOVES_WRIST",
                                                        "EQUIP_HELMET",
                                                        "EQUIP_MIXER_LONG",
                                                        "EQUIP_MIXER_SHORT",
                                                        "EQUIP_RING",
                                                        "EQUIP_SHOULDER_NECK",
                                                        "EQUIP_WEAPON1",
                                                        "EQUIP_WEAPON2",
                                                        "EVENT1",
                                                        "EVENT2",
                                                        "GOLD_EARN",
                                                        "GOLD_SPEND",
                                                        "HIT1",
                                                        "HIT2",
                                                        "HIT3",
                                                        "HIT4",
                                                        "HIT5",
                                                        "HIT6",
                                                        "HIT7",
                                                        "HIT_BLUE",
                                                        "HIT_GREEN",
                                                        "HIT_PURPLE",
                                                        "HIT_RED",
                                                        "LEVEL_UP",
                                                        "SALVAGE",
                                                        "UPGRADE_FAIL",
                                                        "UPGRADE_SUCCESS"};
constexpr std::array<std::string_view, 14> kVoiceNames = {
    "IMPOSSIBLE",        "IMPOSSIBLE_F",        "NEGATIVE",        "NEGATIVE_F",
    "INVENTORY_IS_FULL", "INVENTORY_IS_FULL_F", "NO_MORE_SPACE",   "NO_MORE_SPACE_F",
    "NO_PROBLEM",        "FANTASTIC_F",         "NOT_ENOUGH_GOLD", "NOT_ENOUGH_GOLD_F",
    "NOT_ENOUGH_RUBY",   "NOT_ENOUGH_RUBY_F"};
constexpr std::array<std::string_view, 8> kBgmNames = {
    "BGM", "BATTLE1", "BATTLE2", "BATTLE3", "BATTLE4", "BATTLE_BOSS", "SHOP", "NPC"};

static_assert(static_cast<size_t>(QmConst::SFX_TAG::UPGRADE_SUCCESS) + 1 == kSfxNames.size());
static_assert(static_cast<size_t>(QmConst::VOICE_TAG::NOT_ENOUGH_RUBY_F) + 1 == kVoiceNames.size());
static_assert(static_cast<size_t>(QmConst::BGM_TAG::NPC) + 1 == kBgmNames.size());

template <size_t N>
ClipList ClipsOf(std::string_view prefix, const std::array<std::string_view, N>& names) {
  std::vector<std::string> clips;
  clips.reserve(N);
  for (std::string_view n : names) {
    std::string clip(prefix);
    for (char c : n) clip.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    clips.push_back(std::move(clip));
  }
  return ClipList(std::move(clips));
}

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

}  // namespace

ClipList DefaultSfxClips() { return ClipsOf("sfx_", kSfxNames); }
ClipList DefaultVoiceClips() { return ClipsOf("voice_", kVoiceNames); }
ClipList DefaultBgmClips() { return ClipsOf("bgm_", kBgmNames); }

// ---- stage music ----

SceneStage1BGM& SceneStage1BGM::Of(Scene& scene) { return SceneInstance<SceneStage1BGM>(scene); }
AudioSource& SceneStage1BGM::Source() { return EnsureSource(*this, audioSrcDefault); }

void SceneStage1BGM::Start() {
  if (MusicOn(world())) {
    Play_BGM(QmConst::BGM_TAG::BGM, 0.8f);
  } else {
    Stop_BGM();
  }
}

void SceneStage1BGM::Play_BGM(QmConst::BGM_TAG tag, float volume) {
  if (!MusicOn(world())) return;
  AudioSource& src = Source();
  src.clip = lstBGM[tag];
  src.loop = true;
  src.volume = volume;
  src.Play();
}

void SceneStage1BGM::Stop_BGM() { Source().Stop(); }

// ---- lobby music ----

SceneLobbyAudio& SceneLobbyAudio::Of(Scene& scene) { return SceneInstance<SceneLobbyAudio>(scene); }
AudioSource& SceneLobbyAudio::Source() { return EnsureSource(*this, audioSrcDefault); }

void SceneLobbyAudio::Play_BGM(QmConst::BGM_TAG tag) {
  if (!MusicOn(world())) return;
  AudioSource& src = Source();
  src.clip = lstBGM[tag];
  src.loop = true;
  src.volume = 1;
  src.Play();
}

void SceneLobbyAudio::Stop_BGM() { Source().Stop(); }

void SceneLobbyAudio::CheckSoundOnOff() {
  if (MusicOn(world())) {
    Play_BGM(QmConst::BGM_TAG::BGM);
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
    src.loop = false;
    src.volume = 1;
    src.Play();
  } else {
    src.Stop();
  }
}

// ---- effects and voices ----

ScenePlaySFX& ScenePlaySFX::Of(Scene& scene) { return SceneInstance<ScenePlaySFX>(scene); }
AudioSource& ScenePlaySFX::Source() { return EnsureSource(*this, audioSrcDefault); }

void ScenePlaySFX::Play_VOICE(QmConst::VOICE_TAG tag, bool isLoop) {
  PlayOnce(lstVoice[tag], isLoop);
}
void ScenePlaySFX::Play_SFX(QmConst::SFX_TAG tag, bool isLoop) { PlayOnce(lstSFX[tag], isLoop); }

void ScenePlaySFX::PlayOnce(const std::string& clip, bool isLoop) {
  if (!world().Get<QmPlayerPrefs>().IS_SFX_ON) return;
  AudioSource& src = Source();
  src.loop = isLoop;
  if (!clip.empty()) src.PlayOneShot(clip);
}

}  // namespace mk
