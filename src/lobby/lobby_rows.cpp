/*
 * Fills the rows of the lobby's gift and ranking lists from plain values. Each SetItemDetails
 * first calls Bind, which looks the row's widgets up by name once and keeps the pointers, then
 * writes sprites, texts and colours. The two ranking rows share the frame, label colour and
 * portrait rules of RankRowLook. A widget that was not found is skipped, so a row with fewer parts
 * still fills the others.
 */
#include "lobby/lobby_rows.h"

#include <array>
#include <charconv>

#include "engine/format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"

namespace mk {
namespace {

// Null when the row has no object of that name or the object lacks the component, so callers have
// to test the result before using it.
template <class T>
T* Part(SceneObject& row, std::string_view name) {
  SceneObject* o = row.Find(name);
  return o ? o->GetComponent<T>() : nullptr;
}

// The gift types 0..32.
constexpr std::array<PostboxItem::Kind, 33> kGiftKinds = {{
    {"book_red", "PostboxItem_LEVEL"},
    {"currency_goldcoin", "PostboxItem_GOLD"},
    {"resource_bluecyan", "PostboxItem_BLUE RUBY"},
    {"letter1", "PostboxItem_LIMITED 1"},
    {"letter1", "PostboxItem_LIMITED 2"},
    {"letter1", "PostboxItem_LIMITED 3"},
    {"letter1", "PostboxItem_LIMITED 4"},
    {"currency_goldstack", "PostboxItem_GOLD BOOST"},
    {"book_red", "PostboxItem_XP BOOST"},
    {"forge_tool1", "PostboxItem_ATK BOOST"},
    {"blood_t_01", "PostboxItem_ENEMY HP MINUS"},
    {"potion_sklyblue", "PostboxItem_GAME SPEED BOOST"},
    {"potion_green", "PostboxItem_UPGRADE RATE"},
    {"box1", "PostboxItem_RARE TICKET"},
    {"box1", "PostboxItem_LEGENDARY TICKET"},
    {"box1", "PostboxItem_ANCIENT TICKET"},
    {"box1", "PostboxItem_ARTIFACT TICKET"},
    {"chest_red", "PostboxItem_SPECIAL GEAR"},
    {"currency_goldstack", "PostboxItem_GOLD RESEARCH 1"},
    {"book_red", "PostboxItem_GOLD RESEARCH 2"},
    {"cup_t_01", "PostboxItem_GOLD RESEARCH 3"},
    {"blood_t_01", "PostboxItem_GOLD RESEARCH 4"},
    {"27", "PostboxItem_GOLD RESEARCH 5"},
    {"28", "PostboxItem_GOLD RESEARCH 6"},
    {"currency_goldstack", "PostboxItem_RUBY RESEARCH 1"},
    {"book_red", "PostboxItem_RUBY RESEARCH 2"},
    {"cup_t_01", "PostboxItem_RUBY RESEARCH 3"},
    {"blood_t_01", "PostboxItem_RUBY RESEARCH 4"},
    {"cr_t_02", "PostboxItem_DEVELOPER CODE"},
    {"27", "PostboxItem_RUBY RESEARCH 5"},
    {"28", "PostboxItem_RUBY RESEARCH 6"},
    {"leaf1", "PostboxItem_ANCIENT MATERIAL"},
    {"resource_pinkpurple", "PostboxItem_ARTIFACT MATERIAL"},
}};

const Color kMedalRankColor{1.0f, 0.92f, 0.55f, 1};
const Color kPlainRankColor{0.85f, 0.80f, 0.71f, 1};

}  // namespace

// ---- PostboxItem ----

const PostboxItem::Kind* PostboxItem::KindOf(int32_t itemType) {
  if (itemType < 0 || itemType >= static_cast<int32_t>(kGiftKinds.size())) return nullptr;
  // The gift type is the index itself, so the order of the table is part of the data: type 1 is
  // the gold entry. Inserting a row in the middle would shift the types after it. The pointer
  // refers to static storage and stays valid.
  return &kGiftKinds[static_cast<size_t>(itemType)];
}

void PostboxItem::Bind() {
  // The amount label stands for the whole set: once it is found, later fills skip the lookups.
  // Unbind clears it on a clone, which would otherwise go on writing into the widgets of the row
  // it was copied from.
  if (lblItemAmount) return;
  sprItemIcon = Part<Sprite>(object(), "Sprite ItemIcon");
  lblItemType = Part<Label>(object(), "Label ItemType");
  lblItemAmount = Part<Label>(object(), "Label ItemAmount");
}

void PostboxItem::SetItemDetails(int32_t itemType, int32_t itemAmount) {
  Bind();
  if (const Kind* k = KindOf(itemType)) {
    if (sprItemIcon) sprItemIcon->spriteName = std::string(k->icon);
    if (lblItemType) lblItemType->SetText(LocalizationHelper::Localize(world(), k->labelKey));
  }
  if (lblItemAmount) lblItemAmount->SetText(Format("{0:N0}", itemAmount));
}

// ---- rank rows ----

std::string_view RankRowLook::MedalFrame(int32_t rank) {
  // Ranks of 0 or below take the default branch as well and count as plain.
  switch (rank) {
    case 1:
      return "ribbon_on_stone_frame_gold";
    case 2:
      return "ribbon_on_stone_frame_silver";
    case 3:
      return "ribbon_on_stone_frame_bronze";
    default:
      return {};
  }
}

std::string_view RankRowLook::Face(std::string_view charIdx) {
  size_t idx = 0;
  // The whole text has to be a number: "3" gives index 3, while "3x" stops before the end, and
  // "-1", " 3" and an empty text do not parse. An index past the portrait table is refused too, so
  // the lookup below stays in range.
  const auto [end, ec] = std::from_chars(charIdx.data(), charIdx.data() + charIdx.size(), idx);
  if (charIdx.empty() || ec != std::errc() || end != charIdx.data() + charIdx.size() ||
      idx >= QmConst::CharFace.size())
    return {};
  return QmConst::CharFace[idx];
}

void RankRowLook::ApplyRank(int32_t rank, Sprite& frame, Label& rankLabel) {
  const std::string_view medal = MedalFrame(rank);
  // Past the medals the frame keeps its plain sprite and the label its plain colour; a row
  // refilled from a medal rank to a plain one goes back to them.
  frame.spriteName = std::string(medal.empty() ? kPlainFrame : medal);
  rankLabel.color = medal.empty() ? kPlainRankColor : kMedalRankColor;
}

namespace {
// Sets the enabled state on each fill, in both directions, so a row reused for a known character
// gets back a portrait that an unknown one had hidden.
void ShowFace(Sprite* face, std::string_view charIdx) {
  if (!face) return;
  const std::string_view name = RankRowLook::Face(charIdx);
  face->spriteName = std::string(name);
  face->SetEnabled(!name.empty());  // an unknown character shows no portrait
}
}  // namespace

void RankItem::Bind() {
  // The frame sprite marks the row as bound. OnCloned resets only this pointer, which is enough
  // because Bind then fetches all the others again.
  if (sprRankIdxBack) return;
  sprRankIdxBack = Part<Sprite>(object(), "Sprite RankIdxBack");
  sprRankCharFace = Part<Sprite>(object(), "Sprite RankCharFace");
  sprRankSign = Part<Sprite>(object(), "Sprite RankSign");
  lblRankIdx = Part<Label>(object(), "Label RankIdx");
  lblRankNickname = Part<Label>(object(), "Label RankNickname");
  lblRankLv = Part<Label>(object(), "Label RankLv");
}

void RankItem::SetItemDetails(int32_t rankRank, std::string_view charIdx, int64_t rankLv,
                              std::string_view RankNickname, std::string_view sign) {
  Bind();
  // ApplyRank takes references, so both widgets must exist; with one missing, neither the frame
  // nor the colour is changed.
  if (sprRankIdxBack && lblRankIdx) RankRowLook::ApplyRank(rankRank, *sprRankIdxBack, *lblRankIdx);
  ShowFace(sprRankCharFace, charIdx);
  // The sign follows the same rule as the portrait: an empty name disables the sprite, and the
  // next row with a sign enables it again.
  if (sprRankSign) {
    sprRankSign->spriteName = std::string(sign);
    sprRankSign->SetEnabled(!sign.empty());
  }
  if (lblRankIdx) lblRankIdx->SetText(Format("{0}등", rankRank));
  if (lblRankNickname) lblRankNickname->SetText(std::string(RankNickname));
  if (lblRankLv) lblRankLv->SetText(Format("Lv.{0}", rankLv));
}

void RankBossItem::Bind() {
  if (sprRankIdxBack) return;
  sprRankIdxBack = Part<Sprite>(object(), "Sprite RankIdxBack");
  sprCharFace = Part<Sprite>(object(), "Sprite CharFace");
  lblRankIdx = Part<Label>(object(), "Label RankIdx");
  lblRankNickname = Part<Label>(object(), "Label RankNickname");
  lblRankTier = Part<Label>(object(), "Label RankTier");
  lblRankTime = Part<Label>(object(), "Label RankTime");
}

bool RankBossItem::SetItemDetails(int32_t rankRank, std::string_view charIdx,
                                  std::string_view RankNickname, std::string_view rankTier,
                                  std::string_view rankTime) {
  // The time is checked before anything is bound or written; that order is what leaves the row
  // unchanged on a refusal. "95" passes, while "95.5", an empty text and a number too large for
  // int32_t do not. A minus sign does parse for a signed type, hence the separate test for
  // negative seconds.
  int32_t seconds = 0;
  const auto [end, ec] =
      std::from_chars(rankTime.data(), rankTime.data() + rankTime.size(), seconds);
  if (rankTime.empty() || ec != std::errc() || end != rankTime.data() + rankTime.size() ||
      seconds < 0)
    return false;
  Bind();
  World& w = world();
  if (sprRankIdxBack && lblRankIdx) RankRowLook::ApplyRank(rankRank, *sprRankIdxBack, *lblRankIdx);
  ShowFace(sprCharFace, charIdx);
  if (lblRankIdx)
    lblRankIdx->SetText(
        Format(LocalizationHelper::Localize(w, "RankBossItem_LableRank"), rankRank));
  if (lblRankTier)
    lblRankTier->SetText(Format(LocalizationHelper::Localize(w, "RankBossItem_LableRankTier"),
                                std::string(rankTier)));
  if (lblRankNickname) lblRankNickname->SetText(std::string(RankNickname));
  if (lblRankTime) lblRankTime->SetText(Format("{0}", Balance::TimeRecordFormat(w, seconds)));
  return true;
}

}  // namespace mk
