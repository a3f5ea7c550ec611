/*
 * Turns named commands into frames of a real game, and reads or changes its records by text path.
 * The acting methods find an object by name, feed input or a delayed action, run frames and end in
 * Settle, which compares the frame count with the one noted by the sceneLoaded handler to see
 * whether a new scene still needs its first frame. Record paths are split into record and field,
 * then followed by VisitField and Reach, which call each other until a plain value is met and
 * handed to a reading or writing function. A command that cannot run throws HarnessError.
 */
#include "app/harness/harness.h"

#include <array>
#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/game.h"
#include "engine/input/joystick.h"
#include "engine/input/text_entry.h"
#include "engine/numeric.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/screenshot.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "records/games_service.h"
#include "records/online_services.h"
#include "records/qm_online.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"
#include "stage/scene_names.h"

namespace mk {
namespace {

// A different finger from the one Touch uses, so a Press does not lift a finger that earlier Touch
// calls left down.
constexpr int kPressFinger = 1;
constexpr int kTouchFinger = 0;

using PrefMember = std::variant<int32_t QmPlayerPrefs::*, bool QmPlayerPrefs::*>;
// The one list behind FindPref and DumpRecords. The array size has to match the number of entries:
// with too few, the rest would be empty names with null member pointers, which DumpRecords would
// follow.
const std::array<std::pair<std::string_view, PrefMember>, 14> kPrefFields = {{
    {"CURRENT_SLOT", &QmPlayerPrefs::CURRENT_SLOT},
    {"CURRENT_CHAR_STAT_TYPE", &QmPlayerPrefs::CURRENT_CHAR_STAT_TYPE},
    {"CURRENT_CHAR_IDX", &QmPlayerPrefs::CURRENT_CHAR_IDX},
    {"CURRENT_STAGE_IDX", &QmPlayerPrefs::CURRENT_STAGE_IDX},
    {"PREV_STAGE_IDX", &QmPlayerPrefs::PREV_STAGE_IDX},
    {"CURRENT_ZONE_LEVEL", &QmPlayerPrefs::CURRENT_ZONE_LEVEL},
    {"IS_BGM_ON", &QmPlayerPrefs::IS_BGM_ON},
    {"IS_SFX_ON", &QmPlayerPrefs::IS_SFX_ON},
    {"IS_TO_SHOW_PROLOGUE", &QmPlayerPrefs::IS_TO_SHOW_PROLOGUE},
    {"IS_TO_SHOW_EPILOGUE", &QmPlayerPrefs::IS_TO_SHOW_EPILOGUE},
    {"IS_JOYSTICK", &QmPlayerPrefs::IS_JOYSTICK},
    {"CLOUD_SAVE", &QmPlayerPrefs::CLOUD_SAVE},
    {"K0PN", &QmPlayerPrefs::K0PN},
    {"PAL", &QmPlayerPrefs::PAL},
}};

// Texts come out raw, without JSON quotes; other types are written as JSON. A number 7 gives 7 and
// a list gives its bracketed form.
template <class T>
std::string TextOf(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else {
    std::string out;
    record_json::Write(out, v);
    return out;
  }
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// True for a type whose VisitFields accepts a function of a name and a field of any type; Reach
// uses it to tell nested entries from plain values.
template <class T>
concept HasFields = requires(T& t) {
  t.VisitFields([](const char*, auto&) {});
};

// Declared ahead because Reach needs it before its definition; being noreturn, it lets callers go
// on without handling a bad path themselves.
[[noreturn]] void UnknownField(std::string_view path);

template <class R, class F>
bool VisitField(R& record, std::string_view name, F&& fn, std::string_view path);

// Follows the rest of a field path from `field`: "[i]" takes a list element, ".NAME" a field of a
// gear entry, ".count" the length of a list (read only: fn is given a copy).
template <class T, class F>
void Reach(T& field, std::string_view rest, F& fn, std::string_view path) {
  if (rest.empty()) {
    fn(field);
    return;
  }
  if constexpr (IsVector<T>::value) {
    if (rest == ".count") {
      // fn gets a local number, so a write to it would be lost without notice; SetRecordField
      // refuses such paths before they get here.
      int32_t count = static_cast<int32_t>(field.size());
      fn(count);
      return;
    }
    if (rest.front() == '[') {
      const size_t close = rest.find(']');
      size_t i = 0;
      // For "[12].UpgLv" close is 3 and two characters are taken, "12". Without a closing bracket
      // the digits stay empty and the path is refused below.
      const std::string_view digits =
          rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
      bool ok = close != std::string_view::npos && !digits.empty();
      for (char c : digits) {
        // The limit is tested before the next digit is added: 10000000 passes, since 1000000 is
        // not above it, while 100000000 is refused. Later digits may wrap the unsigned i, but ok
        // stays false.
        if (c < '0' || c > '9' || i > 1'000'000) ok = false;
        i = i * 10 + static_cast<size_t>(c - '0');
      }
      if (!ok) UnknownField(path);
      if (i >= field.size()) {
        throw HarnessError(std::string(path) + " is past the end of a list of " +
                           std::to_string(field.size()));
      }
      // A vector of bool hands out proxies, not bool references, so the element is copied, visited
      // and stored back. Without the last step a write would not reach the list.
      if constexpr (std::is_same_v<T, std::vector<bool>>) {
        bool element = field[i];
        Reach(element, rest.substr(close + 1), fn, path);
        field[i] = element;
      } else {
        // Goes on with what follows the bracket: for "[0].UpgLv" the element is visited with
        // ".UpgLv", for "[0]" with nothing, which calls fn.
        Reach(field[i], rest.substr(close + 1), fn, path);
      }
      return;
    }
  } else if constexpr (HasFields<T>) {
    if (rest.front() == '.') {
      if (!VisitField(field, rest.substr(1), fn, path)) UnknownField(path);
      return;
    }
  }
  // Reached when text is left over that this type cannot follow, such as an index on a plain
  // number.
  UnknownField(path);
}

// Calls fn on the field the path `name` reaches in the record ("LV", "SKILL_LV[3]",
// "lstEquipInvenR[0].UpgLv", "lstEquipInvenR.count"); false when the record has no field of
// that name.
template <class R, class F>
bool VisitField(R& record, std::string_view name, F&& fn, std::string_view path) {
  // Cuts at the first dot or bracket: "SKILL_LV[3]" gives "SKILL_LV" and "[3]". A name with
  // neither is all head, and the empty rest makes Reach call fn at once.
  const std::string_view head = name.substr(0, name.find_first_of(".["));
  const std::string_view rest = name.substr(head.size());
  bool found = false;
  record.VisitFields([&](const char* n, auto& field) {
    // VisitFields cannot be stopped early, so found both keeps fn to the first match and becomes
    // the result.
    if (!found && head == n) {
      found = true;
      Reach(field, rest, fn, path);
    }
  });
  return found;
}

// A JSON value from script text; a bare word that is not JSON is a text.
record_json::Value ParseValue(std::string_view text) {
  // JSON is tried first, so true becomes a boolean and 12 a number, while a word like sword fails
  // to parse and becomes a text.
  if (auto v = record_json::Parse(text)) return *v;
  record_json::Value s;
  s.kind = record_json::Value::Kind::String;
  s.text = std::string(text);
  return s;
}

// Reads `text` into a field of any record type.
template <class T>
bool Assign(T& field, std::string_view text) {
  if constexpr (std::is_same_v<T, std::string>) {
    const record_json::Value v = ParseValue(text);
    // A text field takes any input: "12" in quotes loses its quotes, and a bare 12, which parses
    // as a number, is kept as typed instead of being refused.
    field = v.kind == record_json::Value::Kind::String ? v.text : std::string(text);
    return true;
  } else {
    // The result of Read tells SetRecordField whether the value suits the field's type.
    return record_json::Read(ParseValue(text), field);
  }
}

struct RecordPath {
  std::string_view record, field;
};

// Splits at the first dot only, so "QmkSlot.lstEquipInvenR[0].UpgLv" gives "QmkSlot" and
// "lstEquipInvenR[0].UpgLv". Both views point into path and must not outlive it. An empty half is
// an error.
RecordPath SplitPath(std::string_view path) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size()) {
    throw HarnessError("a record field is written RECORD.FIELD (QmkSlot.LV), not \"" +
                       std::string(path) + "\"");
  }
  return {path.substr(0, dot), path.substr(dot + 1)};
}

void UnknownField(std::string_view path) {
  throw HarnessError("no record field \"" + std::string(path) + "\"");
}

// The pointer leads into the constant table, so it stays valid; null means no such preference, and
// the callers turn that into an error.
const PrefMember* FindPref(std::string_view field) {
  for (const auto& [name, member] : kPrefFields)
    if (name == field) return &member;
  return nullptr;
}

}  // namespace

// Built in order of need: the engine takes the world, the game takes both. The sceneLoaded handler
// is added before Start, so the very first load is noted too.
Harness::Harness(HarnessOptions options) {
  WorldOptions w;
  w.dataDir = options.dataDir;
  w.deviceId = options.deviceId;
  w.seed = options.seed;
  w.inMemoryPreferences = options.inMemoryPreferences;
  w.lockDataFolder = options.lockDataFolder;
  world_ = std::make_unique<World>(w);
  EngineOptions e;
  // Frames and physics steps run at the same rate, so game time and physics advance together.
  e.frameRate = kFrameRate;
  e.fixedStepRate = kFrameRate;
  e.asyncLoadFrames = options.asyncLoadFrames;
  engine_ = std::make_unique<Engine>(*world_, e);
  game_ = std::make_unique<Game>(*world_, *engine_, GameConfig{options.assetsDir});
  sceneLoadedToken_ =
      engine_->sceneLoaded.Add([this](Scene&) { loadedAtFrame_ = engine_->time().frameCount(); });
  if (options.start) Start();
}

void Harness::Start() {
  game_->Start();
  Settle();
}

// An unchanged count means no frame has run since the load: noted at 41 and still 41, one frame
// runs; at 42 the scene has already had its frame. This runs at most one frame, so a load made by
// that frame is not followed by another.
void Harness::Settle() {
  if (engine_->scene() && engine_->time().frameCount() == loadedAtFrame_) {
    engine_->RunFrame(engine_->frameSeconds());
  }
}

Harness::~Harness() {
  // The handler captures this, so it goes first. The game follows before the engine, because its
  // destructor still removes its own handler from the engine. The world, declared first, is
  // destroyed last.
  engine_->sceneLoaded.Remove(sceneLoadedToken_);
  game_.reset();
  engine_.reset();  // the scene's objects go before the records they use
}

Scene& Harness::scene() {
  if (!engine_->scene()) throw HarnessError("no scene is loaded");
  return *engine_->scene();
}

SceneObject& Harness::Object(std::string_view name) {
  SceneObject* o = scene().Find(name);
  // "GRID/i": the widget in cell i of a grid, counted as the grid lays out its cells;
  // "GRID/i/NAME": the object NAME inside that cell.
  const size_t slash = name.find('/');
  // Tried only after the plain lookup failed, so an object whose own name contains a slash is
  // found under that name.
  if (!o && slash != std::string_view::npos && slash + 1 < name.size()) {
    const std::string_view gridName = name.substr(0, slash);
    std::string_view digits = name.substr(slash + 1);
    std::string_view inside;
    if (const size_t second = digits.find('/'); second != std::string_view::npos) {
      inside = digits.substr(second + 1);
      digits = digits.substr(0, second);
    }
    size_t cell = 0;
    // At most six digits, so cell cannot overflow. When this is false the grid is not looked up,
    // and the call ends in the unknown widget error below.
    bool number = !digits.empty() && digits.size() <= 6;
    for (char c : digits) {
      if (c < '0' || c > '9') number = false;
      cell = cell * 10 + static_cast<size_t>(c - '0');
    }
    SceneObject* gridObject = number ? scene().Find(gridName) : nullptr;
    if (Grid* grid = gridObject ? gridObject->GetComponent<Grid>() : nullptr) {
      size_t seen = 0;
      for (size_t i = 0; i < gridObject->childCount(); ++i) {
        SceneObject& child = gridObject->child(i);
        // Children about to be destroyed, and inactive ones when the grid hides them, take up no
        // cell. With children A (hidden), B and C, "GRID/1" is C, not B.
        if (child.pendingDestroy() || (grid->hideInactive && !child.activeSelf())) continue;
        if (seen++ != cell) continue;
        if (inside.empty()) return child;
        if (SceneObject* part = child.Find(inside)) return *part;
        throw HarnessError("cell " + std::string(digits) + " of the grid \"" +
                           std::string(gridName) + "\" has no \"" + std::string(inside) + "\"");
      }
      throw HarnessError("the grid \"" + std::string(gridName) + "\" has " + std::to_string(seen) +
                         " cells, none at " + std::string(digits));
    }
  }
  if (!o) {
    throw HarnessError("no widget named \"" + std::string(name) + "\" in \"" + scene().name() +
                       "\"");
  }
  return *o;
}

// Queues the action with no delay, so the next frame carries it out instead of the caller. The
// object is held by ref because it may be gone by then, in which case nothing happens. The action
// is a plain function pointer, so it cannot capture anything.
void Harness::RunInFrame(SceneObject& target, void (*action)(SceneObject&)) {
  scene().Delay(0, [ref = target.ref(), action] {
    if (SceneObject* o = ref.get()) action(*o);
  });
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

// ---- acting ----

void Harness::Tap(std::string_view name) {
  // Only CanTap is asked here; unlike Press, this method does not check whether something covers
  // the widget.
  SceneObject& o = Object(name);
  if (!UiEvents::CanTap(o)) {
    throw HarnessError("\"" + std::string(name) + "\" cannot be tapped (" +
                       (o.activeInHierarchy() ? "no enabled button" : "not visible") + ")");
  }
  RunInFrame(o, [](SceneObject& target) { UiEvents::Tap(target); });
}

void Harness::Press(std::string_view name) {
  SceneObject& o = Object(name);
  if (!UiEvents::CanTap(o)) {
    throw HarnessError("\"" + std::string(name) + "\" cannot be pressed (" +
                       (o.activeInHierarchy() ? "no enabled button" : "not visible") + ")");
  }
  Widget* target = nullptr;
  for (Widget* w : o.GetComponents<Widget>())
    if (w->IsHitTarget()) target = w;
  const Vec2 at = target->DesignRect().Center();
  Widget* top = UiEvents::HitTest(scene(), at);
  // Objects are compared, not widgets, so another widget of the same object on top still counts as
  // reaching it.
  if (!top || &top->object() != &o) {
    throw HarnessError("\"" + std::string(name) + "\" is covered at its centre by " +
                       (top ? "\"" + top->object().name() + "\"" : std::string("nothing")));
  }
  // Down and up are given to separate frames, so the game sees the finger held. If the first frame
  // loads a scene, the second one starts it and Settle has nothing left to do.
  engine_->input().TouchDown(kPressFinger, at);
  engine_->RunFrame(engine_->frameSeconds());
  engine_->input().TouchUp(kPressFinger);
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

void Harness::Joystick(float x, float y, double seconds) {
  auto* stick = scene().FindComponent<mk::Joystick>(Search::ActiveOnly);
  if (!stick) throw HarnessError("no joystick on screen in \"" + scene().name() + "\"");
  // Kept as a ref because the scene may be replaced while the seconds run, which would leave the
  // stick pointer dangling.
  ObjectRef held = stick->object().ref();
  stick->SetAxes(x, y);
  engine_->RunGameSeconds(seconds);
  // The scene may have changed meanwhile; a stick that is gone has let go with its scene.
  if (SceneObject* o = held.get())
    if (auto* s = o->GetComponent<mk::Joystick>()) s->Release();
  Settle();
}

// The finger stays down from Began to Ended across calls, with a frame run for each. Stationary
// sends no input but still lets that frame pass, and Ended moves the finger first so that it lifts
// at the given point.
void Harness::Touch(Vec2 point, TouchPhase phase) {
  Input& input = engine_->input();
  switch (phase) {
    case TouchPhase::Began:
      input.TouchDown(kTouchFinger, point);
      break;
    case TouchPhase::Moved:
      input.TouchMove(kTouchFinger, point);
      break;
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Ended:
      input.TouchMove(kTouchFinger, point);
      input.TouchUp(kTouchFinger);
      break;
  }
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

void Harness::Enter(std::string_view name) {
  SceneObject& area = Object(name);
  if (!area.GetComponent<Collider2D>())
    throw HarnessError("\"" + std::string(name) + "\" is not a map object with an area");
  if (!area.activeInHierarchy())
    throw HarnessError("\"" + std::string(name) + "\" is not on the map now");
  SceneObject* character = scene().Find("Character");
  if (!character) throw HarnessError("no field character in \"" + scene().name() + "\"");
  const Vec3 at = area.position();
  const Vec3 p = character->position();
  // Only x and y come from the area; the character keeps its own z.
  character->SetPosition({at.x, at.y, p.z});
  // The physics step of the next frame meets the area; a scene switch it asks for ends that frame.
  const uint64_t loadedBefore = loadedAtFrame_;
  // A second frame runs only if the first loaded no scene. Going on after a switch would spend a
  // frame in the new scene that Settle is meant to give it.
  for (int i = 0; i < 2 && loadedAtFrame_ == loadedBefore; ++i)
    engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

// The key is held for exactly one frame before it is released. Escape also presses the back key,
// in the same frame as the key going down.
void Harness::Key(std::string_view name) {
  Input& input = engine_->input();
  input.Key(name, true);
  if (name == "escape") input.PressBackKey();
  engine_->RunFrame(engine_->frameSeconds());
  input.Key(name, false);
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

void Harness::Back() {
  engine_->input().PressBackKey();
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

void Harness::Type(std::string_view text) {
  TextEntry& entry = engine_->textEntry();
  if (!entry.visible()) throw HarnessError("no on-screen keyboard is open to type into");
  entry.SetText(std::string(text));
  entry.Finish();
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

void Harness::Wait(double gameSeconds) {
  // Written as a negated comparison so that a NaN, which compares false with everything, is
  // refused as well.
  if (!(gameSeconds >= 0)) throw HarnessError("a wait cannot be negative");
  engine_->RunGameSeconds(gameSeconds);
  Settle();
}

void Harness::Pause(bool paused) {
  engine_->SetPaused(paused);
  engine_->RunFrame(engine_->frameSeconds());
  Settle();
}

// Each call makes a fresh service and replaces the one held here, so a reference from an earlier
// call should not be kept. The sign-in answer is set before Connect and the lobby restart, so
// anything that signs in during either already meets it.
ScriptedGamesService& Harness::ConnectGamesService(bool signsIn) {
  games_ = std::make_shared<ScriptedGamesService>();
  games_->authenticateSucceeds = signsIn;
  world_->Get<QmSocial>().Connect(games_);
  RestartLobby();
  return *games_;
}

// Does nothing outside the lobby. The load happens here, outside any frame, so Settle gives the
// new lobby its first one.
void Harness::RestartLobby() {
  if (SceneName() != SceneNames::kLobby) return;
  engine_->LoadScene(std::string(SceneNames::kLobby));
  Settle();
}

ScriptedOnlineServices& Harness::onlineServices() {
  // Made and connected once; later calls return the same object, so what a script has set on it
  // remains.
  if (!online_) {
    online_ = std::make_shared<ScriptedOnlineServices>();
    world_->Get<QmOnline>().Connect(online_);
  }
  return *online_;
}

void Harness::Frames(int frames) {
  if (frames < 0) throw HarnessError("a frame count cannot be negative");
  engine_->RunFrames(frames);
  Settle();
}

// ---- looking ----

std::string Harness::SceneName() { return engine_->scene() ? engine_->scene()->name() : ""; }

bool Harness::Exists(std::string_view name) { return scene().Find(name) != nullptr; }

bool Harness::IsVisible(std::string_view name) { return Object(name).activeInHierarchy(); }

bool Harness::IsTappable(std::string_view name) { return UiEvents::CanTap(Object(name)); }

std::string Harness::LabelText(std::string_view name) {
  auto* l = Object(name).GetComponent<Label>();
  if (!l) throw HarnessError("\"" + std::string(name) + "\" is not a label");
  return l->plainText();
}

std::string Harness::LabelMarkup(std::string_view name) {
  auto* l = Object(name).GetComponent<Label>();
  if (!l) throw HarnessError("\"" + std::string(name) + "\" is not a label");
  return l->text;
}

void Harness::Screenshot(const std::filesystem::path& file, int width, int height) {
  scene();  // an error when nothing is loaded
  // A path like "shots/" ends in a folder and has no file name, so it is refused before any folder
  // is made.
  if (file.empty() || !file.has_filename()) throw HarnessError("a screenshot needs a file name");
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A failed folder creation shows in ec instead of an exception and skips the drawing; its
  // message is added to the error only in that case.
  if (ec || !SaveScreenshot(*engine_, file, width, height)) {
    throw HarnessError("cannot write the screenshot \"" + file.string() + "\"" +
                       (ec ? " (" + ec.message() + ")" : std::string()));
  }
}

// ---- records ----

std::string Harness::RecordField(std::string_view path) {
  const RecordPath p = SplitPath(path);
  std::string text;
  // One generic function serves every field type, because VisitField calls it with the real type
  // of the field it reached.
  const auto read = [&](const auto& field) { text = TextOf(field); };
  if (p.record == "QmkSlot") {
    if (!VisitField(world_->Get<QmkSlot>().data(), p.field, read, path)) UnknownField(path);
  } else if (p.record == "QmkCommon") {
    if (!VisitField(world_->Get<QmkCommon>().data(), p.field, read, path)) UnknownField(path);
  } else if (p.record == "QmPlayerPrefs") {
    const PrefMember* m = FindPref(p.field);
    if (!m) UnknownField(path);
    QmPlayerPrefs& prefs = world_->Get<QmPlayerPrefs>();
    std::visit([&](auto member) { text = TextOf(prefs.*member); }, *m);
  } else if (p.record == "Preferences") {
    const Preferences& stored = world_->prefs();
    const std::string key(p.field);
    // A key that was never stored reads as an empty text, not as an error, unlike an unknown field
    // of the other records.
    if (!stored.HasKey(key)) return "";
    // The stored kind shows as the one getter that does not fall back to its default.
    if (stored.GetInt(key, INT32_MIN) == stored.GetInt(key, INT32_MAX)) {
      return std::to_string(stored.GetInt(key));
    }
    if (stored.GetBool(key, false) == stored.GetBool(key, true)) {
      return stored.GetBool(key) ? "true" : "false";
    }
    return stored.GetString(key);
  } else {
    throw HarnessError("no record \"" + std::string(p.record) +
                       "\" (QmkSlot, QmkCommon, QmPlayerPrefs or Preferences)");
  }
  return text;
}

// Builds the whole list as JSON and replaces the bag through SetRecordField, so earlier items are
// gone. Pictures repeat after 30: the item at index 30 has IconIdx 0 again. Zero or a negative
// count gives "[]", an empty bag, and no upper limit is applied here.
void Harness::FillBag(int items) {
  std::string bag = "[";
  for (int i = 0; i < items; ++i)
    bag += std::string(i ? "," : "") +
           R"({"Type_":10,"UpgLv":0,"Class":0,"StatType":0,"StatValue":4,"AttrType1":0,)"
           R"("AttrType2":0,"AttrType3":0,"AttrType4":0,"AttrType5":0,"IconIdx":)" +
           std::to_string(i % 30) +
           R"(,"Extra":2,"AtkSpd":115,"AttrValue1":0,"AttrValue2":0,"AttrValue3":0,)"
           R"("AttrValue4":0,"AttrValue5":0,"Price":413})";
  SetRecordField("QmkSlot.lstEquipInvenR", bag + "]");
}

void Harness::SetRecordField(std::string_view path, std::string_view value) {
  const RecordPath p = SplitPath(path);
  // Without this the write would land in Reach's local copy and seem to succeed. The test covers
  // only the Qmk records, so a stored preference whose key ends in ".count" can still be set.
  if (path.ends_with(".count") && p.record.starts_with("Qmk")) {
    throw HarnessError("the length of a list cannot be set (" + std::string(path) + ")");
  }
  // Kept apart from VisitField's result, which says only whether the field exists. The writes
  // change the live record directly; for the Qmk records and QmPlayerPrefs nothing here stores
  // them.
  bool fits = true;
  const auto write = [&](auto& field) { fits = Assign(field, value); };
  if (p.record == "QmkSlot") {
    if (!VisitField(world_->Get<QmkSlot>().data(), p.field, write, path)) UnknownField(path);
  } else if (p.record == "QmkCommon") {
    if (!VisitField(world_->Get<QmkCommon>().data(), p.field, write, path)) UnknownField(path);
  } else if (p.record == "QmPlayerPrefs") {
    const PrefMember* m = FindPref(p.field);
    if (!m) UnknownField(path);
    QmPlayerPrefs& prefs = world_->Get<QmPlayerPrefs>();
    std::visit([&](auto member) { fits = Assign(prefs.*member, value); }, *m);
  } else if (p.record == "Preferences") {
    Preferences& stored = world_->prefs();
    const std::string key(p.field);
    const record_json::Value v = ParseValue(value);
    int32_t i = 0;
    bool b = false;
    // The first kind that fits decides how the key is stored: 5 as a number, true as a boolean, a
    // bare word as a text. A value of another kind, such as a list, leaves the key untouched and
    // ends in the error below.
    if (record_json::Read(v, i)) {
      stored.SetInt(key, i);
    } else if (record_json::Read(v, b)) {
      stored.SetBool(key, b);
    } else if (v.kind == record_json::Value::Kind::String) {
      stored.SetString(key, v.text);
    } else {
      fits = false;
    }
    // Flushed only after a value was set, so a refused one causes no write.
    if (fits) stored.Flush();
  } else {
    throw HarnessError("no record \"" + std::string(p.record) +
                       "\" (QmkSlot, QmkCommon, QmPlayerPrefs or Preferences)");
  }
  if (!fits) {
    throw HarnessError("the value " + std::string(value) + " does not fit " + std::string(path));
  }
}

// Joins the pieces by hand. The preference names need no escaping, and the values are numbers or
// booleans, which TextOf writes as JSON. A text member added to the table would come out without
// quotes and break the object.
std::string Harness::DumpRecords() {
  std::string out = "{\"QmkCommon\":" + record_json::ToJson(world_->Get<QmkCommon>().data()) +
                    ",\"QmkSlot\":" + record_json::ToJson(world_->Get<QmkSlot>().data()) +
                    ",\"QmPlayerPrefs\":{";
  QmPlayerPrefs& prefs = world_->Get<QmPlayerPrefs>();
  bool first = true;
  for (const auto& [name, member] : kPrefFields) {
    if (!first) out.push_back(',');
    first = false;
    out += "\"" + std::string(name) + "\":";
    std::visit([&](auto m) { out += TextOf(prefs.*m); }, member);
  }
  out += "}}";
  return out;
}

}  // namespace mk
