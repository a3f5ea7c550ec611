/*
 * Runs an asynchronous HTTP/1.1 server, plain or over TLS, whose route handlers are ordinary
 * blocking calls made on the io_context's own threads. An accepted socket passes Admit and becomes
 * a Connection, which goes from WaitForRequest through header and body to Dispatch and Answer,
 * then round again until an error, a refusal or a closing answer ends it. The shared_ptr held by a
 * pending operation keeps a connection alive; the server's tables hold weak pointers, and the
 * destructor removes the entry. Each socket has its own strand, while the tables are shared under
 * one mutex. Routes and logger are read without a lock, so set them before Serve, which returns at
 * once unless Bind succeeded.
 */
#include "server/http_server.h"

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>
#include <unordered_map>

namespace mk::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Sizes are compared first because this form of std::equal would read past a shorter b. The casts
// matter too: tolower on a negative char is undefined.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The -1 lets Decode tell a broken escape from a digit of value 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes undone (a broken one is kept as it is); in a query, '+' is a space.
std::string Decode(std::string_view s, bool query) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside the string: "%2F" gives 2 * 16 + 15 = 47, a slash, while a
    // trailing "%2" falls through and is copied unchanged.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += query && s[i] == '+' ? ' ' : s[i];
  }
  return out;
}

// Splits before decoding, so an escaped '&' or '=' stays inside its name or value. "a=1&&b&c=x=y"
// gives a="1", b="" and c="x=y"; repeated names are all kept, in order.
HttpFields ParseQuery(std::string_view query) {
  HttpFields params;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    params.emplace_back(Decode(pair.substr(0, eq), true),
                        eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1), true));
  }
  return params;
}

// Ok means one complete stream with nothing after it. Bad covers corrupt data, a stream cut short
// and trailing bytes.
enum class Inflated { Ok, TooLarge, Bad };

// gzip or zlib data, never more than `most` bytes out, so a small bomb stays small.
Inflated Inflate(std::string_view in, size_t most, std::string& out) {
  z_stream z{};
  // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself. Raw
  // deflate data without a header therefore ends as Bad.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return Inflated::Bad;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char chunk[16 * 1024];
  int rc = Z_OK;
  Inflated result = Inflated::Bad;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const size_t got = sizeof chunk - z.avail_out;
    // Tested before the append, so out never grows past the limit; exactly `most` bytes still
    // pass. Whatever out held on entry counts too, so callers pass it empty.
    if (out.size() + got > most) {
      result = Inflated::TooLarge;
      break;
    }
    out.append(chunk, got);
    if (rc == Z_STREAM_END) {
      result = z.avail_in == 0 ? Inflated::Ok : Inflated::Bad;
      break;
    }
    // A full chunk may mean that zlib holds more output, so the loop goes round once more even
    // with no input left. If nothing comes, inflate reports an error and the result stays Bad.
    if (z.avail_in == 0 && got < sizeof chunk) break;  // cut short
  }
  inflateEnd(&z);
  return result;
}

// Nothing is escaped here: code and message must hold no quotes, backslashes or control
// characters.
std::string ErrorJson(std::string_view code, std::string_view message) {
  return "{\"error\":\"" + std::string(code) + "\",\"message\":\"" + std::string(message) + "\"}";
}

// Header values come from our handlers; a line break would start a header of its own.
std::string HeaderSafe(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// When pattern is set it decides the match and literal stays empty; otherwise the path must equal
// literal exactly.
struct RouteEntry {
  std::string method;
  std::string literal;
  std::optional<std::regex> pattern;
  HttpServer::Handler handler;
};

// What the server needs of a connection whichever stream it runs on, so that one table can hold
// both plain and TLS ones.
class ConnectionBase : public std::enable_shared_from_this<ConnectionBase> {
 public:
  // A connection in its TLS handshake is also Idle, but with idleSinceNs still 0: Stop closes it,
  // Admit does not pick it. Answering also covers refusals and connections already closed.
  enum class State { Idle, Reading, Answering };
  virtual ~ConnectionBase() = default;
  virtual void Start() = 0;
  // On the connection's own executor: closes it unless an answer is under way, or, with
  // `onlyIdle`, unless it is waiting for a next request.
  virtual void CloseFromOutside(bool onlyIdle) = 0;

  std::atomic<State> state{State::Idle};
  // Steady-clock ticks since waiting began, or 0 when the connection may not be evicted. Atomic
  // because Admit reads it from outside the connection's strand.
  std::atomic<int64_t> idleSinceNs{0};
  // The key under which perAddress counted this connection. It is set before Start and must not
  // change, since Forget uses it to take the count back.
  std::string address;
};

}  // namespace

// The first field of that name wins. A missing header and an empty one both give "".
std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (SameText(k, name)) return v;
  return {};
}

// Tells "?x" from no x at all, which Param cannot: it returns "" for both.
bool HttpRequest::HasParam(std::string_view name) const {
  return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
}

// Names are compared with their case, unlike header names, and the first of several equal ones
// wins.
std::string HttpRequest::Param(std::string_view name) const {
  for (const auto& [k, v] : params)
    if (k == name) return v;
  return {};
}

void HttpResponse::SetContent(std::string content, std::string_view type) {
  body = std::move(content);
  SetHeader("Content-Type", std::string(type));
}

// Replaces a field of the same name in any case, so this cannot send a field twice with different
// values.
void HttpResponse::SetHeader(std::string name, std::string value) {
  for (auto& [k, v] : headers)
    if (SameText(k, name)) {
      v = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::Redirect(std::string location) {
  status = 302;
  SetHeader("Location", std::move(location));
}

struct HttpServer::Impl {
  // The acceptor lives on a strand: Stop() closes it from another thread.
  explicit Impl(HttpLimits l)
      : limits(l), ioc(std::max(1, l.threads)), acceptor(asio::make_strand(ioc)) {}

  HttpLimits limits;
  asio::io_context ioc;
  std::optional<asio::ssl::context> tls;
  // The constructor only records the failure here; it surfaces when Bind returns 0.
  bool tlsUnusable = false;  // the certificate or key could not be read
  tcp::acceptor acceptor;
  // Touched only on the acceptor's strand, by OnAccept and by the work Stop posts there.
  std::optional<asio::steady_timer> acceptPause;
  std::vector<RouteEntry> routes;
  Logger logger;
  std::atomic<bool> stopping{false};

  std::mutex mutex;  // the two tables below
  // The raw key lets a destructor remove its own entry at a time when the weak pointer has already
  // expired.
  std::unordered_map<ConnectionBase*, std::weak_ptr<ConnectionBase>> open;
  std::unordered_map<std::string, size_t> perAddress;

  std::mutex stopMutex;
  std::condition_variable served;
  // Guarded by stopMutex. Set by Serve when its threads are done, or by the destructor, to release
  // the backstop thread.
  bool finished = false;
  std::thread backstop;

  void Accept();
  void OnAccept(const boost::system::error_code& ec, tcp::socket socket);
  // Room for one more from `address`: an idle connection may give way. Empty when admitted.
  std::string_view Admit(const std::string& address);
  // Runs from the connection's destructor and takes the mutex, so dropping a last reference while
  // holding that mutex would deadlock.
  void Forget(ConnectionBase* c) {
    std::lock_guard lock(mutex);
    open.erase(c);
    auto it = perAddress.find(c->address);
    if (it != perAddress.end() && --it->second == 0) perAddress.erase(it);
  }

  // The first route in registration order that fits both path and method wins. If only the path
  // fits, the methods found go into a 405: with GET and POST registered, a DELETE is told "GET,
  // POST, HEAD".
  void Dispatch(HttpRequest& req, HttpResponse& res) const {
    // HEAD runs the GET handler, and Answer later leaves out the body. A route registered under
    // "HEAD" itself would never match.
    const bool head = req.method == "HEAD";
    const std::string_view method = head ? std::string_view("GET") : std::string_view(req.method);
    std::vector<std::string> allowed;
    for (const RouteEntry& r : routes) {
      std::smatch m;
      // regex_match must cover the whole path, not a part of it. The path is already decoded at
      // this point.
      if (r.pattern ? !std::regex_match(req.path, m, *r.pattern) : req.path != r.literal) continue;
      if (r.method != method) {
        if (std::find(allowed.begin(), allowed.end(), r.method) == allowed.end())
          allowed.push_back(r.method);
        continue;
      }
      // Index 0 is the whole path for both kinds of route; a pattern's groups follow from 1, with
      // "" for a group that took no part.
      req.matches.clear();
      if (r.pattern) {
        for (const auto& group : m) req.matches.push_back(group.str());
      } else {
        req.matches.push_back(req.path);
      }
      try {
        r.handler(req, res);
      } catch (...) {  // an escaping exception would end a thread of the server
        // Starts from a fresh response so that nothing the handler had half filled in goes out.
        res = HttpResponse{};
        res.status = 500;
        res.SetContent(ErrorJson("internal", "internal error"), "application/json; charset=utf-8");
      }
      return;
    }
    if (allowed.empty()) {
      res.status = 404;
      res.SetContent(ErrorJson("not_found", "no such path"), "application/json; charset=utf-8");
      return;
    }
    if (std::find(allowed.begin(), allowed.end(), "GET") != allowed.end())
      allowed.push_back("HEAD");
    std::string allow;
    for (const auto& m : allowed) allow += (allow.empty() ? "" : ", ") + m;
    res.status = 405;
    res.SetHeader("Allow", allow);
    res.SetContent(ErrorJson("method_not_allowed", "allowed: " + allow),
                   "application/json; charset=utf-8");
  }
};

namespace {

// One client's connection, with one read or write under way at a time. Its callbacks run on the
// stream's executor, a strand, so the members need no lock.
template <class Stream>
class Connection : public ConnectionBase {
 public:
  Connection(HttpServer::Impl& server, Stream stream)
      : server_(server), stream_(std::move(stream)), buffer_(kBufferLimit) {}
  ~Connection() override { server_.Forget(this); }

  void Start() override {
    if constexpr (kTls) {
      // The handshake has a deadline of its own, or a client that connects and stays silent would
      // hold its place.
      Lowest().expires_after(server_.limits.requestTimeout);
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = Self()](const boost::system::error_code& ec) {
                                if (ec) return self->Close();
                                self->WaitForRequest();
                              });
    } else {
      WaitForRequest();
    }
  }

  void CloseFromOutside(bool onlyIdle) override {
    // The state is checked on the connection's strand, between its own callbacks. If a request
    // began after Admit chose this connection, the state is Reading and it survives, leaving the
    // server briefly one over its cap.
    asio::post(stream_.get_executor(), [self = Self(), onlyIdle] {
      const State s = self->state.load();
      if (s == State::Idle || (!onlyIdle && s == State::Reading)) self->Close();
    });
  }

 private:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;
  static constexpr size_t kBufferLimit = 64 * 1024;
  static constexpr size_t kFirstRead = 4096;

  // Every callback captures this pointer. Once no operation is pending, the last copy goes and the
  // destructor runs.
  std::shared_ptr<Connection> Self() {
    return std::static_pointer_cast<Connection>(shared_from_this());
  }
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

  void SetState(State s) {
    state = s;
    idleSinceNs = s == State::Idle ? Clock::now().time_since_epoch().count() : 0;
  }

  // A kept-alive connection waits for its next request without a thread and without the
  // request's deadline; its first byte starts that deadline.
  void WaitForRequest() {
    if (server_.stopping) return Close();
    SetState(State::Idle);
    // Bytes left from the last read may already hold the next, pipelined request. Reading first
    // could wait for data that never comes.
    if (buffer_.size() > 0) return BeginRequest();
    Lowest().expires_after(server_.limits.keepAlive);
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = Self()](const boost::system::error_code& ec, size_t n) {
                              if (ec) return self->Close();
                              self->buffer_.commit(n);
                              self->BeginRequest();
                            });
  }

  void BeginRequest() {
    SetState(State::Reading);
    request_ = HttpRequest{};
    request_.start = Clock::now();
    request_.remoteAddr = address;
    // Set once for header and body together and not renewed between them, so a trickle of bytes
    // cannot stretch it.
    Lowest().expires_after(server_.limits.requestTimeout);
    parser_.emplace();
    parser_->header_limit(static_cast<uint32_t>(server_.limits.maxHeaderBytes));
    // Counts bytes as sent, still compressed; OnBody applies the same limit again to the inflated
    // size.
    parser_->body_limit(server_.limits.maxBody);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = Self()](const boost::system::error_code& ec, size_t) { self->OnHeader(ec); });
  }

  // Splits at '?' before decoding, so an escaped one stays in the path: "/a%3Fb?x=1+2" gives path
  // "/a?b" and x="1 2". It appends, so it may run once per request only.
  void TakeHeader() {
    const auto& msg = parser_->get();
    request_.method = std::string(msg.method_string());
    const std::string_view target(msg.target().data(), msg.target().size());
    const size_t q = target.find('?');
    request_.path = Decode(target.substr(0, q), false);
    if (q != std::string_view::npos) request_.params = ParseQuery(target.substr(q + 1));
    for (const auto& f : msg)
      request_.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
  }

  void OnHeader(const boost::system::error_code& ec) {
    if (ec == http::error::header_limit)
      return Refuse(431, "headers_too_large", "the request's headers are too large");
    // A Content-Length over the limit already fails here, and the header is taken so that the log
    // shows method and path. A chunked body announces no length and is caught in OnBody.
    if (ec == http::error::body_limit) {
      TakeHeader();
      return Refuse(413, "body_too_large", "the request's body is too large");
    }
    if (ec) return Failed(ec);
    TakeHeader();
    // maxHeaderBytes bounds the size of the header; this bounds the number of fields.
    if (request_.headers.size() > server_.limits.maxHeaderFields)
      return Refuse(431, "headers_too_large", "the request has too many headers");
    if (const std::string te = request_.Header("Transfer-Encoding");
        !te.empty() && !SameText(Trim(te), "chunked"))
      return Refuse(501, "unsupported_transfer_encoding", "only chunked transfers are read");
    // Trim returns a view into Header's temporary string, so it is copied into ce within the same
    // expression.
    if (const std::string ce(Trim(request_.Header("Content-Encoding")));
        !ce.empty() && !SameText(ce, "identity") && !SameText(ce, "gzip") &&
        !SameText(ce, "deflate"))
      return Refuse(415, "unsupported_encoding", "bodies are plain, gzip or deflate");
    // With no body to come, there is nothing to read and no 100 Continue to send.
    if (parser_->is_done()) return OnBody({});
    if (SameText(Trim(request_.Header("Expect")), "100-continue")) {
      // Static, because the bytes must outlive the asynchronous write. This is not the answer: the
      // state stays Reading and the request's deadline runs on.
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                        [self = Self()](const boost::system::error_code& wec, size_t) {
                          if (wec) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = Self()](const boost::system::error_code& ec, size_t) { self->OnBody(ec); });
  }

  void OnBody(const boost::system::error_code& ec) {
    if (ec == http::error::body_limit)
      return Refuse(413, "body_too_large", "the request's body is too large");
    if (ec) return Failed(ec);
    // Read before release() moves the message out and the parser is destroyed.
    const bool keepAlive = parser_->keep_alive();
    std::string body = parser_->release().body();
    parser_.reset();
    if (const std::string ce(Trim(request_.Header("Content-Encoding")));
        SameText(ce, "gzip") || SameText(ce, "deflate")) {
      switch (Inflate(body, server_.limits.maxBody, request_.body)) {
        case Inflated::Ok:
          break;
        case Inflated::TooLarge:
          return Refuse(413, "body_too_large", "the request's body is too large");
        case Inflated::Bad:
          return Refuse(400, "bad_encoding", "the body does not inflate");
      }
    } else {
      request_.body = std::move(body);
    }
    // Set before the handler runs, so that neither Stop nor an eviction closes the connection
    // under it. The handler blocks this thread, so the thread count is also the limit on handlers
    // running at once.
    SetState(State::Answering);
    HttpResponse response;
    server_.Dispatch(request_, response);
    Answer(std::move(response), keepAlive && !server_.stopping);
  }

  // A request that never became whole: timed out, cut, or not HTTP.
  void Failed(const boost::system::error_code& ec) {
    if (ec == beast::error::timeout && parser_ && parser_->got_some())
      Log(408);  // an answer cannot go out: the stream closed on the deadline
    // In these cases the client has gone or the stream is already closed, so there is nobody to
    // answer. Other errors are treated as malformed input.
    if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
        ec == http::error::partial_message || ec == asio::error::eof ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
      return Close();
    Refuse(400, "bad_request", "the request is not valid HTTP");
  }

  // For requests that end without an answer. Answer does its own logging, so a request must not go
  // through both.
  void Log(int status) {
    if (!server_.logger) return;
    HttpResponse response;
    response.status = status;
    if (request_.method.empty()) request_.method = "-";
    server_.logger(request_, response);
  }

  // Always closes afterwards: part of the request may be unread, and its bytes would be taken for
  // the next request.
  void Refuse(int status, std::string_view code, std::string_view message) {
    SetState(State::Answering);
    parser_.reset();
    HttpResponse response;
    response.status = status;
    response.SetContent(ErrorJson(code, message), "application/json; charset=utf-8");
    Answer(std::move(response), false);
  }

  void Answer(HttpResponse response, bool keepAlive) {
    // Logged before the write, so an entry does not show that the client received the answer.
    if (server_.logger) {
      if (request_.method.empty()) request_.method = "-";
      server_.logger(request_, response);
    }
    const int status = response.status;
    const auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)));
    out_ = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason.data(), reason.size()) +
           "\r\n";
    for (const auto& [k, v] : response.headers)
      out_ += HeaderSafe(k) + ": " + HeaderSafe(v) + "\r\n";
    // HTTP allows no body with these statuses, so length and body are both left out. HEAD differs:
    // it keeps the Content-Length of the body that GET would have sent.
    const bool noBody = status == 204 || status == 304 || status < 200;
    if (!noBody) out_ += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!keepAlive) out_ += "Connection: close\r\n";
    out_ += "\r\n";
    if (!noBody && request_.method != "HEAD") out_ += response.body;
    // A fresh deadline, since the handler may have used up the request's.
    Lowest().expires_after(server_.limits.requestTimeout);
    // The write reads from out_ until it completes, which is why out_ is a member and is cleared
    // only in the callback.
    asio::async_write(stream_, asio::buffer(out_),
                      [self = Self(), keepAlive](const boost::system::error_code& ec, size_t) {
                        self->out_.clear();
                        if (ec) return self->Close();
                        if (!keepAlive) return self->Finish();
                        self->WaitForRequest();
                      });
  }

  // The last answer is out. What the client still sends is read and dropped for a moment, so
  // that closing does not reset the connection before it has read the answer.
  void Finish() {
    if constexpr (kTls) {
      Lowest().expires_after(std::chrono::seconds(1));
      stream_.async_shutdown([self = Self()](const boost::system::error_code&) { self->Close(); });
    } else {
      boost::system::error_code ignored;
      Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
      Lowest().expires_after(std::chrono::seconds(1));
      Drain(256 * 1024);
    }
  }

  // Ends on an error, on the one-second deadline set in Finish, which is not renewed here, or once
  // `left` bytes have been dropped: 256 KiB is 64 full reads of 4096.
  void Drain(size_t left) {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = Self(), left](const boost::system::error_code& ec, size_t n) {
                              if (ec || n >= left) return self->Close();
                              self->Drain(left - n);
                            });
  }

  // May run twice: closing aborts a pending read, whose callback then ends up here again.
  void Close() {
    SetState(State::Answering);  // never again offered for closing
    Lowest().close();
  }

  HttpServer::Impl& server_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  HttpRequest request_;
  std::string out_;
};

}  // namespace

std::string_view HttpServer::Impl::Admit(const std::string& address) {
  std::weak_ptr<ConnectionBase> evict;
  {
    // No connection may be released under the lock: its destructor takes it.
    std::lock_guard lock(mutex);
    // Checked before the total, so an address at its own cap cannot push out somebody else's idle
    // connection. At a cap of 64, the 65th gets the 429.
    if (limits.maxConnectionsPerAddress && perAddress[address] >= limits.maxConnectionsPerAddress)
      return "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 5\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n";
    if (open.size() < limits.maxConnections) return {};
    // The connection idle longest gives way; with none idle, the newcomer is turned away.
    ConnectionBase* oldest = nullptr;
    for (auto& [raw, weak] : open) {
      const int64_t idle = raw->idleSinceNs.load();
      // Zero means not idle; otherwise the smallest start time has waited longest.
      if (idle != 0 && (!oldest || idle < oldest->idleSinceNs.load())) oldest = raw;
    }
    if (!oldest)
      return "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n";
    // The chosen connection closes later, on its own strand, and until then another Admit could
    // pick it again.
    oldest->idleSinceNs = 0;  // not chosen twice
    evict = open[oldest];
  }
  if (auto c = evict.lock()) c->CloseFromOutside(true);
  return {};
}

void HttpServer::Impl::Accept() {
  // Each socket gets a strand of its own, so its callbacks never overlap although several threads
  // run the io_context. The next accept starts only after OnAccept, so admissions run one at a
  // time.
  acceptor.async_accept(asio::make_strand(ioc),
                        [this](const boost::system::error_code& ec, tcp::socket socket) {
                          OnAccept(ec, std::move(socket));
                        });
}

void HttpServer::Impl::OnAccept(const boost::system::error_code& ec, tcp::socket socket) {
  if (stopping || ec == asio::error::operation_aborted) return;
  if (ec) {
    // Out of descriptors, most likely: try again shortly rather than spin.
    acceptPause.emplace(acceptor.get_executor(), std::chrono::milliseconds(100));
    acceptPause->async_wait([this](const boost::system::error_code& wec) {
      if (!wec && !stopping) Accept();
    });
    return;
  }
  boost::system::error_code addrEc;
  const auto peer = socket.remote_endpoint(addrEc);
  // A client that has already left has no remote endpoint; its socket is dropped and accepting
  // goes on.
  if (!addrEc) {
    // An IPv4 client on an IPv6 socket appears as a mapped address. It is turned back into plain
    // IPv4, so both forms share one count.
    std::string address =
        peer.address().is_v6() && peer.address().to_v6().is_v4_mapped()
            ? asio::ip::make_address_v4(asio::ip::v4_mapped, peer.address().to_v6()).to_string()
            : peer.address().to_string();
    socket.set_option(tcp::no_delay(true), addrEc);
    // Under TLS the socket is closed without the text, since the client expects a handshake and
    // not plain bytes.
    if (const std::string_view refusal = Admit(address); !refusal.empty()) {
      // A fresh socket takes these few bytes at once; no thread waits on it.
      if (!tls) {
        socket.non_blocking(true, addrEc);
        socket.write_some(asio::buffer(refusal.data(), refusal.size()), addrEc);
      }
      socket.close(addrEc);
    } else {
      std::shared_ptr<ConnectionBase> c;
      if (tls) {
        c = std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
            *this, beast::ssl_stream<beast::tcp_stream>(std::move(socket), *tls));
      } else {
        c = std::make_shared<Connection<beast::tcp_stream>>(*this,
                                                            beast::tcp_stream(std::move(socket)));
      }
      c->address = address;
      {
        // Registered before Start. If Stop copied the table just before this, WaitForRequest still
        // sees `stopping` and closes.
        std::lock_guard lock(mutex);
        open.emplace(c.get(), c);
        ++perAddress[address];
      }
      c->Start();
    }
  }
  Accept();
}

HttpServer::HttpServer(HttpLimits limits, std::string tlsCert, std::string tlsKey)
    : impl_(std::make_unique<Impl>(limits)) {
  if (tlsCert.empty()) return;
  impl_->tls.emplace(asio::ssl::context::tls_server);
  // Rules out everything below TLS 1.2.
  impl_->tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                          asio::ssl::context::no_tlsv1_1);
  boost::system::error_code ec;
  impl_->tls->use_certificate_chain_file(tlsCert, ec);
  // Skipped after a failed certificate, so that ec keeps the first error.
  if (!ec) impl_->tls->use_private_key_file(tlsKey, asio::ssl::context::pem, ec);
  if (ec) impl_->tlsUnusable = true;
}

HttpServer::~HttpServer() {
  // Only Stop starts this thread. It must be joined, as destroying a joinable std::thread
  // terminates the process; setting finished first ends its wait early, even if Serve never ran.
  if (impl_->backstop.joinable()) {
    {
      std::lock_guard lock(impl_->stopMutex);
      impl_->finished = true;
    }
    impl_->served.notify_all();
    impl_->backstop.join();
  }
}

void HttpServer::Route(std::string method, std::string pattern, Handler handler) {
  RouteEntry r{std::move(method), {}, std::nullopt, std::move(handler)};
  // One of these characters makes the pattern a regex. '.' is not among them, so "/app.js" stays a
  // literal path.
  if (pattern.find_first_of("()[]*+?\\") != std::string::npos) {
    r.pattern.emplace(pattern);
  } else {
    r.literal = std::move(pattern);
  }
  impl_->routes.push_back(std::move(r));
}

void HttpServer::SetLogger(Logger logger) { impl_->logger = std::move(logger); }

// Returns the port actually bound, or 0 on failure; passing port 0 lets the system choose one. The
// host must be a numeric address, as names are not resolved.
int HttpServer::Bind(const std::string& host, int port) {
  if (impl_->tlsUnusable) return 0;
  // Each connection is a descriptor: the soft limit (often 1024) is raised toward the cap.
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0) {
    // With maxConnections at 4096 this asks for 4352, or the hard limit if that is lower. A failed
    // setrlimit is ignored, and the old limit stays.
    const rlim_t want = std::min<rlim_t>(files.rlim_max, impl_->limits.maxConnections + 256);
    if (files.rlim_cur < want) {
      files.rlim_cur = want;
      setrlimit(RLIMIT_NOFILE, &files);
    }
  }
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) return 0;
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  auto& a = impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  // Lets a restarted server bind while connections of the previous run still linger in TIME_WAIT.
  if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(1024, ec);
  if (ec) {
    // Leaves the acceptor closed, which Serve takes as its sign to return.
    a.close(ec);
    return 0;
  }
  return a.local_endpoint().port();
}

void HttpServer::Serve() {
  Impl& s = *impl_;
  if (!s.acceptor.is_open()) return;
  // Posted before run(), which would return at once if it found no work.
  asio::post(s.acceptor.get_executor(), [&s] { s.Accept(); });
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread serves too: 16 threads means 15 started here. They
  // return once the acceptor is closed and no connection has an operation pending.
  for (int i = 1; i < s.limits.threads; ++i) threads.emplace_back([&s] { s.ioc.run(); });
  s.ioc.run();
  for (auto& t : threads) t.join();
  std::lock_guard lock(s.stopMutex);
  s.finished = true;
  s.served.notify_all();
}

void HttpServer::Stop() {
  Impl& s = *impl_;
  // Only the first call goes on; a second would assign over the running backstop thread, which
  // terminates the process.
  if (s.stopping.exchange(true)) return;
  // Posted to the acceptor's strand, where OnAccept uses the same acceptor and timer.
  asio::post(s.acceptor.get_executor(), [&s] {
    boost::system::error_code ignored;
    s.acceptor.close(ignored);
    if (s.acceptPause) s.acceptPause->cancel();
  });
  // Copied out so that the lock is free below: `c` may turn out to be the last reference, and the
  // destructor takes the mutex.
  std::vector<std::weak_ptr<ConnectionBase>> open;
  {
    std::lock_guard lock(s.mutex);
    for (auto& [raw, weak] : s.open) open.push_back(weak);
  }
  for (auto& weak : open)
    if (auto c = weak.lock()) c->CloseFromOutside(false);
  // Answers in flight finish; a connection that would not lets the server stop all the same.
  s.backstop = std::thread([&s] {
    std::unique_lock lock(s.stopMutex);
    // Waits longer than an answer's write deadline: 12 seconds for a requestTimeout of 10. Past
    // that, ioc.stop() makes run() return with operations still pending, though a handler already
    // running is not interrupted.
    if (!s.served.wait_for(lock, s.limits.requestTimeout + std::chrono::seconds(2),
                           [&s] { return s.finished; }))
      s.ioc.stop();
  });
}

}  // namespace mk::server
