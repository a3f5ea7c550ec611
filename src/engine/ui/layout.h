#pragma once
// UI layout files (assets/ui/<scene>.json): the widget tree of a scene as data, its loader with
// validation, and the Binder that a controller uses once at scene start to fetch its widgets.
//
// Format (every key but "name" optional; see docs/engine.md for all widget properties):
//   {
//     "objects":   [ <object>, ... ],     // the live tree, roots in order
//     "templates": [ <object>, ... ]      // copied at run time (Scene::Instantiate)
//   }
//   <object> = {
//     "name": "Label Gold", "active": true, "tag": "LandItem",
//     "position": [x, y] or [x, y, z], "scale": s or [sx, sy] or [sx, sy, sz], "rotation": deg,
//     "anchor": "center" | "left" | "right" | "top" | "bottom" | "top_left" | "top_right" |
//               "bottom_left" | "bottom_right",       // see widget.h; its children move with it
//     "label" | "sprite" | "picture" | "button" | "toggle" | "panel" | "grid" | "scroll" |
//     "fillbar" | "joystick" | "uiRoot" | "collider" | "body" | "audio" | "animator": {...},
//     "components": [ { "type": "<registered name>", ... } ],
//     "children": [ <object>, ... ]
//   }
// Errors (unknown keys, wrong types, duplicate names, references to missing widgets) throw
// LayoutError with a message naming the file and the widget.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace mk {

class LayoutError : public std::runtime_error {
 public:
  // widget may be empty (an error of the file as a whole).
  LayoutError(std::string file, std::string widget, const std::string& message);
  const std::string& file() const { return file_; }
  const std::string& widget() const { return widget_; }

 private:
  std::string file_, widget_;
};

// Components of the game that layouts may place by type name ("components": [...]). The
// factory adds the component to the object and reads its properties; an exception it throws
// becomes a LayoutError naming the widget.
struct LayoutOptions {
  using Factory = std::function<void(SceneObject&, const nlohmann::json& properties)>;
  std::map<std::string, Factory, std::less<>> components;
};

// JSON nesting a layout may have (objects and lists count alike: an object below another is
// two levels); a deeper file is refused rather than recursed into.
inline constexpr int kMaxLayoutNesting = 128;

// What a loaded layout made.
struct Layout {
  std::string file;  // as given, for messages
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> templates;
};

// Reads and builds a layout into the scene; nothing is added when it has an error.
Layout LoadLayout(Scene& scene, const std::filesystem::path& file,
                  const LayoutOptions& options = {});
// The same from text; fileLabel names the source in messages.
Layout LoadLayoutText(Scene& scene, std::string_view json, const std::string& fileLabel,
                      const LayoutOptions& options = {});

// Fetches widgets by exact object name, for a controller's start-up (never per frame).
// Missing objects or components are LayoutErrors naming the layout file and the widget.
//   Binder bind(scene, layout);
//   lblGold = &bind.Bind<Label>("Label Gold");
//   panelShop = &bind.Object("Panel Shop");
class Binder {
 public:
  Binder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}
  Binder(Scene& scene, const Layout& layout) : Binder(scene, layout.file) {}

  SceneObject& Object(std::string_view name) const;
  SceneObject& Template(std::string_view name) const;
  template <class T>
  T& Bind(std::string_view name) const {
    SceneObject& o = Object(name);
    if (T* c = o.GetComponent<T>()) return *c;
    throw LayoutError(file_, std::string(name), "has no " + ShortTypeName(typeid(T)));
  }
  template <class T>
  T* TryBind(std::string_view name) const {
    SceneObject* o = scene_.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  const std::string& file() const { return file_; }

 private:
  static std::string ShortTypeName(const std::type_info& t);
  Scene& scene_;
  std::string file_;
};

}  // namespace mk
