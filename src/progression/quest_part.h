#pragma once
// Quests: the counters, the quest panel with its rewards, the quest badge.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "records/qm_const.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "stage/play/panel_depths.h"
#include "stage/play/play_part.h"

namespace mk {

class Button;
class DtMove;
class FillBar;
class Label;
class SceneObject;
class Sprite;

class QuestPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_quest.json";
  static constexpr int32_t kQuestCount = Quest::kCount;
  static constexpr int32_t kPanelDepth = PanelDepth::kFullScreen;
  static constexpr int32_t kQuestBadge = static_cast<int32_t>(QmConst::NBUTTON_TYPE::QUEST);

  // What a quest's current level pays.
  enum class RewardKind { Gold, Ruby, Material, GearTicket };
  struct Reward {
    RewardKind kind = RewardKind::Gold;
    int32_t amount = 0;
    int32_t index = 0;  // material index or gear-ticket class
    bool operator==(const Reward&) const = default;
  };
  static Reward RewardOf(int32_t questIdx, int32_t lv);

  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  void TogglePanelQuest(bool flag);
  void TogglePanelQuestDO();
  void CheckQuestUI();
  void QuestGetReward(int32_t questIdx);
  void EnableQuestNButton(bool flag);

  SceneObject* panelQuest = nullptr;
  std::array<Button*, kQuestCount> btnQuestReward{};
  std::array<Label*, kQuestCount> lblQuestProg{};
  std::array<Label*, kQuestCount> lblQuestRewardAmount{};
  // Progress bars and reward icons of the rows.
  std::array<FillBar*, kQuestCount> barQuestProg{};
  std::array<Sprite*, kQuestCount> sprQuestRewardIcon{};
  SceneObject* goStarBright = nullptr;
  // Only the first completion of a stage visit is announced.
  bool tempLock = false;

 private:
  void OnRecordChange(const RecordChange& change);
  RecordRules::Listening listening_;
  std::span<const Tap<QuestPart>> Taps();
  bool InRange(int32_t questIdx) const;

  DtMove* slide_ = nullptr;
  SceneObject* panelQuestFX_ = nullptr;
};

}  // namespace mk
