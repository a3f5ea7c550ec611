/*
 * Drives three text screens and their button. Each screen's Start binds its labels from the layout
 * by name; the story and the ending then fill their text list and call StartAutoType. That call
 * takes the text at talkIdx, and the TypeMessage sequence adds it to the label piece by piece,
 * with isLock keeping a second run out.
 */
#include "stage/story_scenes.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "stage/qm_scene_manager.h"

namespace mk {
namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (a stray byte counts as one).
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Leads 0xF5 to 0xFF also reach this line and count as one byte.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The "next" button's caption, when the screen has one.
void SetNextLabel(const Binder& bind, World& world) {
  if (Label* next = bind.TryBind<Label>(ScenePrologueLang::kLblNext))
    next->SetText(LocalizationHelper::Localize(world, "Prologue_LableNext"));
}

}  // namespace

void AutoTypeText::StartAutoType() {
  if (isLock) return;
  // The lock is taken before the range check, so a call after the last text leaves it held and
  // later calls stop at the first line.
  isLock = true;
  const auto& texts = Texts();
  if (talkIdx < 0 || static_cast<size_t>(talkIdx) >= texts.size()) return;
  message = texts[static_cast<size_t>(talkIdx)];
  // The label must already be bound here: the screens' TypingLabel() dereferences a pointer that
  // Start sets.
  TypingLabel().SetText("");
  ++talkIdx;
  StartSequence(TypeMessage());
}

Sequence AutoTypeText::TypeMessage() {
  Label& label = TypingLabel();
  for (size_t i = 0; i < message.size();) {
    size_t n = Utf8SequenceLength(static_cast<unsigned char>(message[i]));
    // A text cut off inside a character gives fewer bytes than its lead promises: with lead 0xE3
    // and one byte after it, n drops from 3 to 2 and i ends exactly at the size.
    if (n > message.size() - i) n = message.size() - i;
    label.text.append(message, i, n);
    i += n;
    co_await WaitSeconds(pauseDelay);
  }
  // Released one pauseDelay after the last character, since the wait follows each append.
  isLock = false;
}

void SceneStoryLang::Start() {
  Binder bind(scene(), std::string(kLayout));
  lblStory = &bind.Bind<Label>(kLblStory);
  SetNextLabel(bind, world());
  if (talkKor.empty()) talkKor.push_back(LocalizationHelper::Localize(world(), kStoryKey));
  StartAutoType();
}

void SceneEndingLang::Start() {
  Binder bind(scene(), std::string(kLayout));
  lblEnding = &bind.Bind<Label>(kLblEnding);
  SetNextLabel(bind, world());
  texts_ = {LocalizationHelper::LocalizeList(world(), kTalkKey).front()};
  StartAutoType();
}

void ScenePrologueLang::Start() {
  Binder bind(scene(), std::string(kLayout));
  lblPrologue = &bind.Bind<Label>(kLblPrologue);
  lblNext = &bind.Bind<Label>(kLblNext);
  lblPrologue->SetText(LocalizationHelper::Localize(world(), "Prologue_LablePrologueText"));
  lblNext->SetText(LocalizationHelper::Localize(world(), "Prologue_LableNext"));
}

void SceneStoryButtons::OnClick() {
  if (object().name() != kNext) return;
  QmSceneManager& scenes = world().Get<QmSceneManager>();
  if (fromPrologue) {
    scenes.LoadSceneLobbyFromPrologue();
  } else {
    scenes.LoadSceneLobby();
  }
}

}  // namespace mk
