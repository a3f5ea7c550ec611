/*
 * Runs the quest panel of a stage: it reacts to quest counters that reach their goal, draws the
 * quest rows and pays out rewards. Bind must come first, because it registers the listener and
 * fills the widget pointers that the other methods use unchecked. Progress lives in QmkCommon as a
 * level and a counter per quest, and CheckQuestUI turns the pair into text, bar, button and reward
 * icon. A tap on a reward button leads to QuestGetReward, which pays, moves the quest to its next
 * level and redraws. RewardOf feeds both the drawing and the payment, so the two agree.
 */
#include "progression/quest_part.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qmk_common.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/ahl.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

constexpr size_t kStoredQuests = 20;

// Records from any source hold at least the twenty quest entries.
void EnsureQuestArrays(QmkCommon& c) {
  // Resizing happens only when the array is too short, so stored progress is kept and added quests
  // start at level 0 with an empty counter.
  if (c.QUEST_LV.size() < kStoredQuests) c.QUEST_LV.resize(kStoredQuests, 0);
  if (c.QUEST_VALUE.size() < kStoredQuests) c.QUEST_VALUE.resize(kStoredQuests, 0);
}

// The gold quest adds whole gold amounts: its counter stops at the ends of int32 instead of
// wrapping into a negative that would never reach a goal again.
int32_t SaturatingAdd(int32_t counter, int64_t val) {
  // The room left on both sides is worked out in 64 bits, where the subtraction cannot overflow.
  // With a counter of 2,147,483,600 the room upwards is 47, so adding 100 gives the int32 maximum.
  const int64_t up = int64_t{std::numeric_limits<int32_t>::max()} - counter;
  const int64_t down = int64_t{std::numeric_limits<int32_t>::min()} - counter;
  if (val > up) return std::numeric_limits<int32_t>::max();
  if (val < down) return std::numeric_limits<int32_t>::min();
  return counter + static_cast<int32_t>(val);
}

// For materials, r.index is used unchecked as a position in material_spritename, so a new material
// reward needs a valid index in RewardOf.
std::string_view RewardIcon(const QuestPart::Reward& r) {
  switch (r.kind) {
    case QuestPart::RewardKind::Gold:
      return "currency_goldcoin";
    case QuestPart::RewardKind::Ruby:
      return "Ruby";
    case QuestPart::RewardKind::Material:
      return QmConst::material_spritename[static_cast<size_t>(r.index)];
    case QuestPart::RewardKind::GearTicket:
      return "chest_red";
  }
  return "currency_goldcoin";
}

}  // namespace

// The quest number alone decides the kind and index of the reward; the level changes just the
// amount. The default branch also takes numbers outside the quest range, so callers check the
// range themselves.
QuestPart::Reward QuestPart::RewardOf(int32_t q, int32_t lv) {
  constexpr int32_t kArtifactMaterial = 5;
  constexpr int32_t kLegendary = 3, kAncient = 4, kArtifact = 5;
  const int32_t amount = Balance::GetQuestRewardAmountByIdx(q, lv);
  switch (q) {
    case 0:
    case 9:
    case 15:
      return {RewardKind::Gold, amount, 0};
    case 3:
    case 4:
    case 7:
    case 8:
      return {RewardKind::Ruby, amount, 0};
    case 1:
    case 2:
    case 13:
    case 14:
      return {RewardKind::Material, amount, kArtifactMaterial};
    case 5:
      return {RewardKind::GearTicket, amount, kLegendary};
    case 6:
      return {RewardKind::GearTicket, amount, kArtifact};
    default:
      return {RewardKind::GearTicket, amount, kAncient};  // 10, 11, 12
  }
}

// Throws LayoutError when the panel has no slide, since closing the panel depends on it.
void QuestPart::Bind(ScenePlayLang& lang) {
  listening_ =
      world().Get<RecordRules>().Listen([this](const RecordChange& c) { OnRecordChange(c); });
  Binder bind(scene(), kLayout);
  panelQuest = &bind.Object("panelQuest");
  panelQuestFX_ = &bind.Object("Panel Quest FX");
  goStarBright = &bind.Template("goStarBright");
  slide_ = panelQuest->GetComponent<DtMove>();
  if (!slide_) throw LayoutError(kLayout, "panelQuest", "has no slide");
  // Closing takes two steps: TogglePanelQuestDO starts the slide's shutdown, and the panel itself
  // is put away through this hook.
  slide_->hideOperation = [this] { TogglePanelQuest(false); };

  std::vector<Label*> titles, contents;
  for (int32_t q = 0; q < kQuestCount; ++q) {
    const size_t i = static_cast<size_t>(q);
    // Buttons, icons and bars are numbered from 1 in the layout, but labels from 0: quest 0 owns
    // "Sprite Reward 1" and "lblQuestProg[0]".
    btnQuestReward[i] = &bind.Bind<Button>(Format("Sprite Reward {0}", q + 1));
    sprQuestRewardIcon[i] = &bind.Bind<Sprite>(Format("Sprite Reward Icon {0}", q + 1));
    barQuestProg[i] = &bind.Bind<FillBar>(Format("Sprite Quest Bar {0}", q + 1));
    lblQuestProg[i] = &bind.Bind<Label>(Format("lblQuestProg[{0}]", q));
    lblQuestRewardAmount[i] = &bind.Bind<Label>(Format("lblQuestRewardAmount[{0}]", q));
    // Titles and contents are not kept here; they are collected in quest order and handed to lang
    // as arrays.
    titles.push_back(&bind.Bind<Label>(Format("lblQuestTitle[{0}]", q)));
    contents.push_back(&bind.Bind<Label>(Format("lblQuestContent[{0}]", q)));
  }
  lang.AddLabel("lblQuestTitleBar", bind.Bind<Label>("lblQuestTitleBar"));
  lang.AddLabel("lblQuestClose", bind.Bind<Label>("lblQuestClose"));
  lang.AddLabel("lblQuestNote", bind.Bind<Label>("lblQuestNote"));
  lang.AddArray("lblQuestTitle", std::move(titles));
  lang.AddArray("lblQuestContent", std::move(contents));
}

std::span<const Tap<QuestPart>> QuestPart::Taps() {
  // The layout number runs from 1, hence n - 1. Reward buttons are marked kOwnSound because
  // QuestGetReward plays its own sound. The table is static because the returned span points into
  // it.
  static constexpr Tap<QuestPart> kTaps[] = {
      {Numbered("Sprite Reward ", 1, kQuestCount), kOwnSound,
       [](QuestPart& q, int32_t n) { q.QuestGetReward(n - 1); }},
      {"Sprite Quest Close", SFX_TAG::BUTTON_NORMAL, [](QuestPart& q) { q.TogglePanelQuestDO(); }},
  };
  return kTaps;
}

void QuestPart::ListTaps(std::vector<TapTable>& tables) {
  static constexpr std::string_view kLayouts[] = {kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
}

bool QuestPart::InRange(int32_t questIdx) const { return questIdx >= 0 && questIdx < kQuestCount; }

// A counter that reaches its goal lights the badge and shows its banner, once until the panel
// is next shown.
void QuestPart::OnRecordChange(const RecordChange& c) {
  // One lock serves all quests, so while it is set a second quest reaching its goal lights no
  // badge and shows no banner.
  if (c.counter != RecordCounter::Quest || !c.questGoalReached || tempLock) return;
  ui.frame().SwitchNButton(kQuestBadge, true);
  ui.ahl().showQuestComplete(c.index);
  tempLock = true;
}

void QuestPart::TogglePanelQuest(bool flag) {
  // The rows are brought up to date before the panel appears; hiding needs no redraw.
  if (flag) CheckQuestUI();
  ToggleHoldingPanel(*panelQuest, flag, kPanelDepth);
}

void QuestPart::TogglePanelQuestDO() {
  ui.frame().EnableJoystick(true);
  slide_->Shutdown();
  ui.frame().FadeShadowOut();
}

void QuestPart::CheckQuestUI() {
  QmkCommon& c = world().Get<QmkCommon>();
  EnsureQuestArrays(c);
  for (int32_t q = 0; q < kQuestCount; ++q) {
    const size_t i = static_cast<size_t>(q);
    const int32_t lv = c.QUEST_LV[i];
    const int32_t value = c.QUEST_VALUE[i];
    const int32_t goal = Balance::GetQuestMaxValueByIdx(q, lv);
    Button& button = *btnQuestReward[i];
    bool canCollect = false;
    float progress = 1;
    // The level limit is tested first, so a finished quest shows a full bar and cannot be
    // collected even if its counter has passed the goal.
    if (lv >= QmConst::QuestMaxLv[i]) {
      lblQuestProg[i]->SetText(LocalizationHelper::Localize(world(), "lblQuestProg_Alldone"));
    } else if (value >= goal) {
      canCollect = true;
      lblQuestProg[i]->SetText(LocalizationHelper::Localize(world(), "lblQuestProg_Getreward"));
    } else {
      const std::string objective = Balance::GetQuestRewardStringByIdx(world(), q, lv);
      // Quests 6 to 12 show their objective text alone, without the counter and goal.
      if (q >= 6 && q <= 12) {
        lblQuestProg[i]->SetText(Format("{0}", objective));
      } else {
        lblQuestProg[i]->SetText(Format("{0}{1:N0} / {2:N0}", objective, value, goal));
      }
      // The test on goal avoids a division by zero, and the clamp keeps a negative counter from
      // giving a negative bar. A counter of 30 with a goal of 120 fills a quarter.
      progress = goal > 0
                     ? std::clamp(static_cast<float>(value) / static_cast<float>(goal), 0.0f, 1.0f)
                     : 0.0f;
    }
    button.SetState(canCollect);
    if (auto* face = button.object().GetComponent<Sprite>())
      face->spriteName = canCollect ? "ui_btn_gold" : "ui_btn_gold_disabled";
    barQuestProg[i]->SetValue(progress);
    const Reward reward = RewardOf(q, lv);
    sprQuestRewardIcon[i]->spriteName = std::string(RewardIcon(reward));
    lblQuestRewardAmount[i]->SetText(Format("{0:N0}", reward.amount));
  }
}

// Only the index is checked here. That the goal is reached rests on CheckQuestUI, which enables
// the button for just those rows.
void QuestPart::QuestGetReward(int32_t q) {
  if (!InRange(q)) return;
  SceneObject& star = world().Get<PoolUtil>().Instantiate(*goStarBright, Vec3{});
  star.SetParent(panelQuestFX_);
  ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::UPGRADE_SUCCESS);

  QmkCommon& c = world().Get<QmkCommon>();
  EnsureQuestArrays(c);
  const size_t i = static_cast<size_t>(q);
  // The reward must be read before the level goes up below, or the player would be paid for the
  // next level.
  const Reward r = RewardOf(q, c.QUEST_LV[i]);
  StageFrame& frame = ui.frame();
  RecordRules& rules = ui.rules();
  // Each reward shows what came in: gold and rubies fly up as numbers, materials as their icon
  // (AddMaterial), tickets by name in a toast.
  switch (r.kind) {
    case RewardKind::Gold:
      rules.AddGold(r.amount);
      ui.ahl().showGoldPlus(r.amount);
      break;
    case RewardKind::Ruby:
      rules.AddRuby(r.amount);
      ui.ahl().showGemPlus(r.amount);
      break;
    case RewardKind::Material:
      rules.AddMaterial(r.amount, r.index);
      break;
    case RewardKind::GearTicket:
      // The ticket class also picks the name: class 4 is looked up as "lblNPCWheelTicket4".
      rules.AddGearTicket(r.amount, r.index);
      frame.TogglePanelToast(
          true,
          Format(
              LocalizationHelper::Localize(world(), "QuestRewardToast_Ticket"),
              LocalizationHelper::Localize(world(), "lblNPCWheelTicket" + std::to_string(r.index)),
              r.amount),
          2);
      break;
  }
  // Progress beyond the goal is dropped: with a goal of 100, a counter of 130 restarts at 0, not
  // 30. Both values must change before CheckQuestUI, which then draws the next level's goal and
  // reward.
  c.QUEST_VALUE[i] = 0;
  c.QUEST_LV[i] = SaturatingAdd(c.QUEST_LV[i], 1);
  CheckQuestUI();
}

void QuestPart::EnableQuestNButton(bool flag) { ui.frame().SwitchNButton(kQuestBadge, flag); }

}  // namespace mk
