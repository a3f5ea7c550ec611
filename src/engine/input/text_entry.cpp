#include "engine/input/text_entry.h"

#include <utility>

namespace mk {

void TextEntry::Open(TextEntryRequest request) {
  const bool wasVisible = visible();
  request_ = std::move(request);
  text_ = request_.prefill;
  status_ = TextEntryStatus::Visible;
  if (!wasVisible) Show(request_);
}

void TextEntry::Close() {
  const bool wasVisible = visible();
  status_ = TextEntryStatus::Closed;
  if (wasVisible) Hide();
}

void TextEntry::Append(std::string_view utf8) {
  if (!visible()) return;
  // Single line: a pasted line break ends nothing and adds nothing.
  for (char c : utf8)
    if (request_.multiline || (c != '\n' && c != '\r')) text_.push_back(c);
}

void TextEntry::Backspace() {
  if (!visible() || text_.empty()) return;
  size_t end = text_.size() - 1;
  // Continuation bytes are 10xxxxxx: step back to the lead byte.
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
}

void TextEntry::SetText(std::string text) {
  if (visible()) text_ = std::move(text);
}

void TextEntry::Finish() {
  if (!visible()) return;
  status_ = TextEntryStatus::Done;
  Hide();
}

void TextEntry::Cancel() {
  if (!visible()) return;
  status_ = TextEntryStatus::Canceled;
  Hide();
}

}  // namespace mk
