#pragma once
// HTTP requests on one worker thread with libcurl. Send never blocks: the request is queued
// and `done` runs later on the worker; callers hand results to the main thread themselves.
// Requests run one after another, in the order they were sent.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mk {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::string body;  // sent as application/json when not empty (or when the method is not GET)
  std::vector<std::string> headers;
};

struct HttpResponse {
  long status = 0;  // 0: no answer (no network, refused, timed out)
  std::string body;
  std::string error;  // curl's words when status is 0
};

struct HttpClientOptions {
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 8000;
  std::string caFile;  // extra trusted certificates (a private server); empty: the system's
  size_t maxAnswerBytes = 1 << 20;
};

class HttpClient {
 public:
  using Done = std::function<void(HttpResponse)>;
  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();  // waits for the request in flight (bounded by its time-out), drops the rest
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void Send(HttpRequest request, Done done);

 private:
  void Run();
  HttpResponse Perform(void* curl, const HttpRequest& request);

  HttpClientOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<HttpRequest, Done>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace mk
