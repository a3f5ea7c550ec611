#pragma once
// The prologue, the story screen and the ending: text that appears (or types itself out) and a
// "Sprite Next" button back to the lobby.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scheduler.h"

namespace mk {

class Label;

// Types texts[talkIdx] into a label one character (code point) at a time, waiting pauseDelay
// seconds of game time after each. isLock is set while a text is typing; once every text has been
// shown it stays set.
class AutoTypeText : public Component {
 public:
  std::string message;  // the text being typed
  int32_t talkIdx = 0;  // the next text
  bool isLock = false;
  float pauseDelay = 0.02f;

  void StartAutoType();

 protected:
  virtual Label& TypingLabel() = 0;
  virtual const std::vector<std::string>& Texts() const = 0;

 private:
  Sequence TypeMessage();
};

// The story screen: its one story text.
class SceneStoryLang : public AutoTypeText {
 public:
  static constexpr std::string_view kLayout = "ui/scene_story.json";
  static constexpr std::string_view kLblStory = "Label Story";
  static constexpr std::string_view kStoryKey = "SceneStoryLang_TalkText";

  SceneStoryLang() { pauseDelay = 0.02f; }
  Label* lblStory = nullptr;
  // The built-in story; when the scene sets none, the localized story text.
  std::vector<std::string> talkKor;

  void Start() override;

 protected:
  Label& TypingLabel() override { return *lblStory; }
  const std::vector<std::string>& Texts() const override { return talkKor; }
};

// The ending: the part of "SceneEndingLang_TalkText" before its first ",".
class SceneEndingLang : public AutoTypeText {
 public:
  static constexpr std::string_view kLayout = "ui/scene_ending.json";
  static constexpr std::string_view kLblEnding = "Label Ending";
  static constexpr std::string_view kTalkKey = "SceneEndingLang_TalkText";

  SceneEndingLang() { pauseDelay = 0.03f; }
  Label* lblEnding = nullptr;

  void Start() override;

 protected:
  Label& TypingLabel() override { return *lblEnding; }
  const std::vector<std::string>& Texts() const override { return texts_; }

 private:
  std::vector<std::string> texts_;
};

// The prologue's two labels.
class ScenePrologueLang : public Component {
 public:
  static constexpr std::string_view kLayout = "ui/scene_prologue.json";
  static constexpr std::string_view kLblPrologue = "Label Prologue";
  static constexpr std::string_view kLblNext = "Label Next";

  Label* lblPrologue = nullptr;
  Label* lblNext = nullptr;

  void Start() override;
};

// On the "Sprite Next" button of the three screens: back to the lobby. From the prologue only the
// slot is saved on the way.
class SceneStoryButtons : public Component {
 public:
  static constexpr std::string_view kNext = "Sprite Next";
  bool fromPrologue = false;

  void OnClick() override;
};

}  // namespace mk
