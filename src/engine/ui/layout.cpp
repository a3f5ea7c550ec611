/*
 * Builds scene objects from JSON layout text and puts them into the scene only once the whole text
 * has passed its checks. LoadLayout reads the file and passes its text to LoadLayoutText, which
 * parses it through LayoutDom and lets one Builder make first the live objects, then the
 * templates. Builder reads blocks through Props and puts off references between widgets until
 * ResolveRefs, when the trees they point into exist. Problems found on the way are thrown as
 * LayoutError. Binder serves the time after loading, looking up objects by name.
 */
#include "engine/ui/layout.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/input/joystick.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/animator.h"
#include "engine/ui/widgets.h"

namespace mk {

using json = nlohmann::json;

// The base class is initialised before the members, so the message is put together from file and
// widget before they are moved from. With file "a.json" and widget "Gold" it starts with: a.json:
// widget "Gold": and an empty widget leaves that middle part out.
LayoutError::LayoutError(std::string file, std::string widget, const std::string& message)
    : std::runtime_error(file + ": " + (widget.empty() ? "" : "widget \"" + widget + "\": ") +
                         message),
      file_(std::move(file)),
      widget_(std::move(widget)) {}

namespace {

// Holds references only, so it must not outlive the label, scene and options given to
// LoadLayoutText.
struct Context {
  const std::string& file;
  Scene& scene;
  const LayoutOptions& options;

  // Being noreturn lets value-returning readers such as Props::Choice end in a failure without a
  // return statement.
  [[noreturn]] void Fail(const std::string& widget, const std::string& message) const {
    throw LayoutError(file, widget, message);
  }
};

// Words a JSON type for messages. The library keeps signed, unsigned and floating numbers as
// separate types, and the default branch gathers them under one wording.
const char* TypeWord(const json& j) {
  switch (j.type()) {
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "a list";
    case json::value_t::string:
      return "text";
    case json::value_t::boolean:
      return "true or false";
    case json::value_t::null:
      return "null";
    default:
      return "a number";
  }
}

// Reads the properties of one block ("label": {...}), noting which keys it used, so that
// whatever is left over is reported as unknown.
class Props {
 public:
  // Keeps references to the widget name and the JSON block, so both must outlive the Props; only
  // the block name is stored as a copy. Refusing anything but an object here lets the readers look
  // up keys without testing the type again.
  Props(const Context& ctx, const std::string& widget, const json& j, std::string block)
      : ctx_(ctx), widget_(widget), j_(j), block_(std::move(block)) {
    if (!j_.is_object()) Fail("\"" + block_ + "\" must be an object, not " + TypeWord(j_));
  }

  // Marks the key as used even when it is absent. The readers go through here first, which is what
  // makes CheckAllUsed work; a new reader that skips it would have its key reported as unknown.
  bool Has(const char* key) {
    used_.insert(key);
    return j_.contains(key);
  }
  float Number(const char* key, float def) {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_number()) Fail(Quote(key) + " must be a number, not " + TypeWord(v));
    return v.get<float>();
  }
  int Int(const char* key, int def) {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    // The test looks at how the number was written: 3 passes, while 3.0 is stored as a floating
    // number and is refused.
    if (!v.is_number_integer()) Fail(Quote(key) + " must be a whole number");
    return v.get<int>();
  }
  bool Bool(const char* key, bool def) {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_boolean()) Fail(Quote(key) + " must be true or false, not " + TypeWord(v));
    return v.get<bool>();
  }
  std::string String(const char* key, const std::string& def = "") {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_string()) Fail(Quote(key) + " must be text, not " + TypeWord(v));
    return v.get<std::string>();
  }
  Vec2 Pair(const char* key, Vec2 def) {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Fail(Quote(key) + " must be a list of two numbers");
    return {v[0].get<float>(), v[1].get<float>()};
  }
  Color Colour(const char* key, Color def) {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    std::optional<Color> c;
    // Text that is not a colour leaves c empty, just as a value that is not text does, so both end
    // in the same message.
    if (v.is_string()) c = Color::FromHex(v.get<std::string>());
    if (!c) Fail(Quote(key) + " must be a colour such as \"ff8400\" or \"ff840080\"");
    return *c;
  }
  template <class E>
  E Choice(const char* key, E def, std::initializer_list<std::pair<const char*, E>> choices) {
    // The default stands in for a missing key only; a key that is present must match one of the
    // names exactly, case included. The names passed over are collected on the way, so by the time
    // nothing has matched the message can list them, as in "left", "center", "right".
    if (!Has(key)) return def;
    const std::string s = String(key);
    std::string all;
    for (auto& [name, value] : choices) {
      if (s == name) return value;
      all += std::string(all.empty() ? "" : ", ") + "\"" + name + "\"";
    }
    Fail(Quote(key) + " must be one of " + all + ", not \"" + s + "\"");
  }
  // The keys no read asked for.
  void CheckAllUsed() {
    // Call this after the last read of the block, since a valid key that has not been read yet
    // would count as unknown.
    for (auto& [k, v] : j_.items())
      if (!used_.count(k)) Fail("unknown key \"" + k + "\" in \"" + block_ + "\"");
  }
  [[noreturn]] void Fail(const std::string& message) const { ctx_.Fail(widget_, message); }

 private:
  static std::string Quote(const char* k) { return std::string("\"") + k + "\""; }
  const Context& ctx_;
  const std::string& widget_;
  const json& j_;
  std::string block_;
  std::set<std::string, std::less<>> used_;
};

// The widget's current values serve as defaults, so a key left out keeps what the component was
// created with.
void ReadWidget(Props& p, Widget& w) {
  w.depth = p.Int("depth", w.depth);
  w.color = p.Colour("color", w.color);
  // Must follow the colour: the default is the alpha just read, and an explicit "alpha" overrides
  // the one in the hex text. In the other order the colour would overwrite it.
  w.color.a = p.Number("alpha", w.color.a);
  w.size = p.Pair("size", w.size);
}

// A reference from one widget to a descendant by name, filled once the tree exists.
struct PendingRef {
  // A plain pointer that does not own. It holds while the tree is being built because moving a
  // unique_ptr does not move the object behind it.
  SceneObject* owner;
  std::string widget;
  std::string key;
  std::string target;
  std::function<bool(SceneObject&)> bind;  // false: the target lacks what is needed
  // Ends the message when bind returns false, as in: which has no sprite.
  std::string needs;
};

// The keys an object may have. Builder::Build refuses others before it reads any block, so a block
// added to AddComponents must be listed here as well.
constexpr const char* kObjectKeys[] = {
    "name",       "active",  "tag",      "position", "scale",    "rotation", "anchor", "children",
    "components", "label",   "sprite",   "picture",  "button",   "toggle",   "panel",  "grid",
    "scroll",     "fillbar", "joystick", "uiRoot",   "collider", "body",     "audio",  "animator"};

class Builder {
 public:
  explicit Builder(const Context& ctx) : ctx_(ctx) {}

  // Makes one object with its components and then, by recursion, its children. The result stays
  // detached and is owned by the caller, so an exception at any depth frees what was built so far.
  // LayoutDom's nesting limit bounds the recursion.
  std::unique_ptr<SceneObject> Build(const json& j, const std::string& where) {
    if (!j.is_object()) ctx_.Fail("", where + " must be an object, not " + TypeWord(j));
    // Until the name is known, messages can only give the place, such as: child 2 of "Panel Shop".
    // From here on they use the name.
    if (!j.contains("name") || !j.at("name").is_string() || j.at("name").get<std::string>().empty())
      ctx_.Fail("", where + " has no \"name\"");
    const std::string name = j.at("name").get<std::string>();
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (const char* key : kObjectKeys) known = known || k == key;
      if (!known) ctx_.Fail(name, "unknown key \"" + k + "\"");
    }
    // The set spans the roots and their descendants until NewNameSpace empties it, so two live
    // objects may not share a name even in different branches.
    if (!names_.insert(name).second) ctx_.Fail(name, "duplicate name (names are unique)");

    auto o = ctx_.scene.NewDetached(name);
    // Used for its typed reads only. CheckAllUsed would fail here on keys such as "children" or
    // "label" that are read from j directly; the loop over kObjectKeys has already done that
    // check.
    Props p(ctx_, name, j, "object");
    o->SetActive(p.Bool("active", true));
    o->SetTag(p.String("tag"));
    o->SetLocalPosition(ReadVec3(j, "position", name, {0, 0, 0}, false));
    o->SetLocalScale(ReadVec3(j, "scale", name, {1, 1, 1}, true));
    o->SetLocalRotation(p.Number("rotation", 0));
    const Anchor anchor = p.Choice("anchor", Anchor::Center,
                                   {{"center", Anchor::Center},
                                    {"left", Anchor::Left},
                                    {"right", Anchor::Right},
                                    {"top", Anchor::Top},
                                    {"bottom", Anchor::Bottom},
                                    {"top_left", Anchor::TopLeft},
                                    {"top_right", Anchor::TopRight},
                                    {"bottom_left", Anchor::BottomLeft},
                                    {"bottom_right", Anchor::BottomRight}});
    // A centred object gets no UiAnchor, so writing "center" equals leaving the key out.
    if (anchor != Anchor::Center) o->AddComponent<UiAnchor>().anchor = anchor;

    AddComponents(*o, j, name);

    if (j.contains("children")) {
      const json& kids = j.at("children");
      if (!kids.is_array()) ctx_.Fail(name, "\"children\" must be a list");
      for (size_t i = 0; i < kids.size(); ++i) {
        // The child is complete, with its own children, before it is attached, and attaching in
        // list order keeps the order of the file. Positions in messages count from 1.
        auto child = Build(kids[i], "child " + std::to_string(i + 1) + " of \"" + name + "\"");
        ctx_.scene.Attach(std::move(child), o.get());
      }
    }
    return o;
  }

  // Call this after a list is built and while its trees are still alive, because the stored owners
  // and bind functions point into them.
  void ResolveRefs() {
    for (auto& r : refs_) {
      // The owner itself is tried first, so a widget may name itself as the target. Otherwise the
      // search starts from the owner, not from the scene, which lets templates repeat each other's
      // names.
      SceneObject* t = r.owner->name() == r.target ? r.owner : r.owner->Find(r.target);
      if (!t)
        ctx_.Fail(r.widget, "\"" + r.key + "\" names \"" + r.target + "\", which is not below it");
      if (!r.bind(*t))
        ctx_.Fail(r.widget,
                  "\"" + r.key + "\" names \"" + r.target + "\", which has no " + r.needs);
    }
    // Without this the second call, made for the templates, would bind the live references again.
    refs_.clear();
  }

  // Templates check their names apart from the live tree (copies repeat them).
  void NewNameSpace() { names_.clear(); }

 private:
  // Reads a vector whose third number may be left out and then comes from the default: position
  // [10, 20] gives {10, 20, 0} and scale [2, 3] gives {2, 3, 1}. A single number is taken only
  // where allowScalar is set, so scale 2 gives {2, 2, 1}.
  Vec3 ReadVec3(const json& j, const char* key, const std::string& name, Vec3 def,
                bool allowScalar) {
    if (!j.contains(key)) return def;
    const json& v = j.at(key);
    if (allowScalar && v.is_number()) {
      const float s = v.get<float>();
      return {s, s, 1};
    }
    const bool ok = v.is_array() && (v.size() == 2 || v.size() == 3) &&
                    std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
    if (!ok)
      ctx_.Fail(name, std::string("\"") + key + "\" must be a list of two or three numbers" +
                          (allowScalar ? " (or one number)" : ""));
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : def.z};
  }

  void Ref(SceneObject& owner, const std::string& widget, const char* key,
           const std::string& target, std::string needs, std::function<bool(SceneObject&)> bind) {
    // An empty target means no reference was asked for: nothing is queued and bind will not run.
    if (target.empty()) return;
    refs_.push_back({&owner, widget, key, target, std::move(bind), std::move(needs)});
  }

  // Blocks are tested in a fixed order, so components are added in this order whatever the order
  // in the file. The entries of "components" come last, when the built-in ones are already on the
  // object.
  void AddComponents(SceneObject& o, const json& j, const std::string& name) {
    auto block = [&](const char* key) -> const json* {
      return j.contains(key) ? &j.at(key) : nullptr;
    };
    if (const json* b = block("uiRoot")) {
      auto& c = o.AddComponent<UiRoot>();
      // The short form, a plain boolean, leaves the component's own sizes; the object form may
      // replace either one.
      if (!b->is_boolean()) {
        Props p(ctx_, name, *b, "uiRoot");
        c.manualHeight = p.Number("manualHeight", c.manualHeight);
        c.manualWidth = p.Number("manualWidth", c.manualWidth);
        p.CheckAllUsed();
        // Needs both sizes, so it follows the reads.
        c.SetVisibleSize({c.manualWidth, c.manualHeight});
      }
    }
    if (const json* b = block("panel")) {
      Props p(ctx_, name, *b, "panel");
      ReadWidget(p, o.AddComponent<Panel>());
      p.CheckAllUsed();
    }
    if (const json* b = block("sprite")) {
      Props p(ctx_, name, *b, "sprite");
      auto& s = o.AddComponent<Sprite>();
      ReadWidget(p, s);
      s.atlas = p.String("atlas");
      s.spriteName = p.String("sprite");
      s.SetFill(p.Number("fill", 1));
      s.fillDirection = p.Choice("fillDirection", FillDirection::Horizontal,
                                 {{"horizontal", FillDirection::Horizontal},
                                  {"vertical", FillDirection::Vertical},
                                  {"radial", FillDirection::Radial}});
      s.flipX = p.Bool("flipX", false);
      p.CheckAllUsed();
    }
    if (const json* b = block("picture")) {
      Props p(ctx_, name, *b, "picture");
      auto& s = o.AddComponent<Picture>();
      ReadWidget(p, s);
      s.textureName = p.String("texture");
      p.CheckAllUsed();
    }
    if (const json* b = block("label")) {
      Props p(ctx_, name, *b, "label");
      auto& l = o.AddComponent<Label>();
      ReadWidget(p, l);
      l.text = p.String("text");
      l.fontSize = p.Int("fontSize", l.fontSize);
      l.alignment = p.Choice(
          "align", TextAlign::Left,
          {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
      l.verticalAlignment = p.Choice("valign", TextVAlign::Center,
                                     {{"top", TextVAlign::Top},
                                      {"center", TextVAlign::Center},
                                      {"bottom", TextVAlign::Bottom}});
      l.wrapWidth = p.Number("wrapWidth", 0);
      l.maxLines = p.Int("maxLines", 0);
      l.useMarkup = p.Bool("markup", true);
      p.CheckAllUsed();
    }
    if (const json* b = block("fillbar")) {
      Props p(ctx_, name, *b, "fillbar");
      auto& f = o.AddComponent<FillBar>();
      ReadWidget(p, f);
      // The value is held back in a local because the foreground sprite is not known yet; children
      // are built after the components of their parent.
      const float value = p.Number("value", 1);
      const std::string fg = p.String("foreground");
      p.CheckAllUsed();
      // Runs from ResolveRefs, after this function has returned. It therefore captures the
      // component by reference, which lives on with its object, and the value by copy. The value
      // is set after the foreground, and a target without a Sprite returns false, which fails the
      // load.
      Ref(o, name, "foreground", fg, "sprite", [&f, value](SceneObject& t) {
        f.foreground = t.GetComponent<Sprite>();
        f.SetValue(value);
        return f.foreground != nullptr;
      });
      // Ref drops an empty name without calling bind, so a bar with no foreground gets its value
      // here.
      if (fg.empty()) f.SetValue(value);
    }
    if (const json* b = block("button")) {
      Props p(ctx_, name, *b, "button");
      auto& btn = o.AddComponent<Button>();
      ReadWidget(p, btn);
      btn.isEnabled = p.Bool("enabled", true);
      p.CheckAllUsed();
    }
    if (const json* b = block("toggle")) {
      Props p(ctx_, name, *b, "toggle");
      auto& t = o.AddComponent<Toggle>();
      ReadWidget(p, t);
      t.value = p.Bool("value", false);
      t.group = p.Int("group", 0);
      const std::string mark = p.String("checkmark");
      p.CheckAllUsed();
      // Any object will do as a checkmark, so bind cannot fail; only a name that is not found
      // stops the load. The content of a scroll view works the same way.
      Ref(o, name, "checkmark", mark, "object", [&t](SceneObject& target) {
        t.checkmark = &target;
        return true;
      });
    }
    if (const json* b = block("scroll")) {
      Props p(ctx_, name, *b, "scroll");
      auto& s = o.AddComponent<ScrollView>();
      ReadWidget(p, s);
      s.axis = p.Choice("axis", ScrollAxis::Vertical,
                        {{"vertical", ScrollAxis::Vertical},
                         {"horizontal", ScrollAxis::Horizontal},
                         {"both", ScrollAxis::Both}});
      s.contentSize = p.Pair("contentSize", {});
      const std::string content = p.String("content");
      p.CheckAllUsed();
      Ref(o, name, "content", content, "object", [&s](SceneObject& target) {
        s.content = &target;
        return true;
      });
    }
    if (const json* b = block("joystick")) {
      Props p(ctx_, name, *b, "joystick");
      auto& js = o.AddComponent<Joystick>();
      ReadWidget(p, js);
      js.radius = p.Number("radius", js.radius);
      p.CheckAllUsed();
    }
    // This block and the built-in ones after it do not go through ReadWidget, so "depth" or
    // "color" in them is refused as unknown.
    if (const json* b = block("grid")) {
      Props p(ctx_, name, *b, "grid");
      auto& g = o.AddComponent<Grid>();
      g.cellWidth = p.Number("cellWidth", g.cellWidth);
      g.cellHeight = p.Number("cellHeight", g.cellHeight);
      g.columns = p.Int("columns", 0);
      g.hideInactive = p.Bool("hideInactive", true);
      p.CheckAllUsed();
    }
    if (const json* b = block("collider")) {
      Props p(ctx_, name, *b, "collider");
      auto& c = o.AddComponent<Collider2D>();
      c.shape = p.Choice("shape", ColliderShape::Box,
                         {{"box", ColliderShape::Box}, {"circle", ColliderShape::Circle}});
      c.size = p.Pair("size", c.size);
      c.radius = p.Number("radius", c.radius);
      c.offset = p.Pair("offset", {});
      c.isTrigger = p.Bool("trigger", false);
      p.CheckAllUsed();
    }
    if (const json* b = block("body")) {
      Props p(ctx_, name, *b, "body");
      auto& body = o.AddComponent<Body2D>();
      body.type = p.Choice("type", BodyType::Dynamic,
                           {{"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}});
      body.gravityScale = p.Number("gravityScale", 1);
      body.velocity = p.Pair("velocity", {});
      p.CheckAllUsed();
    }
    if (const json* b = block("audio")) {
      Props p(ctx_, name, *b, "audio");
      auto& a = o.AddComponent<AudioSource>();
      a.clip = p.String("clip");
      a.loop = p.Bool("loop", false);
      a.volume = p.Number("volume", 1);
      a.playOnAwake = p.Bool("playOnAwake", false);
      p.CheckAllUsed();
    }
    if (const json* b = block("animator")) {
      Props p(ctx_, name, *b, "animator");
      o.AddComponent<Animator>().controller = p.String("controller");
      p.CheckAllUsed();
    }
    if (const json* b = block("components")) {
      if (!b->is_array()) ctx_.Fail(name, "\"components\" must be a list");
      for (const json& c : *b) {
        if (!c.is_object() || !c.contains("type") || !c.at("type").is_string())
          ctx_.Fail(name, "each of \"components\" needs a \"type\"");
        const std::string type = c.at("type").get<std::string>();
        // Game components are found by the exact name they were registered under in the options.
        auto it = ctx_.options.components.find(type);
        if (it == ctx_.options.components.end())
          ctx_.Fail(name, "unknown component \"" + type + "\"");
        try {
          // The factory gets the whole entry, "type" included. No check for unused keys follows,
          // so keys it does not read go unreported unless it checks them itself.
          it->second(o, c);
        } catch (const LayoutError&) {
          // LayoutError is also a std::exception, so it has to be caught first; the handler below
          // would wrap it again and repeat the file and widget in the message.
          throw;
        } catch (const std::exception& e) {
          // JSON type errors raised while a factory reads its properties arrive here too and gain
          // the widget's name.
          ctx_.Fail(name, "component \"" + type + "\": " + e.what());
        }
      }
    }
  }

  const Context& ctx_;
  std::set<std::string, std::less<>> names_;
  std::vector<PendingRef> refs_;
};

// The library's document builder with a nesting limit (the builder of objects recurses) and
// errors kept with their place, number overflows included.
class LayoutDom : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The false turns off exceptions in the base class, so a failed parse is reported by the return
  // value of sax_parse.
  explicit LayoutDom(json& doc) : json_sax_dom_parser(doc, false) {}

  // The library's parser is a template over the handler's type, so these methods are chosen by
  // hiding the base ones, not by virtual calls; the handler must be passed as a LayoutDom.
  // Returning false stops the parse before the base class adds another level.
  bool start_object(std::size_t n) { return Deeper() && json_sax_dom_parser::start_object(n); }
  bool start_array(std::size_t n) { return Deeper() && json_sax_dom_parser::start_array(n); }
  bool end_object() {
    --depth_;
    return json_sax_dom_parser::end_object();
  }
  bool end_array() {
    --depth_;
    return json_sax_dom_parser::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    // The library reports how many bytes were read up to the end of the token. With at 10 and a
    // token of 3 bytes the start is byte 8. The comparison keeps the unsigned subtraction from
    // wrapping when the token text is longer than at.
    position = at >= token.size() ? at - token.size() + 1 : at;  // where the token starts
    // 406 is the library's id for a number too large to store; that case gets a shorter message
    // with the number itself.
    problem =
        e.id == 406 ? "number out of range: " + token : std::string("invalid JSON: ") + e.what();
    return false;
  }

  std::size_t position = 0;
  std::string problem;

 private:
  bool Deeper() {
    // Counts the level before comparing, so level 128 is still accepted and level 129 is refused.
    if (++depth_ <= kMaxLayoutNesting) return true;
    problem = "nested deeper than " + std::to_string(kMaxLayoutNesting) + " levels";
    return false;
  }
  int depth_ = 0;
};

// Line and column (from 1) of byte number `at` (counted from 1).
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t at) {
  size_t line = 1, column = 1;
  for (size_t k = 0; k + 1 < at && k < text.size(); ++k) {
    if (text[k] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

Layout LoadLayoutText(Scene& scene, std::string_view text, const std::string& fileLabel,
                      const LayoutOptions& options) {
  const Context ctx{fileLabel, scene, options};
  json doc;
  LayoutDom dom(doc);
  if (!json::sax_parse(text.begin(), text.end(), &dom)) {
    const auto [line, column] = LineAndColumn(text, dom.position);
    ctx.Fail("", "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                     dom.problem);
  }
  if (!doc.is_object()) ctx.Fail("", "a layout must be an object with \"objects\"");
  for (auto& [k, v] : doc.items())
    if (k != "objects" && k != "templates") ctx.Fail("", "unknown key \"" + k + "\" at the top");

  Builder builder(ctx);
  // These own the trees until the very end, so an exception thrown before then destroys them and
  // leaves the scene's contents as they were.
  std::vector<std::unique_ptr<SceneObject>> live, templates;
  auto list = [&](const char* key, std::vector<std::unique_ptr<SceneObject>>& out,
                  bool separateNames) {
    if (!doc.contains(key)) return;
    const json& items = doc.at(key);
    if (!items.is_array()) ctx.Fail("", std::string("\"") + key + "\" must be a list");
    for (size_t i = 0; i < items.size(); ++i) {
      // Clears the names before each template, so they must be unique within one template only;
      // the live roots share a single set.
      if (separateNames) builder.NewNameSpace();
      out.push_back(
          builder.Build(items[i], "object " + std::to_string(i + 1) + " of \"" + key + "\""));
    }
  };
  // The live list goes first because it does not clear the names itself: after the templates it
  // would still find those of the last one and report false duplicates.
  list("objects", live, false);
  builder.ResolveRefs();
  std::set<std::string> templateNames;
  list("templates", templates, true);
  builder.ResolveRefs();
  // With the names cleared for each template, two templates of the same name would pass Build, so
  // their top names are compared here.
  for (auto& t : templates)
    if (!templateNames.insert(t->name()).second) ctx.Fail(t->name(), "duplicate template name");

  // Only now does anything enter the scene: a file with an error adds nothing.
  Layout out;
  out.file = fileLabel;
  // The scene takes ownership; the Layout keeps plain pointers that are good only as long as the
  // scene keeps the objects.
  for (auto& t : templates) out.templates.push_back(&scene.AddTemplate(std::move(t)));
  for (auto& r : live) out.roots.push_back(&scene.Attach(std::move(r)));
  return out;
}

Layout LoadLayout(Scene& scene, const std::filesystem::path& file, const LayoutOptions& options) {
  // Binary mode leaves line ends as they are, so the parser's byte positions match the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LayoutError(file.string(), "", "cannot open the file");
  std::stringstream ss;
  // An empty file gives empty text, which the parser then refuses as invalid JSON.
  ss << in.rdbuf();
  return LoadLayoutText(scene, ss.str(), file.string(), options);
}

SceneObject& Binder::Object(std::string_view name) const {
  // Throws instead of returning null, so Bind can use the result without a test; TryBind asks the
  // scene directly for that reason.
  if (SceneObject* o = scene_.Find(name)) return *o;
  throw LayoutError(file_, std::string(name), "no such object in scene \"" + scene_.name() + "\"");
}

SceneObject& Binder::Template(std::string_view name) const {
  if (SceneObject* o = scene_.FindTemplate(name)) return *o;
  throw LayoutError(file_, std::string(name),
                    "no such template in scene \"" + scene_.name() + "\"");
}

std::string Binder::ShortTypeName(const std::type_info& t) {
  int status = 0;
  // The returned buffer comes from malloc and must go back through free, which also accepts the
  // null of a failed call. In that case the raw type name is used.
  char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : t.name();
  std::free(demangled);
  // Removes the namespace at the front only, so mk::Label becomes Label.
  if (out.rfind("mk::", 0) == 0) out.erase(0, 4);
  return out;
}

}  // namespace mk
