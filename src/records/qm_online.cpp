/*
 * Keeps one service current at all times and holds replaced ones only until their queued answers
 * are delivered.
 */
#include "records/qm_online.h"

#include <algorithm>
#include <utility>

namespace mk {

QmOnline::QmOnline() : services_(std::make_shared<OfflineOnlineServices>()) {}

void QmOnline::Connect(std::shared_ptr<OnlineServices> services) {
  if (!services) services = std::make_shared<OfflineOnlineServices>();
  // Otherwise reconnecting the current service could also list it as retired.
  if (services == services_) return;
  if (services_->PendingAnswers() > 0) retired_.push_back(std::move(services_));
  services_ = std::move(services);
}

size_t QmOnline::DeliverAnswers() {
  size_t ran = 0;
  // Replaced services first: they were asked earlier.
  auto retired = std::move(retired_);
  // Leaves an empty list for services that answers retire during the loop.
  retired_.clear();
  for (auto& old : retired) ran += old->DeliverAnswers();
  std::shared_ptr<OnlineServices> current = services_;  // an answer may connect another
  ran += current->DeliverAnswers();
  return ran;
}

}  // namespace mk
