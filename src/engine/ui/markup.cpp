/*
 * Splits label text into runs of one colour and style, or drops the tags from it. Both go through
 * Scan, which calls the tag handler first as a probe and then, for an accepted tag, to apply it.
 * The text before the tag is delivered between those calls, so it keeps the earlier style.
 */
#include "engine/ui/markup.h"

namespace mk {
namespace {

// Flags, not counters: one closing tag ends a style however often it was opened.
struct Style {
  bool bold = false, italic = false, underline = false, strike = false, sub = false, sup = false;
};

// Applies a style tag such as "b" or "/u"; false when `tag` is not one.
bool ApplyStyle(std::string_view tag, Style& s) {
  const bool close = !tag.empty() && tag.front() == '/';
  if (close) tag.remove_prefix(1);
  bool* flag = nullptr;
  if (tag == "b")
    flag = &s.bold;
  else if (tag == "i")
    flag = &s.italic;
  else if (tag == "u")
    flag = &s.underline;
  else if (tag == "s")
    flag = &s.strike;
  else if (tag == "sub")
    flag = &s.sub;
  else if (tag == "sup")
    flag = &s.sup;
  if (!flag) return false;
  *flag = !close;
  return true;
}

template <class OnText, class OnTag>
void Scan(std::string_view text, OnText onText, OnTag onTag) {
  size_t i = 0, plainStart = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      const size_t end = text.find(']', i + 1);
      if (end != std::string_view::npos && onTag(text.substr(i + 1, end - i - 1), true)) {
        if (i > plainStart) onText(text.substr(plainStart, i - plainStart));
        onTag(text.substr(i + 1, end - i - 1), false);
        i = end + 1;
        plainStart = i;
        continue;
      }
    }
    // Only the bracket is passed over, so in "[x[b]" the inner tag is still found.
    ++i;
  }
  if (plainStart < text.size()) onText(text.substr(plainStart));
}

bool IsTag(std::string_view tag) {
  if (tag == "-") return true;
  // "[#ff8400]" stays plain text, even if FromHex takes a leading #.
  if (Color::FromHex(tag) && tag.front() != '#') return true;
  Style probe;
  return ApplyStyle(tag, probe);
}

}  // namespace

std::string StripMarkup(std::string_view text) {
  std::string out;
  Scan(
      text, [&](std::string_view t) { out += t; },
      [&](std::string_view tag, bool probe) { return probe ? IsTag(tag) : true; });
  return out;
}

std::vector<TextRun> ParseMarkup(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  // A stack that starts with the base colour and is never emptied, so back() is valid and surplus
  // "[-]" tags do nothing.
  std::vector<Color> colours{base};
  Style style;
  Scan(
      text,
      [&](std::string_view t) {
        TextRun r;
        r.text = std::string(t);
        r.color = colours.back();
        r.bold = style.bold;
        r.italic = style.italic;
        r.underline = style.underline;
        r.strike = style.strike;
        r.sub = style.sub;
        r.sup = style.sup;
        runs.push_back(std::move(r));
      },
      [&](std::string_view tag, bool probe) {
        if (probe) return IsTag(tag);
        if (tag == "-") {
          if (colours.size() > 1) colours.pop_back();
        } else if (auto c = Color::FromHex(tag)) {
          colours.push_back(*c);
        } else {
          ApplyStyle(tag, style);
        }
        return true;
      });
  return runs;
}

}  // namespace mk
