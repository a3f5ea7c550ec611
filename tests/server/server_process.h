#pragma once
// The real murkhold-server, started on a free loopback port for a test and stopped after it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mk::test {

class ServerProcess {
 public:
  // `args` after the storage options; the server's log goes to dataDir/server.log.
  ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> args = {},
                const std::string& db = "")
      : log_(dataDir / "server.log") {
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> argv = {MURKHOLD_SERVER_BIN, "--port", "0"};
    if (db.empty()) {
      argv.insert(argv.end(), {"--data-dir", dataDir.string()});
    } else {
      argv.insert(argv.end(), {"--db", db});
    }
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      const int logFd = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(logFd, 2);
      close(out[0]);
      std::vector<char*> c;
      for (auto& a : argv) c.push_back(a.data());
      c.push_back(nullptr);
      execv(c[0], c.data());
      _exit(127);
    }
    close(out[1]);
    // "murkhold-server listening on http://127.0.0.1:PORT"
    std::string line;
    char ch;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.find("listening") == std::string::npos || colon == std::string::npos)
      throw std::runtime_error("the server did not start: " + line + "\n" + Log());
    port_ = std::stoi(line.substr(colon + 1));
  }
  ~ServerProcess() { Stop(); }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // SIGTERM, then SIGKILL if it has not left within 10 s. `kill9`: no chance to finish.
  void Stop(bool kill9 = false) {
    if (pid_ <= 0) return;
    kill(pid_, kill9 ? SIGKILL : SIGTERM);
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = 0;
  int port_ = 0;
};

// Runs `murkhold-server admin ...` on the same storage; returns its exit status.
inline int RunAdmin(const std::filesystem::path& dataDir, const std::string& args) {
  const std::string cmd = std::string(MURKHOLD_SERVER_BIN) + " admin --data-dir '" +
                          dataDir.string() + "' " + args + " >/dev/null";
  return std::system(cmd.c_str());
}

}  // namespace mk::test
