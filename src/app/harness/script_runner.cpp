/*
 * Carries out a checked script against a Harness, line by line, and turns the outcome into an exit
 * code. RunFile opens the source; Run has ReadScript check the whole of it and then hands each
 * line to Execute, which converts the text arguments with the helpers in the unnamed namespace and
 * calls the harness. An expectation that does not hold is reported through Fail and gives kFailed,
 * while a bad argument, a HarnessError or a LayoutError is caught in Run and gives kError.
 * Commands before the stopping line have already taken effect.
 */
#include "app/harness/script_runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/harness/harness.h"
#include "app/harness/script_parse.h"
#include "engine/scene/engine.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "records/games_service.h"
#include "records/online_account.h"
#include "records/online_services.h"

namespace mk {
namespace {

// The whole text has to be consumed, so "1.5s" and an empty string are refused. The isfinite test
// is needed because from_chars also reads "inf" and "nan".
double Number(const std::string& text, const char* what) {
  double v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || !std::isfinite(v)) {
    throw std::invalid_argument(std::string(what) + " must be a number, not \"" + text + "\"");
  }
  return v;
}

// Game time a wait or a joystick hold may take: longer runs are mistakes (1e12 would overflow
// the game clock, 1e308 would return at once).
constexpr double kMaxScriptSeconds = 3600;

// Zero is accepted. The sign and the upper limit are tested apart so that each gets its own
// message.
double Seconds(const std::string& text) {
  const double s = Number(text, "SECONDS");
  if (s < 0) throw std::invalid_argument("SECONDS cannot be negative");
  if (s > kMaxScriptSeconds)
    throw std::invalid_argument("SECONDS must be at most 3600 (an hour of game time), not " + text);
  return s;
}

// Frames a script may ask for at once: the same hour of game time.
constexpr int kMaxScriptFrames = static_cast<int>(kMaxScriptSeconds * Harness::kFrameRate);

// A number too large for int fails in from_chars and gets the whole-number message; one that fits
// but exceeds the frame limit gets the second message.
int Count(const std::string& text) {
  int v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || v < 0) {
    throw std::invalid_argument("N must be a whole number of frames, not \"" + text + "\"");
  }
  if (v > kMaxScriptFrames)
    throw std::invalid_argument("N must be at most " + std::to_string(kMaxScriptFrames) +
                                " (an hour of game time), not " + text);
  return v;
}

// "1440x1080": a picture size, each side 64..7680 pixels.
std::pair<int, int> WindowSize(const std::string& text) {
  int w = 0, h = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto r = std::from_chars(first, last, w);
  // The first number must stop exactly at the 'x': for "1440x1080" r.ptr points there and the
  // height is read from the next character. The test against last comes before the dereference,
  // since "1440" alone ends at last.
  if (r.ec == std::errc() && r.ptr != last && *r.ptr == 'x') {
    auto r2 = std::from_chars(r.ptr + 1, last, h);
    if (r2.ec == std::errc() && r2.ptr == last && w >= 64 && h >= 64 && w <= 7680 && h <= 7680) {
      return {w, h};
    }
  }
  throw std::invalid_argument("the size must read WIDTHxHEIGHT (64..7680 each), not \"" + text +
                              "\"");
}

// Declared ahead because Joined uses it before its definition.
std::string Quoted(const std::string& s);

// Accepts the full signed 64-bit range, negative numbers included; a caller with a narrower range
// tests that itself, as Rank does.
int64_t Whole(const std::string& text, const char* what) {
  int64_t v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) {
    throw std::invalid_argument(std::string(what) + " must be a whole number, not \"" + text +
                                "\"");
  }
  return v;
}

// Parsed as 64 bits first, so 3000000000 is refused here instead of wrapping in the cast.
int32_t Rank(const std::string& text) {
  const int64_t v = Whole(text, "RANK");
  if (v < 1 || v > INT32_MAX) throw std::invalid_argument("RANK must be 1 or more");
  return static_cast<int32_t>(v);
}

// The entry must equal the whole text; its position and how often it occurs do not matter.
bool Listed(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string Joined(const std::vector<std::string>& calls) {
  if (calls.empty()) return "no call";
  std::string out;
  for (const auto& c : calls) out += (out.empty() ? "" : ", ") + Quoted(c);
  return out;
}

bool Flag(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  throw std::invalid_argument("expected true or false, not \"" + text + "\"");
}

TouchPhase Phase(const std::string& text) {
  if (text == "began") return TouchPhase::Began;
  if (text == "moved") return TouchPhase::Moved;
  if (text == "stationary") return TouchPhase::Stationary;
  if (text == "ended") return TouchPhase::Ended;
  throw std::invalid_argument("a touch phase is began, moved, stationary or ended, not \"" + text +
                              "\"");
}

// Uses the escapes that TokenizeScriptLine reads for quotes, backslashes and newlines, so such a
// value can be copied from a report into an expect line.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    // Left alone, a newline would reach Printable and come out as \x0a, which the tokenizer does
    // not accept.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out.push_back(c);
  }
  return out + "\"";
}

// Record values compare as numbers when both read as numbers (so 1 matches 1.0).
bool SameValue(const std::string& found, const std::string& expected) {
  // Covers plain texts. Past this point both sides must be numbers to their last character, so "1"
  // equals "1.0" but "1a" does not equal "1".
  if (found == expected) return true;
  double a = 0, b = 0;
  const auto fa = std::from_chars(found.data(), found.data() + found.size(), a);
  const auto fb = std::from_chars(expected.data(), expected.data() + expected.size(), b);
  return fa.ec == std::errc() && fa.ptr == found.data() + found.size() && fb.ec == std::errc() &&
         fb.ptr == expected.data() + expected.size() && a == b;
}

}  // namespace

int ScriptRunner::RunFile(const std::string& path) {
  // A file that is really named "-" can still be reached as "./-".
  if (path == "-") return Run(std::cin, "-");
  std::ifstream in(path);
  if (!in) {
    err_ << Printable(path) << ": cannot read the script\n";
    return kError;
  }
  return Run(in, path);
}

int ScriptRunner::Run(std::istream& script, const std::string& fileLabel) {
  // Read and check the whole script first, so a typo late in a long script is found before anything
  // runs.
  std::vector<ScriptLine> lines;
  // Lines accepted before a fault may already be in the vector; returning here leaves them
  // unexecuted.
  if (!ReadScript(script, fileLabel, lines, err_)) return kError;

  for (const ScriptLine& line : lines) {
    // The handlers cover faults that the word count cannot reveal, such as a SECONDS that is no
    // number. An exception of another type leaves Run and goes to its caller.
    try {
      // Execute has already printed its report when it returns false, so only the status is left
      // to pass on.
      if (!Execute(line, fileLabel)) return kFailed;
    } catch (const std::invalid_argument& e) {
      err_ << fileLabel << ":" << line.number << ": " << line.text
           << "\n  error: " << Printable(e.what()) << "\n";
      return kError;
    } catch (const HarnessError& e) {
      err_ << fileLabel << ":" << line.number << ": " << line.text
           << "\n  error: " << Printable(e.what()) << "\n";
      return kError;
    } catch (const LayoutError& e) {
      err_ << fileLabel << ":" << line.number << ": " << line.text
           << "\n  error: a scene could not be built: " << Printable(e.what()) << "\n";
      return kError;
    }
  }
  return kPassed;
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& fileLabel,
                        const std::string& found) {
  err_ << fileLabel << ":" << line.number << ": " << line.text << "\n  found: " << Printable(found)
       << "\n";
  // What the game logged lately often says why.
  const auto& recent = harness_.world().log().Recent();
  size_t shown = 0;
  // Walks from the end of the list and stops after five matching entries; other entries are passed
  // over without counting.
  for (auto it = recent.rbegin(); it != recent.rend() && shown < 5; ++it) {
    if (it->starts_with("Warning") || it->starts_with("Error")) {
      err_ << "  log: " << Printable(*it) << "\n";
      ++shown;
    }
  }
}

// Relies on ReadScript having checked the command and its word count, which is why t[1] and later
// tokens are read without a size test. Only a new row in Commands() makes a new verb reach this
// chain.
bool ScriptRunner::Execute(const ScriptLine& line, const std::string& fileLabel) {
  const auto& t = line.tokens;
  const std::string& verb = t[0];
  Harness& h = harness_;
  if (verb == "tap") {
    h.Tap(t[1]);
  } else if (verb == "press") {
    h.Press(t[1]);
  } else if (verb == "joystick") {
    h.Joystick(static_cast<float>(Number(t[1], "X")), static_cast<float>(Number(t[2], "Y")),
               Seconds(t[3]));
  } else if (verb == "touch") {
    const Vec2 at{static_cast<float>(Number(t[1], "X")), static_cast<float>(Number(t[2], "Y"))};
    h.Touch(at, Phase(t[3]));
  } else if (verb == "enter") {
    h.Enter(t[1]);
  } else if (verb == "back") {
    h.Back();
  } else if (verb == "key") {
    h.Key(t[1]);
  } else if (verb == "type") {
    h.Type(t[1]);
  } else if (verb == "wait") {
    h.Wait(Seconds(t[1]));
  } else if (verb == "frames") {
    h.Frames(Count(t[1]));
  } else if (verb == "settle") {
    // Frames until the game's server has answered everything it was asked, in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    OnlineAccount* account = h.world().Get<QmAccount>().account.get();
    // With no account the loop is skipped. Reaching the deadline is not an error in itself; the
    // expectations that follow show what is missing.
    while (account && account->Busy() && std::chrono::steady_clock::now() < until) {
      h.Frames(1);
      // Gives the answer real time to arrive, as game frames alone may pass much faster than a
      // reply.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    h.Frames(2);
  } else if (verb == "screenshot") {
    // The optional size is the one argument ReadScript does not guarantee.
    if (t.size() > 2) {
      const auto [w, hgt] = WindowSize(t[2]);
      h.Screenshot(t[1], w, hgt);
    } else {
      h.Screenshot(t[1]);
    }
  } else if (verb == "dump") {
    out_ << h.DumpRecords() << "\n";
  } else if (verb == "set") {
    // t[1] is the word record, so the field is t[2] and the value t[3].
    h.SetRecordField(t[2], t[3]);
  } else if (verb == "pause" || verb == "resume") {
    h.Pause(verb == "pause");
  } else if (verb == "games") {
    if (t[1] == "connect") {
      // Tested before connecting, so a misspelt word ends the script without changing the game's
      // sign-in state.
      if (t[2] != "signed-in" && t[2] != "refused")
        throw std::invalid_argument("the sign-in is signed-in or refused, not \"" + t[2] + "\"");
      h.ConnectGamesService(t[2] == "signed-in");
    } else {
      ScriptedGamesService* games = h.gamesService();
      if (!games) throw HarnessError("no games service is connected (games connect first)");
      if (t[1] == "file") {
        games->files[t[2]] = t[3];
      } else {  // calls clear
        // After this, expect games call can match only calls made from here on.
        games->calls.clear();
      }
    }
  } else if (verb == "online") {
    // Taken before onlineServices() is used, because it has to tell whether services were there
    // when the command began. Later online commands find it false and change values without
    // restarting the lobby.
    const bool fresh = !h.onlineServicesConnected();
    ScriptedOnlineServices& online = h.onlineServices();
    const std::string& what = t[1];
    if (what == "gifts") {
      online.giftList = t[2];
    } else if (what == "receipt") {
      online.receipt = t[2];
    } else if (what == "coupon") {
      online.couponResult = t[2];
    } else if (what == "rank") {
      // Each command adds one row and keeps the earlier ones until online ranks clear. Only RANK
      // and LV are converted; the other columns are passed on as text.
      online.levelRows.push_back({Rank(t[2]), t[3], Whole(t[4], "LV"), t[5], t[6]});
    } else if (what == "rankboss") {
      // SECONDS is passed as text here and does not go through the limits of Seconds().
      online.dungeonRows.push_back({Rank(t[2]), t[3], Whole(t[4], "LV"), t[5], t[6], t[7]});
    } else if (what == "ranks") {
      online.levelRows.clear();
      online.dungeonRows.clear();
    } else if (what == "connected") {
      online.connected = Flag(t[2]);
    } else {  // failing
      online.failing = Flag(t[2]);
    }
    // The lobby asks for its gifts when it starts: a lobby started before the services came
    // starts again, with what this command set.
    if (fresh) h.RestartLobby();
  } else if (t[1] == "games" || t[1] == "online") {  // expect ... call
    // The branches above have taken every other verb, so this is an expect line: t[2] is the word
    // call and t[3] the text to find.
    const std::vector<std::string>* calls = nullptr;
    if (t[1] == "games") {
      if (!h.gamesService())
        throw HarnessError("no games service is connected (games connect first)");
      calls = &h.gamesService()->calls;
    } else {
      calls = &h.onlineServices().calls;
    }
    if (!Listed(*calls, t[3])) {
      Fail(line, fileLabel, Joined(*calls));
      return false;
    }
  } else {  // expect
    const std::string& what = t[1];
    // Scene names, label texts and markup must match exactly; only record values get the looser
    // comparison of SameValue.
    if (what == "scene") {
      const std::string found = h.SceneName();
      if (found != t[2]) {
        Fail(line, fileLabel, Quoted(found));
        return false;
      }
    } else if (what == "label" || what == "markup") {
      const std::string found = what == "label" ? h.LabelText(t[2]) : h.LabelMarkup(t[2]);
      if (found != t[3]) {
        Fail(line, fileLabel, Quoted(found));
        return false;
      }
    } else if (what == "visible" || what == "tappable") {
      // Read before the widget is queried, so a value other than true or false is a script error
      // and not a failed expectation.
      const bool expected = Flag(t[3]);
      const bool found = what == "visible" ? h.IsVisible(t[2]) : h.IsTappable(t[2]);
      if (found != expected) {
        Fail(line, fileLabel, found ? "true" : "false");
        return false;
      }
    } else {  // record
      const std::string found = h.RecordField(t[2]);
      if (!SameValue(found, t[3])) {
        Fail(line, fileLabel, found);
        return false;
      }
    }
  }
  return true;
}

}  // namespace mk
