#pragma once
// Reading a script (docs/scripting.md) before anything runs: lines split into tokens and checked
// against the commands and their word counts. Needs nothing of the game, so it is tested alone.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

struct ScriptLine {
  int number = 0;
  std::string text;                 // the line as written, trimmed, in Printable form
  std::vector<std::string> tokens;  // quotes removed, escapes resolved
};

// `text` safe to show on a terminal: control bytes, bytes that are not UTF-8 and the C1 controls
// as \xNN, everything else (Hangul too) as it is.
std::string Printable(std::string_view text);

// Splits one line into tokens; nullopt for a blank or comment line. Throws std::invalid_argument
// for an unterminated quote or an unknown escape.
std::optional<std::vector<std::string>> TokenizeScriptLine(const std::string& line);

// Reads the whole script into `lines` (blank and comment lines left out); false, with
// "FILE:LINE: line" and the error on `err`, at the first unknown command, wrong word count or
// bad token.
bool ReadScript(std::istream& script, const std::string& fileLabel, std::vector<ScriptLine>& lines,
                std::ostream& err);

}  // namespace mk
