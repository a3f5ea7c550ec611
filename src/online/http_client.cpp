/*
 * Carries out queued HTTP requests on a worker thread that reuses one curl handle. Send and the
 * destructor change the shared queue and stop flag under the mutex, then wake Run, which takes a
 * job, lets go of the lock, has Perform do the transfer and hands the response to the job's
 * callback. A failed transfer arrives there as status 0 with an error text.
 */
#include "online/http_client.h"

#include <curl/curl.h>

namespace mk {
namespace {

struct Sink {
  std::string* body;
  size_t limit;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // A return shorter than n makes curl fail the transfer, and Perform then discards the partial
  // body. An answer of exactly the limit still passes.
  if (sink->body->size() + n > sink->limit) return 0;  // aborts the transfer
  sink->body->append(data, n);
  return n;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
  // Initialised once however many clients exist, and before the worker starts, because that thread
  // creates a curl handle.
  static CurlGlobal global;
  worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Dropped requests never get their callback.
    queue_.clear();
  }
  wake_.notify_all();
  // The lock must be free by now, since the worker needs it to see the flag. A callback must not
  // destroy the client: the worker would be joining itself.
  worker_.join();
}

void HttpClient::Send(HttpRequest request, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(request), std::move(done));
  }
  wake_.notify_one();
}

void HttpClient::Run() {
  CURL* curl = curl_easy_init();
  for (;;) {
    std::pair<HttpRequest, Done> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    HttpResponse response = curl ? Perform(curl, job.first) : HttpResponse{0, {}, "no curl"};
    if (job.second) job.second(std::move(response));
  }
  if (curl) curl_easy_cleanup(curl);
}

HttpResponse HttpClient::Perform(void* handle, const HttpRequest& request) {
  CURL* curl = static_cast<CURL*>(handle);
  // Clears the previous request's options but keeps open connections for reuse.
  curl_easy_reset(curl);
  HttpResponse response;
  Sink sink{&response.body, options_.maxAnswerBytes};
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  const bool hasBody = request.method != "GET" && request.method != "DELETE";
  if (hasBody) headers = curl_slist_append(headers, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Accept: application/json");

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (hasBody) {
    // curl does not copy the body, so the request must outlive the transfer.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // Keeps curl from using signals for time-outs, which is unsuitable off the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Only the server's own scheme; no redirects to elsewhere carrying the token.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caFile.c_str());

  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    // Statuses such as 404 land here too, with their body.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    response.status = 0;
    response.body.clear();
    // curl may leave the buffer empty, hence the general text for the code.
    response.error = error[0] ? error : curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  return response;
}

}  // namespace mk
