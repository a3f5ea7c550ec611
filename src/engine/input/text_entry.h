#pragma once
// The on-screen keyboard: one line of text the player types. The game opens an entry and looks
// each frame whether the player has finished it. A front end shows its own keyboard (the desktop
// takes the system's text input and Enter); scripted runs complete an entry with the text they
// type. The base class is the headless keyboard: it shows nothing and waits for its feed.
#include <string>
#include <string_view>

namespace mk {

enum class TextEntryKind { Default, NamePhonePad };

struct TextEntryRequest {
  std::string prefill;
  std::string placeholder;
  TextEntryKind kind = TextEntryKind::Default;
  bool autocorrection = false;
  bool multiline = false;
  bool secure = false;
};

enum class TextEntryStatus { Closed, Visible, Done, Canceled };

class TextEntry {
 public:
  virtual ~TextEntry() = default;

  // ---- the game ----
  // Opens an entry holding request.prefill (an entry already open starts over).
  void Open(TextEntryRequest request);
  // The game has taken the result, or gives the entry up.
  void Close();
  TextEntryStatus status() const { return status_; }
  bool visible() const { return status_ == TextEntryStatus::Visible; }
  bool done() const { return status_ == TextEntryStatus::Done; }
  const std::string& text() const { return text_; }
  const TextEntryRequest& request() const { return request_; }

  // ---- front ends and scripts, while visible (ignored otherwise) ----
  void Append(std::string_view utf8);
  // Removes the last character (a whole UTF-8 sequence).
  void Backspace();
  void SetText(std::string text);
  // The player finished (Enter): done, the keyboard goes away.
  void Finish();
  void Cancel();

 protected:
  virtual void Show(const TextEntryRequest&) {}
  virtual void Hide() {}

 private:
  TextEntryStatus status_ = TextEntryStatus::Closed;
  TextEntryRequest request_;
  std::string text_;
};

}  // namespace mk
