#pragma once
// Reads the properties of a component placed by a layout file ({"type": "Popup", "duration": 0.3}).
// Each read marks its key as used; Done() refuses keys nobody read, so a misspelt property is an
// error rather than a silent default.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"

namespace mk {

class ComponentProps {
 public:
  explicit ComponentProps(const nlohmann::json& properties);

  float Number(std::string_view key, float fallback);
  bool Bool(std::string_view key, bool fallback);
  std::string String(std::string_view key, std::string_view fallback = "");
  // A list of texts; `fallback` when absent.
  std::vector<std::string> Strings(std::string_view key, std::vector<std::string> fallback = {});
  // A number (all three axes) or a list of two or three numbers (z defaults to 1).
  Vec3 Vector(std::string_view key, Vec3 fallback);
  // Throws std::invalid_argument naming the first key that was not read.
  void Done() const;

 private:
  const nlohmann::json* Find(std::string_view key);

  const nlohmann::json& j_;
  std::set<std::string, std::less<>> used_;
};

// Lets layouts place a T by `type`; `read(T&, ComponentProps&)` takes its properties, and a key
// it did not read refuses the layout.
template <class T, class Read>
void AddLayoutComponent(LayoutOptions& options, const char* type, Read read) {
  options.components[type] = [read](SceneObject& o, const nlohmann::json& j) {
    ComponentProps p(j);
    read(o.AddComponent<T>(), p);
    p.Done();
  };
}

// The same for a T that takes no properties.
template <class T>
void AddLayoutComponent(LayoutOptions& options, const char* type) {
  options.components[type] = [](SceneObject& o, const nlohmann::json& j) {
    ComponentProps(j).Done();
    o.AddComponent<T>();
  };
}

}  // namespace mk
