/*
 * Turns script text into checked token lists before a command is carried out. ReadScript takes the
 * stream line by line, has TokenizeScriptLine split each one, and matches the tokens against the
 * table in Commands() by leading words and argument count. Only lines that pass are appended, so
 * the code that executes them can index the required tokens without testing the size. What an
 * argument means, such as a number or a flag, is not checked here. Printable prepares script text
 * and error messages for display.
 */
#include "app/harness/script_parse.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace mk {
namespace {

// A command of the script language: its words, the arguments after them, and a usage text.
struct Syntax {
  // Compared with the first tokens of a line, so for {"expect", "label"} the arguments begin at
  // tokens[2].
  std::vector<std::string> words;
  size_t args;
  const char* usage;
  size_t optionalArgs = 0;  // may follow the required ones
};

// The table is built on the first call and shared afterwards. A new row also needs a branch in
// ScriptRunner::Execute, whose closing else branches take whatever reaches them for the last
// remaining command.
const std::vector<Syntax>& Commands() {
  static const std::vector<Syntax> commands = {
      {{"tap"}, 1, "tap NAME"},
      {{"press"}, 1, "press NAME"},
      {{"joystick"}, 3, "joystick X Y SECONDS"},
      {{"touch"}, 3, "touch X Y began|moved|stationary|ended"},
      {{"enter"}, 1, "enter NAME"},
      {{"back"}, 0, "back"},
      {{"key"}, 1, "key NAME"},
      {{"type"}, 1, "type TEXT"},
      {{"wait"}, 1, "wait SECONDS"},
      {{"frames"}, 1, "frames N"},
      {{"settle"}, 0, "settle"},
      {{"expect", "scene"}, 1, "expect scene NAME"},
      {{"expect", "label"}, 2, "expect label NAME TEXT"},
      {{"expect", "markup"}, 2, "expect markup NAME TEXT"},
      {{"expect", "visible"}, 2, "expect visible NAME true|false"},
      {{"expect", "tappable"}, 2, "expect tappable NAME true|false"},
      {{"expect", "record"}, 2, "expect record RECORD.FIELD VALUE"},
      {{"dump", "records"}, 0, "dump records"},
      {{"screenshot"}, 1, "screenshot FILE [WIDTHxHEIGHT]", 1},
      {{"set", "record"}, 2, "set record RECORD.FIELD VALUE"},
      {{"pause"}, 0, "pause"},
      {{"resume"}, 0, "resume"},
      {{"games", "connect"}, 1, "games connect signed-in|refused"},
      {{"games", "file"}, 2, "games file NAME TEXT"},
      {{"games", "calls", "clear"}, 0, "games calls clear"},
      {{"expect", "games", "call"}, 1, "expect games call TEXT"},
      {{"online", "gifts"}, 1, "online gifts TEXT"},
      {{"online", "receipt"}, 1, "online receipt TEXT"},
      {{"online", "coupon"}, 1, "online coupon JSON"},
      {{"online", "rank"}, 5, "online rank RANK CHARIDX LV NICKNAME SIGN"},
      {{"online", "rankboss"}, 6, "online rankboss RANK CHARIDX LV NICKNAME TIER SECONDS"},
      {{"online", "ranks", "clear"}, 0, "online ranks clear"},
      {{"online", "connected"}, 1, "online connected true|false"},
      {{"online", "failing"}, 1, "online failing true|false"},
      {{"expect", "online", "call"}, 1, "expect online call TEXT"},
  };
  return commands;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // Without this return a blank string would call substr with npos, which throws
  // std::out_of_range.
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

std::optional<std::vector<std::string>> TokenizeScriptLine(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '#') break;  // a comment runs to the end of the line
    std::string token;
    // A quoted token may be empty: "" is still pushed, so expect label NAME "" has its two
    // arguments.
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash at the very end leaves closed false, so the line is reported as an
          // unclosed quote.
          if (i >= n) break;
          const char e = line[i++];
          if (e == 'n') {
            token.push_back('\n');
          } else if (e == 't') {
            token.push_back('\t');
          } else if (e == '"' || e == '\\') {
            token.push_back(e);
          } else {
            throw std::invalid_argument(std::string("unknown escape \\") + e +
                                        " (use \\\" \\\\ \\n or \\t)");
          }
          continue;
        }
        token.push_back(d);
      }
      if (!closed) throw std::invalid_argument("a quote is not closed");
    } else {
      // A '#' is not looked for inside a word, so a#b stays one token; it starts a comment only
      // where a token would begin.
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') {
        if (line[i] == '"') throw std::invalid_argument("a quote inside a word");
        token.push_back(line[i++]);
      }
    }
    tokens.push_back(std::move(token));
  }
  if (tokens.empty()) return std::nullopt;
  return tokens;
}

std::string Printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Two hex digits from the high and low half of the byte: 0x1b gives \x1b.
  const auto escape = [&](unsigned char c) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  };
  for (size_t k = 0; k < text.size();) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, miss the range
    // tests below and index hex out of bounds.
    const auto c = static_cast<unsigned char>(text[k]);
    if (c == '\t' || (c >= 0x20 && c < 0x7f)) {
      out += static_cast<char>(c);
      ++k;
      continue;
    }
    // A well-formed UTF-8 sequence beyond the C1 controls passes whole.
    const size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
    // The length test comes first because text[k + 1] may only be read when the sequence fits. The
    // 0xc2 test catches U+0080 to U+009F, so c2 85 comes out as \xc2\x85.
    bool whole = length > 0 && k + length <= text.size() &&
                 !(c == 0xc2 && static_cast<unsigned char>(text[k + 1]) < 0xa0);
    for (size_t j = 1; whole && j < length; ++j)
      whole = (static_cast<unsigned char>(text[k + j]) & 0xc0) == 0x80;
    if (whole) {
      out.append(text.substr(k, length));
      k += length;
    } else {
      // Only one byte is consumed, so a good character right after a stray lead byte is still
      // recognised: e3 41 gives \xe3A.
      escape(c);
      ++k;
    }
  }
  return out;
}

bool ReadScript(std::istream& script, const std::string& fileLabel, std::vector<ScriptLine>& lines,
                std::ostream& err) {
  std::string raw;
  int number = 0;
  while (std::getline(script, raw)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++number;
    // Editors may put a byte-order mark in front of a UTF-8 file.
    if (number == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
    ScriptLine line{number, Printable(Trim(raw)), {}};
    try {
      auto tokens = TokenizeScriptLine(raw);
      if (!tokens) continue;
      line.tokens = std::move(*tokens);
    } catch (const std::invalid_argument& e) {
      err << fileLabel << ":" << number << ": " << line.text << "\n  error: " << Printable(e.what())
          << "\n";
      return false;
    }
    const Syntax* match = nullptr;
    for (const Syntax& s : Commands()) {
      // Guards std::equal, which reads as many tokens as the command has words, and keeps the
      // subtraction for given from wrapping.
      if (line.tokens.size() < s.words.size()) continue;
      if (std::equal(s.words.begin(), s.words.end(), line.tokens.begin())) match = &s;
    }
    if (!match) {
      err << fileLabel << ":" << number << ": " << line.text << "\n  error: unknown command\n";
      return false;
    }
    // For screenshot a.png 640x480, three tokens less one word give 2, within the 1 required plus
    // 1 optional.
    const size_t given = line.tokens.size() - match->words.size();
    if (given < match->args || given > match->args + match->optionalArgs) {
      err << fileLabel << ":" << number << ": " << line.text << "\n  error: usage: " << match->usage
          << "\n";
      return false;
    }
    lines.push_back(std::move(line));
  }
  // getline stops the loop both at the end of the input and on a read error; without this test a
  // script cut short by an error would run as if complete.
  if (script.bad()) {
    err << fileLabel << ": cannot read the script\n";
    return false;
  }

  return true;
}

}  // namespace mk
