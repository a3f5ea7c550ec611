#pragma once
// Quests: the counters, the quest panel with its rewards, the quest badge.
#include <cstdint>

#include "stage/play/play_part.h"

namespace mk {

class QuestPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_quest.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnClick(std::string_view name) override;

  void AddQuestValue(int32_t questIdx, int64_t val);
  void TogglePanelQuest(bool flag);
  void TogglePanelQuestDO();
  void CheckQuestUI();
  void QuestGetReward(int32_t questIdx);
  void EnableQuestNButton(bool flag);
};

}  // namespace mk
