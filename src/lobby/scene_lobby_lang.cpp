/*
 * Puts the localized texts into the lobby's fixed labels in one pass over a table. Awake walks
 * Labels(), turns each field into a widget name with WidgetName, and sets the text found under the
 * entry's key. A new fixed caption therefore needs a row here and a label of the matching name in
 * the layout.
 */
#include "lobby/scene_lobby_lang.h"

#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "lobby/scene_lobby_ui.h"
#include "localization/localization_helper.h"

namespace mk {

// The table is built on the first call and the same one is returned by reference afterwards. Its
// string views point at literals, so they stay valid for the whole run.
const std::vector<SceneLobbyLang::Entry>& SceneLobbyLang::Labels() {
  // The key is stored beside the field because it can't be derived from it: lblSoundOn and
  // lblBGMOn share SceneLobby_lblOn, and lblSettingTitle uses the text of lblSetting.
  static const std::vector<Entry> labels = {
      {"lblManual", "SceneLobby_lblManual"},
      {"lblRank", "SceneLobby_lblRank"},
      {"lblCoupon", "SceneLobby_lblCoupon"},
      {"lblSetting", "SceneLobby_lblSetting"},
      {"lblStart", "SceneLobby_lblStart"},
      {"lblStory", "SceneLobby_lblStory"},
      {"lblPostbox", "SceneLobby_lblPostbox"},
      {"lblSettingTitle", "SceneLobby_lblSetting"},
      {"lblSettingBGM", "SceneLobby_lblSettingBGM"},
      {"lblSettingSound", "SceneLobby_lblSettingSound"},
      {"lblSettingConfirm", "SceneLobby_lblSettingConfirm"},
      {"lblSettingTouch", "SceneLobby_lblSettingTouch"},
      {"lblSettingJoystick", "SceneLobby_lblSettingJoystick"},
      {"lblSettingJoystickNote", "SceneLobby_lblSettingJoystickNote"},
      {"lblForceUpdateNote", "SceneLobby_lblForceUpdateNote"},
      {"lblForceUpdateNow", "SceneLobby_lblForceUpdateNow"},
      {"lblQuitNote", "SceneLobby_lblQuitNote"},
      {"lblQuitCancel", "SceneLobby_lblQuitCancel"},
      {"lblQuitOK", "SceneLobby_lblQuitOK"},
      {"lblUsernameNote", "SceneLobby_lblUsernameNote"},
      {"lblUsernameCreate", "SceneLobby_lblUsernameCreate"},
      {"lblUsernameCondition", "SceneLobby_lblUsernameCondition"},
      {"lblCharTitle", "SceneLobby_lblCharTitle"},
      {"lblCharBack", "SceneLobby_lblCharBack"},
      {"lblCharOK", "SceneLobby_lblCharOK"},
      {"lblCharCatLady", "SceneLobby_lblCharCatLady"},
      {"lblCharKnight", "SceneLobby_lblCharKnight"},
      {"lblCharWizard", "SceneLobby_lblCharWizard"},
      {"lblCharNoble", "SceneLobby_lblCharNoble"},
      {"lblCharInfo", "SceneLobby_lblCharInfo"},
      {"lblCouponCodeNote", "SceneLobby_lblCouponCodeNote"},
      {"lblCouponCodeOK", "SceneLobby_lblCouponCodeOK"},
      {"lblLoadingNote", "SceneLobby_lblLoadingNote"},
      {"lblRankTitle", "SceneLobby_lblRankTitle"},
      {"lblRankNote", "SceneLobby_lblRankNote"},
      {"lblRankLevel", "SceneLobby_lblRankLevel"},
      {"lblRankConquer", "SceneLobby_lblRankConquer"},
      {"lblPostboxtitle", "SceneLobby_lblPostboxtitle"},
      {"lblPostboxCheck", "SceneLobby_lblPostboxCheck"},
      {"lblPostboxEmpty", "SceneLobby_lblPostboxEmpty"},
      {"lblRefresh", "SceneLobby_lblRefresh"},
      {"lblRefreshNote", "SceneLobby_lblRefreshNote"},
      // The lobby's own captions beside the fixed ones.
      {"lblManualNote", "SceneLobby_lblManualNote"},
      {"lblStoryRow", "SceneLobby_lblStory"},
      {"lblStoryPrologue", "SceneLobby_lblStoryPrologue"},
      {"lblStoryEpilogue", "SceneLobby_lblStoryEpilogue"},
      {"lblSoundOn", "SceneLobby_lblOn"},
      {"lblSoundOff", "SceneLobby_lblOff"},
      {"lblBGMOn", "SceneLobby_lblOn"},
      {"lblBGMOff", "SceneLobby_lblOff"},
      {"lblCloudTitle", "SceneLobby_lblCloudTitle"},
      {"lblCouponKeyboardNote", "SceneLobby_lblCouponKeyboardNote"},
  };
  return labels;
}

// Letter case is kept, so lblPostboxtitle gives "Label Postboxtitle" and the layout must spell it
// the same way.
std::string SceneLobbyLang::WidgetName(std::string_view field) {
  // Only a leading "lbl" is cut; a field without it is used whole.
  if (field.starts_with("lbl")) field.remove_prefix(3);
  return "Label " + std::string(field);
}

void SceneLobbyLang::Awake() {
  // Uses the layout path of SceneLobbyUI, so both components look their widgets up under the same
  // layout.
  Binder bind(scene(), std::string(SceneLobbyUI::kLayout));
  for (const Entry& e : Labels()) {
    // The text is fetched and set once, here; nothing in this component refreshes it later.
    bind.Bind<Label>(WidgetName(e.field)).SetText(LocalizationHelper::Localize(world(), e.key));
  }
}

}  // namespace mk
