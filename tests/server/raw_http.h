/*
 * Sends one hand-built request through a blocking socket and splits the reply at its first blank
 * line. RawHttp connects, writes the whole request, collects bytes until the peer closes, and only
 * then parses; the Connection: close it sends makes that close the end of the answer. A failed
 * connect or send, a timeout or a malformed reply all leave status 0 with empty headers and body,
 * so callers check status first.
 */
#pragma once
// One HTTP/1.1 exchange over a fresh loopback connection, read whole: the status, the headers
// and the body, for the answers the game's client does not show (Retry-After, forged
// addresses).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace mk::test {

struct RawAnswer {
  int status = 0;  // 0: no answer in time
  std::string headers;
  std::string body;

  // The key begins with the line break before a header, so the name matches only at the start of a
  // line, in either case. A missing header and an empty one both give an empty string.
  std::string Header(const std::string& name) const {
    const std::string key = "\r\n" + name + ":";
    size_t at = 0;
    for (;;) {
      at = headers.find("\r\n", at);
      if (at == std::string::npos) return {};
      if (strncasecmp(headers.c_str() + at, key.c_str(), key.size()) == 0) break;
      at += 2;
    }
    size_t start = at + key.size();
    while (start < headers.size() && headers[start] == ' ') ++start;
    return headers.substr(start, headers.find("\r\n", start) - start);
  }
};

// A fresh connection to the loopback port, or -1.
inline int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline RawAnswer RawHttp(int port, const std::string& method, const std::string& path,
                         const std::string& body = "",
                         const std::vector<std::string>& extraHeaders = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  RawAnswer answer;
  const int fd = ConnectLoopback(port);
  if (fd < 0) return answer;
  std::string request =
      method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  for (const auto& h : extraHeaders) request += h + "\r\n";
  if (!body.empty() || method != "GET")
    request +=
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  request += "\r\n" + body;
  for (size_t sent = 0; sent < request.size();) {
    // send may take only part of the request, hence the loop; MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      close(fd);
      return answer;
    }
    sent += static_cast<size_t>(n);
  }
  std::string in;
  const auto until = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  for (;;) {
    // The timeout covers the whole reply, not each read: every round waits only for what is left
    // of it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      if (n == 0) answer.status = -1;  // closed: the exchange is whole
      break;
    }
    in.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  const size_t end = in.find("\r\n\r\n");
  // Without the -1 mark the loop ended by timeout or error, so even a readable partial reply is
  // dropped.
  if (answer.status != -1 || end == std::string::npos || in.compare(0, 9, "HTTP/1.1 ") != 0) {
    answer.status = 0;
    return answer;
  }
  answer.status = std::atoi(in.c_str() + 9);
  // Keeps the last header's line break, so Header finds an end for every value.
  answer.headers = in.substr(0, end + 2);
  answer.body = in.substr(end + 4);
  return answer;
}

}  // namespace mk::test
