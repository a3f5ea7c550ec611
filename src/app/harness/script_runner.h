#pragma once
// Runs a text script of harness commands (docs/scripting.md): one command a line, names with spaces
// in double quotes, "#" starts a comment.
//
// Exit codes: 0 every command ran and every expectation held; 1 an expectation failed; 2 the script
// is wrong (unknown command, widget or field, bad argument) or cannot be read. A failure prints
// "FILE:LINE: <command>" and what was found, and stops the script.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/harness/script_parse.h"

namespace mk {

class Harness;

class ScriptRunner {
 public:
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 1;
  static constexpr int kError = 2;

  ScriptRunner(Harness& harness, std::ostream& out, std::ostream& err)
      : harness_(harness), out_(out), err_(err) {}

  int Run(std::istream& script, const std::string& fileLabel);
  int RunFile(const std::string& path);

 private:
  // Runs one command; returns false when an expectation failed (after reporting it).
  bool Execute(const ScriptLine& line, const std::string& fileLabel);
  void Fail(const ScriptLine& line, const std::string& fileLabel, const std::string& found);

  Harness& harness_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace mk
