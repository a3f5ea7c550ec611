#pragma once
// The skill tree panel: learning by level, selecting the passive and the four active colours.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "stage/play/play_part.h"

namespace mk {

class Button;
class DtMove;
class Label;
class SceneObject;
class Sprite;

class SkillTreePart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_skills.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  void TogglePanelSkills(bool flag);
  void TogglePanelSkillsDO();
  void SetSkill_Passive(int32_t idx);
  // The battle panel's skill pictures and mana labels from the selection.
  void RefreshBattleSkills();
  // The skill step of reaching character level L (levels above 99 learn nothing).
  void LearnAtLevel(int32_t L);

  SceneObject* panelSkills() const { return panelSkills_; }
  Button* btnSkills(int32_t p) const { return btnSkills_[static_cast<size_t>(p)]; }
  Label* lblSkillNameLv(int32_t s) const { return lblSkillNameLv_[static_cast<size_t>(s)]; }
  Label* lblSkillDescription() const { return lblSkillDescription_; }

 private:
  std::span<const Tap<SkillTreePart>> Taps();
  void SetSkill_Active(int32_t g, int32_t idx);
  void SetGroupIcons(int32_t g, int32_t idx, bool inPanel);

  SceneObject* panelSkills_ = nullptr;
  DtMove* motion_ = nullptr;
  std::array<Button*, 20> btnSkills_{};
  std::array<SceneObject*, 20> goSkillsLock_{};
  std::array<Label*, 20> lblSkillLockLv_{};
  std::array<Label*, 20> lblSkillNameLv_{};
  std::array<Sprite*, 5> sprSkillSelected_{};
  // A gold frame over the chosen skill of each colour.
  std::array<SceneObject*, 5> goSkillMark_{};
  void MarkSelection(int32_t g, int32_t idx);
  std::array<Sprite*, 5> sprSkillInBattle_{};
  std::array<Sprite*, 5> sprSkillCoverInBattle_{};
  std::array<Label*, 4> lblSkillManaInBattle_{};
  Label* lblSkillDescription_ = nullptr;
};

}  // namespace mk
