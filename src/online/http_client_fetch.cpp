// HttpClient in the browser: the browser's fetch, one request at a time in the order sent, with
// no thread. `done` runs on the main thread in a later turn of the browser's event loop.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "online/http_client.h"

namespace mk {
namespace {

// What one request in flight needs once the browser answers; the client may be gone by then.
struct InFlight {
  HttpClient* client;
  HttpClient::Done done;
  size_t maxAnswerBytes;
  std::vector<std::string> headerText;  // names and values the fetch's header list points into
  std::vector<const char*> headerList;
  std::string body;
};

// Every live client, with the request it has in flight (nullptr: none), so that a client going
// away abandons its request and a finished one starts the next only on a client still there.
std::unordered_map<const HttpClient*, InFlight*>& InFlightOf() {
  static std::unordered_map<const HttpClient*, InFlight*> map;
  return map;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
  InFlightOf()[this] = nullptr;
}

HttpClient::~HttpClient() {
  queue_.clear();
  // The answer to a request in flight finds no client and is dropped.
  if (InFlight* job = InFlightOf()[this]) job->client = nullptr;
  InFlightOf().erase(this);
}

void HttpClient::Send(HttpRequest request, Done done) {
  queue_.emplace_back(std::move(request), std::move(done));
  if (!InFlightOf()[this]) Run();
}

// Starts the next queued request.
void HttpClient::Run() {
  if (queue_.empty()) return;
  auto [request, done] = std::move(queue_.front());
  queue_.pop_front();

  auto* job = new InFlight{this, std::move(done), options_.maxAnswerBytes, {}, {}, {}};
  job->body = std::move(request.body);
  const bool hasBody = !job->body.empty() || request.method != "GET";
  for (const std::string& h : request.headers) {
    const size_t colon = h.find(':');
    if (colon == std::string::npos) continue;
    const size_t value = h.find_first_not_of(' ', colon + 1);
    job->headerText.push_back(h.substr(0, colon));
    job->headerText.push_back(value == std::string::npos ? "" : h.substr(value));
  }
  if (hasBody) job->headerText.insert(job->headerText.end(), {"Content-Type", "application/json"});
  job->headerText.insert(job->headerText.end(), {"Accept", "application/json"});
  for (const std::string& t : job->headerText) job->headerList.push_back(t.c_str());
  job->headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeoutMs);
  attr.requestHeaders = job->headerList.data();
  if (hasBody) {
    attr.requestData = job->body.data();
    attr.requestDataSize = job->body.size();
  }
  attr.userData = job;
  // An HTTP error status arrives through onerror too; only status 0 means no answer.
  attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
    std::unique_ptr<InFlight> finished(static_cast<InFlight*>(fetch->userData));
    HttpResponse response;
    response.status = fetch->status;
    if (response.status == 0) {
      response.error = "no answer from the server";
    } else if (static_cast<size_t>(fetch->numBytes) > finished->maxAnswerBytes) {
      response.status = 0;
      response.error = "the server's answer is too large";
    } else {
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    HttpClient* client = finished->client;
    if (!client) return;  // the client went away meanwhile
    InFlightOf()[client] = nullptr;
    finished->done(std::move(response));
    // done may have destroyed the client.
    if (auto it = InFlightOf().find(client); it != InFlightOf().end() && !it->second) client->Run();
  };
  InFlightOf()[this] = job;
  emscripten_fetch(&attr, request.url.c_str());
}

}  // namespace mk
