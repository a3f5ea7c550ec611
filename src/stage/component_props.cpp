/*
 * Gives typed access to a JSON object of properties while recording which keys were asked for. The
 * typed readers go through Find, which marks the key; they return the fallback when it is absent
 * and throw when its value has the wrong type. Done compares the object with the marks, so it has
 * to come after the last read.
 */
#include "stage/component_props.h"

#include <stdexcept>

namespace mk {

ComponentProps::ComponentProps(const nlohmann::json& properties) : j_(properties) {
  if (!j_.is_object()) throw std::invalid_argument("properties must be an object");
  // The key that chose the component counts as read from the start, so Done accepts it.
  used_.insert("type");
}

// The result points into the caller's JSON, which is held by reference and must outlive this
// object.
const nlohmann::json* ComponentProps::Find(std::string_view key) {
  auto it = j_.find(key);
  if (it == j_.end()) return nullptr;
  used_.insert(std::string(key));
  return &*it;
}

// Only a missing key gives the fallback; an explicit null is present and throws.
float ComponentProps::Number(std::string_view key, float fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number()) throw std::invalid_argument("\"" + std::string(key) + "\" must be a number");
  return v->get<float>();
}

bool ComponentProps::Bool(std::string_view key, bool fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_boolean())
    throw std::invalid_argument("\"" + std::string(key) + "\" must be true or false");
  return v->get<bool>();
}

std::string ComponentProps::String(std::string_view key, std::string_view fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return std::string(fallback);
  if (!v->is_string()) throw std::invalid_argument("\"" + std::string(key) + "\" must be a text");
  return v->get<std::string>();
}

// An empty list in the file is returned as empty and does not bring in the fallback. One item that
// is not a text refuses the whole list.
std::vector<std::string> ComponentProps::Strings(std::string_view key,
                                                 std::vector<std::string> fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  const auto bad = [&] {
    return std::invalid_argument("\"" + std::string(key) + "\" must be a list of texts");
  };
  if (!v->is_array()) throw bad();
  std::vector<std::string> out;
  for (const auto& item : *v) {
    if (!item.is_string()) throw bad();
    out.push_back(item.get<std::string>());
  }
  return out;
}

// For example, 2 gives {2, 2, 2} and [3, 4] gives {3, 4, 1}. A list of one number is refused.
Vec3 ComponentProps::Vector(std::string_view key, Vec3 fallback) {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number()) {
    const float s = v->get<float>();
    return {s, s, s};
  }
  if (!v->is_array() || v->size() < 2 || v->size() > 3) {
    throw std::invalid_argument("\"" + std::string(key) + "\" must be a number or 2 or 3 numbers");
  }
  for (const auto& item : *v) {
    if (!item.is_number()) {
      throw std::invalid_argument("\"" + std::string(key) +
                                  "\" must be a number or 2 or 3 numbers");
    }
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : 1.0f};
}

void ComponentProps::Done() const {
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    if (!used_.contains(it.key()))
      throw std::invalid_argument("unknown property \"" + it.key() + "\"");
  }
}

}  // namespace mk
