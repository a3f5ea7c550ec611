#pragma once
// The widgets of the research, donation, skins and special-mask panels, bound once at scene start,
// and the HUD's rental indicator that a rental writes.
#include <array>
#include <cstddef>

namespace mk {

class DtMove;
class Label;
class Panel;
class SceneObject;
class Sprite;

struct StudyWidgets {
  static constexpr size_t kResearchLines = 6;
  static constexpr size_t kSkins = 9;
  static constexpr size_t kSpecialMasks = 16;

  // Research: line i of the gold column and of the ruby column.
  SceneObject* panelResearch = nullptr;
  DtMove* researchSlide = nullptr;
  std::array<Label*, kResearchLines> lblGoldResearchLv{};
  std::array<Label*, kResearchLines> lblGoldResearchCurrent{};
  std::array<Label*, kResearchLines> lblGoldResearchNext{};
  std::array<Label*, kResearchLines> lblGoldResearchPrice{};
  std::array<Label*, kResearchLines> lblRubyResearchLv{};
  std::array<Label*, kResearchLines> lblRubyResearchCurrent{};
  std::array<Label*, kResearchLines> lblRubyResearchNext{};
  std::array<Label*, kResearchLines> lblRubyResearchPrice{};

  // Donation.
  SceneObject* panelDonation = nullptr;
  DtMove* donationSlide = nullptr;
  Label* lblDonationGross = nullptr;

  // Skins, and the rental indicator of the HUD (absent from a stage without the HUD).
  SceneObject* panelSkins = nullptr;
  DtMove* skinsSlide = nullptr;
  SceneObject* goSkins = nullptr;
  Sprite* sprSkins = nullptr;
  Label* lblSkinsTime = nullptr;

  // Special masks: entry j shows mask j.
  SceneObject* panelSpecialMask = nullptr;
  DtMove* specialMaskSlide = nullptr;
  std::array<Label*, kSpecialMasks> lblSpecialMask{};
  std::array<Sprite*, kSpecialMasks> sprSpecialMask{};
};

}  // namespace mk
