/*
 * Stores named triggers and typed parameters for whatever plays the animation. SetTrigger marks a
 * name and also logs it; consuming or resetting removes only the mark, so the history stays
 * complete. Parameters that were never set read as false or zero.
 */
#include "engine/scene/animator.h"

namespace mk {

void Animator::SetTrigger(std::string_view name) {
  // Setting a trigger twice before it is consumed allows one consumption but adds two history
  // entries.
  triggers_[std::string(name)] = 1;
  history_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) return false;
  triggers_.erase(it);
  return true;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int32_t Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace mk
