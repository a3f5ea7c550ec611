#pragma once
// The World's hold on the online services: the one connected, or the offline one when none is.
// world.Get<QmOnline>().services() is what the lobby asks; a front end connects a real service
// once at start (Connect), tests and scripted runs a scripted one.
#include <cstddef>
#include <memory>
#include <vector>

#include "records/online_services.h"

namespace mk {

class QmOnline {
 public:
  QmOnline();

  // Replaces the connected service (nullptr: offline). Answers the previous one had already
  // queued are still delivered by the next DeliverAnswers.
  void Connect(std::shared_ptr<OnlineServices> services);
  void Disconnect() { Connect(nullptr); }

  OnlineServices& services() { return *services_; }
  // Whether a service that can answer is connected.
  bool IsConnected() const { return services_->IsConnected(); }

  // Runs the answers that have arrived (once a frame, on the main thread). Returns how many ran.
  size_t DeliverAnswers();

 private:
  std::shared_ptr<OnlineServices> services_;
  std::vector<std::shared_ptr<OnlineServices>> retired_;  // replaced, answers still queued
};

}  // namespace mk
