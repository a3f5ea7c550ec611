#pragma once
// Rows of the lobby's lists, each on a copy of its template: a gift of the postbox, a player of
// the level list and a player of the dungeon list. A row finds its parts below it by name when
// it is first filled.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace mk {

class Label;
class Sprite;

// One gift: its icon, the localized kind and the amount.
class PostboxItem : public Cloneable<PostboxItem> {
 public:
  Sprite* sprItemIcon = nullptr;   // "Sprite ItemIcon"
  Label* lblItemType = nullptr;    // "Label ItemType"
  Label* lblItemAmount = nullptr;  // "Label ItemAmount"

  struct Kind {
    std::string_view icon;
    std::string_view labelKey;
  };
  // The icon and label key of a gift type; nullptr for a type that has none (only the amount
  // is set).
  static const Kind* KindOf(int32_t itemType);

  void SetItemDetails(int32_t itemType, int32_t itemAmount);
  void OnCloned(const CloneMap&) override { Unbind(); }

 private:
  void Bind();
  void Unbind() { sprItemIcon = nullptr, lblItemType = lblItemAmount = nullptr; }
};

// What the two rank rows share: the rank frame (a medal ribbon for ranks 1 to 3) and the
// portrait.
struct RankRowLook {
  static constexpr std::string_view kPlainFrame = "ribbon_on_stone_frame_iron";
  // The medal frame of a rank; empty for ranks past 3.
  static std::string_view MedalFrame(int32_t rank);
  // The portrait of a character index written as decimal text; empty when it names none.
  static std::string_view Face(std::string_view charIdx);
  // A medal rank's label is lit like its medal; the others are plain.
  static void ApplyRank(int32_t rank, Sprite& frame, Label& rankLabel);
};

class RankItem : public Cloneable<RankItem> {
 public:
  Sprite* sprRankIdxBack = nullptr;   // "Sprite RankIdxBack"
  Sprite* sprRankCharFace = nullptr;  // "Sprite RankCharFace"
  Sprite* sprRankSign = nullptr;      // "Sprite RankSign"
  Label* lblRankIdx = nullptr;        // "Label RankIdx"
  Label* lblRankNickname = nullptr;   // "Label RankNickname"
  Label* lblRankLv = nullptr;         // "Label RankLv"

  void SetItemDetails(int32_t rankRank, std::string_view charIdx, int64_t rankLv,
                      std::string_view RankNickname, std::string_view sign);
  void OnCloned(const CloneMap&) override { sprRankIdxBack = nullptr; }

 private:
  void Bind();
};

class RankBossItem : public Cloneable<RankBossItem> {
 public:
  Sprite* sprRankIdxBack = nullptr;  // "Sprite RankIdxBack"
  Sprite* sprCharFace = nullptr;     // "Sprite CharFace"
  Label* lblRankIdx = nullptr;       // "Label RankIdx"
  Label* lblRankNickname = nullptr;  // "Label RankNickname"
  Label* lblRankTier = nullptr;      // "Label RankTier"
  Label* lblRankTime = nullptr;      // "Label RankTime"

  // False (and the row unchanged) when rankTime is not a whole number of seconds.
  bool SetItemDetails(int32_t rankRank, std::string_view charIdx, std::string_view RankNickname,
                      std::string_view rankTier, std::string_view rankTime);
  void OnCloned(const CloneMap&) override { sprRankIdxBack = nullptr; }

 private:
  void Bind();
};

}  // namespace mk
