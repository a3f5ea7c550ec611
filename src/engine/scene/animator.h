#pragma once
// Animation state of an object as the game drives it: a controller name, named triggers
// ("DoFX", "DoReset") and typed parameters (a walking flag, a facing direction). The renderer
// or a sprite animation reads them; tests read what was set.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace mk {

class Animator : public Cloneable<Animator> {
 public:
  std::string controller;  // e.g. "Anim/Character/Knight1AnimController"

  // A trigger stays set until something consumes it (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // True once per SetTrigger: for whoever plays the animation.
  bool ConsumeTrigger(std::string_view name);

  void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int32_t v) { ints_[std::string(name)] = v; }
  int32_t GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  float GetFloat(std::string_view name) const;

  // Every trigger set, in order (a copy starts with none).
  const std::vector<std::string>& triggerHistory() const { return history_; }

  Animator() = default;
  Animator(const Animator& o)
      : Cloneable<Animator>(o),
        controller(o.controller),
        bools_(o.bools_),
        ints_(o.ints_),
        floats_(o.floats_) {}

 private:
  std::map<std::string, int, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int32_t, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::vector<std::string> history_;
};

}  // namespace mk
