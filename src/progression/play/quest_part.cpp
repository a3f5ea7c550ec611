/*
 * A quest part whose methods do nothing: no value is counted, no panel changes, and OnClick
 * returns false for every name.
 */
#include "progression/play/quest_part.h"

namespace mk {

void QuestPart::Bind(ScenePlayLang& lang) {}
bool QuestPart::OnClick(std::string_view name) { return {}; }
void QuestPart::AddQuestValue(int32_t questIdx, int64_t val) {}
void QuestPart::TogglePanelQuest(bool flag) {}
void QuestPart::TogglePanelQuestDO() {}
void QuestPart::CheckQuestUI() {}
void QuestPart::QuestGetReward(int32_t questIdx) {}
void QuestPart::EnableQuestNButton(bool flag) {}

}  // namespace mk
