/*
 * Turns command-line words and config-file lines into ServerSettings through one table, whose rows
 * each carry a function that checks a value and stores it. Both readers look a name up with Find
 * and pass the value to ApplyOption, which either runs the row's function or, for a config row,
 * goes back into ReadConfig. Errors travel up as text, an empty string meaning success, and the
 * first one stops the reading. Values are stored as they are met, so a failed read leaves the
 * earlier ones in place.
 */
#include "server/server_settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>

namespace mk::server {
namespace {

// Returns an empty string, or why the value is refused.
using Apply = std::function<std::string(ServerSettings&, const std::string&)>;

// The table's "config" row has no `apply`; ApplyOption takes that as the sign to read a file
// instead of storing a value.
struct Option {
  const char* name;
  const char* value;  // the value's name in the usage; nullptr: a switch
  bool storage;       // also read by the admin commands
  const char* help;
  Apply apply;
};

// The whole text must be the number: "80x" stops before the end and is refused, as are an empty
// text, a leading space or "+", and a value too large for T. For an unsigned T a minus sign is
// refused too, so "-1" cannot wrap around.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// `field` returns a reference into the settings it is given, so one row can write to the real
// settings or to a scratch copy. Both bounds are allowed values.
template <class T, class Field>
Apply Integer(Field field, T lo, T hi) {
  return [=](ServerSettings& s, const std::string& v) -> std::string {
    T n{};
    if (!ParseInteger(v, n) || n < lo || n > hi)
      return "takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    field(s) = n;
    return {};
  };
}

// "R/B": requests per second and burst; "R" alone bursts three times R; 0 turns the limit off.
Apply Rate(double ServerOptions::*rate, double ServerOptions::*burst) {
  return [=](ServerSettings& s, const std::string& text) -> std::string {
    const std::string bad = "takes RATE/BURST, e.g. 20/60 (0: off)";
    const size_t slash = text.find('/');
    double r = 0, b = 0;
    const std::string rateText = text.substr(0, slash);
    auto parse = [](const std::string& t, double& out) {
      const char* end = t.data() + t.size();
      auto [ptr, ec] = std::from_chars(t.data(), end, out);
      // from_chars also reads "inf" and "nan", which would slip past the range test below.
      return ec == std::errc() && ptr == end && !t.empty() && std::isfinite(out);
    };
    if (!parse(rateText, r)) return bad;
    if (slash == std::string::npos)
      b = r * 3;
    else if (!parse(text.substr(slash + 1), b))
      return bad;
    // With the limit off the burst has no meaning, so it is set to a value that passes the next
    // test: "0" and "0/0" are both accepted. Otherwise the burst must be at least 1, also when
    // derived: "0.5" gives 1.5 and passes, "0.2" gives about 0.6 and is refused.
    if (r == 0) b = 1;
    if (r < 0 || b < 1) return bad;
    s.serve.*rate = r;
    s.serve.*burst = b;
    return {};
  };
}

Apply Text(std::string ServerOptions::*field) {
  return [=](ServerSettings& s, const std::string& v) -> std::string {
    if (v.empty()) return "needs a value";
    s.serve.*field = v;
    return {};
  };
}

constexpr size_t kMaxBodyLimit = size_t{1} << 30;

// One row an option; the command line and the config file read the same rows.
const std::vector<Option>& Options() {
  // Built on the first call and not changed afterwards, so the pointers Find returns stay valid.
  static const std::vector<Option> kOptions = {
      {"config", "FILE", true, "read settings from FILE (\"name = value\" lines), then go on",
       nullptr},
      {"data-dir", "DIR", true,
       "folder of the embedded SQLite database (default:\n"
       "$XDG_DATA_HOME/murkhold-server or ~/.local/share/murkhold-server)",
       [](ServerSettings& s, const std::string& v) -> std::string {
         if (v.empty()) return "needs a value";
         s.dataDir = v;
         return {};
       }},
      {"db", "TARGET", true,
       "a SQLite file, or postgresql://user@host/db (also MURKHOLD_SERVER_DB)",
       [](ServerSettings& s, const std::string& v) -> std::string {
         if (v.empty()) return "needs a value";
         s.db = v;
         return {};
       }},
      {"host", "ADDR", false, "address to listen on (default 127.0.0.1)",
       Text(&ServerOptions::host)},
      {"port", "N", false, "port (default 8470; 0 picks a free one and prints it)",
       Integer<int>([](ServerSettings& s) -> int& { return s.serve.port; }, 0, 65535)},
      {"tls-cert", "FILE", false, "serve HTTPS with this certificate (with --tls-key)",
       Text(&ServerOptions::tlsCert)},
      {"tls-key", "FILE", false, "the certificate's private key", Text(&ServerOptions::tlsKey)},
      {"trust-proxy", nullptr, false,
       "take the client address from X-Forwarded-For (behind a proxy only)",
       [](ServerSettings& s, const std::string&) -> std::string {
         s.serve.trustProxy = true;
         return {};
       }},
      {"max-body", "BYTES", false, "largest request body (default 262144)",
       Integer<size_t>([](ServerSettings& s) -> size_t& { return s.serve.maxBody; }, 1,
                       kMaxBodyLimit)},
      {"threads", "N", false, "request threads; each open connection holds one (default 64)",
       Integer<int>([](ServerSettings& s) -> int& { return s.serve.threads; }, 1, 4096)},
      {"db-connections", "N", false, "database connections (default 16)",
       Integer<int>([](ServerSettings& s) -> int& { return s.dbConnections; }, 1, 1000)},
      {"timeout", "S", false, "seconds to read a request or write an answer (default 10)",
       Integer<int>([](ServerSettings& s) -> int& { return s.serve.timeoutSeconds; }, 1, 3600)},
      {"rate-ip", "R/B", false, "requests per second and burst by address (default 20/60; 0 = off)",
       Rate(&ServerOptions::ipRate, &ServerOptions::ipBurst)},
      {"rate-account", "R/B", false, "by signed-in account (default 10/40)",
       Rate(&ServerOptions::accountRate, &ServerOptions::accountBurst)},
      {"rate-auth", "R/B", false, "register and sign-in by address (default 0.5/10)",
       Rate(&ServerOptions::authRate, &ServerOptions::authBurst)},
      {"token-days", "N", false, "days a sign-in lasts (default 30)",
       Integer<int64_t>([](ServerSettings& s) -> int64_t& { return s.serve.tokenDays; }, 1, 3650)},
  };
  return kOptions;
}

const Option* Find(const std::string& name) {
  for (const Option& o : Options())
    if (name == o.name) return &o;
  return nullptr;
}

// Stops a config file that names itself, directly or through others. A file given by --config is
// read at depth 1, so a chain of four files is read and a config line in the fourth is refused.
constexpr int kMaxConfigDepth = 4;

std::string ReadConfig(const std::filesystem::path& file, bool admin, ServerSettings& settings,
                       int depth);

// `where` names the origin in messages: "--port" on the command line, "FILE:LINE: port" in a
// config file.
std::string ApplyOption(const Option& o, const std::string& value, const std::string& where,
                        bool admin, ServerSettings& settings, int depth) {
  if (!o.apply) {
    if (depth >= kMaxConfigDepth) return where + ": config files nest too deeply";
    if (value.empty()) return where + " needs a value";
    // The path is opened as written: a relative one starts from the working directory, not from
    // the folder of the file that names it.
    return ReadConfig(value, admin, settings, depth + 1);
  }
  // An admin run checks the serving options of a shared file, and uses none of them.
  ServerSettings scratch;
  // The scratch copy still runs the row's check, so a bad port in a shared file stops an admin run
  // as well.
  ServerSettings& target = admin && !o.storage ? scratch : settings;
  if (std::string why = o.apply(target, value); !why.empty()) {
    // Matches the exact text the rows return for an empty value; with other wording there, the
    // message would end in a pointless `, not ""`.
    if (why == "needs a value") return where + " needs a value";
    return where + " " + why + ", not \"" + value + "\"";
  }
  return {};
}

std::string ReadConfig(const std::filesystem::path& file, bool admin, ServerSettings& settings,
                       int depth) {
  std::ifstream in(file);
  if (!in) return "cannot read config file " + file.string() + ": " + std::strerror(errno);
  std::string line;
  int number = 0;
  auto trim = [](std::string s) {
    // "\r" is among the trimmed characters so that files with CRLF line ends read the same. A line
    // of blanks alone trims to an empty string and is skipped.
    const char* space = " \t\r";
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::string where = file.string() + ":" + std::to_string(number) + ": ";
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first "=" splits the line, so a value such as a database address may contain more
    // of them.
    const size_t eq = line.find('=');
    const std::string name = trim(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
    const Option* o = Find(name);
    if (!o) return where + "unknown setting \"" + name + "\"";
    // A switch can only be turned on: "trust-proxy" and "trust-proxy = true" pass, while
    // "trust-proxy = false" is an error rather than being ignored.
    if (!o->value && eq != std::string::npos && value != "true")
      return where + name + " is a switch: write it alone (or \"= true\")";
    if (o->value && eq == std::string::npos) return where + name + " needs \"= value\"";
    if (std::string e = ApplyOption(*o, value, where + name, admin, settings, depth); !e.empty())
      return e;
  }
  // The loop ends the same way at the end of the file and on a read error; only bad() tells them
  // apart, and without it a half-read file would pass for a whole one.
  if (in.bad()) return "cannot read config file " + file.string();
  return {};
}

}  // namespace

std::string ServerOptionsUsage() {
  std::string out;
  for (const Option& o : Options()) {
    std::string head = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
    // Help starts at column 22, or one space after a longer head: "  --port N" has 10 characters
    // and gets 12 spaces. Line breaks inside a help text are indented to the same column below.
    head.resize(std::max<size_t>(head.size() + 1, 22), ' ');
    std::string help = o.help;
    for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
      help.insert(nl + 1, std::string(22, ' '));
    out += head + help + "\n";
  }
  return out + "  --version           show the version\n  --help              show this text\n";
}

std::string ParseServerArgs(const std::vector<std::string>& args, bool admin,
                            ServerSettings& settings, std::vector<std::string>& rest) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      settings.help = true;
      continue;
    }
    if (a == "--version") {
      settings.version = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = a.rfind("--", 0) == 0 ? a.substr(2) : "";
    std::optional<std::string> inlineValue;
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    const Option* o = name.empty() ? nullptr : Find(name);
    // An admin run passes on whatever it does not take, one word at a time: for "--port 9" both
    // words land in `rest`, in their order. A server run refuses the first such word.
    if (!o || (admin && !o->storage)) {
      if (admin) {
        rest.push_back(a);
        continue;
      }
      return "unknown option " + a;
    }
    const std::string where = "--" + name;
    std::string value;
    if (!o->value) {
      if (inlineValue) return where + " is a switch and takes no value";
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, so "--host --port" makes "--port" the host.
      value = args[++i];
    } else {
      return where + " needs a value";
    }
    if (std::string e = ApplyOption(*o, value, where, admin, settings, 0); !e.empty()) return e;
  }
  // Checked after all the words, since the two may come in either order or from a config file. An
  // admin run keeps neither, so it has nothing to compare.
  if (!admin && settings.serve.tlsCert.empty() != settings.serve.tlsKey.empty())
    return "--tls-cert and --tls-key go together";
  return {};
}

// Does not compare the two TLS options; ParseServerArgs does that, over whatever the settings hold
// by then. Calling this first lets the command line override the file.
std::string ReadServerConfig(const std::filesystem::path& file, bool admin,
                             ServerSettings& settings) {
  return ReadConfig(file, admin, settings, 0);
}

std::string CheckServerFiles(const ServerSettings& settings) {
  for (const auto& [option, file] : {std::pair{"--tls-cert", &settings.serve.tlsCert},
                                     std::pair{"--tls-key", &settings.serve.tlsKey}}) {
    // Empty means the option was not given, which is no error.
    if (file->empty()) continue;
    std::ifstream in(*file);
    if (!in)
      return std::string("cannot read ") + option + " " + *file + ": " + std::strerror(errno);
  }
  return {};
}

}  // namespace mk::server
