/*
 * Builds the playable field of a stage and registers the field's component types for layouts.
 * BuildField creates the character and its camera, loads the stage map, and lets BuildStageMap
 * call back into DressArea and DressMapPoint, which add pictures, patrols, tutorial arrows and
 * pickups to the bare map objects. The character is placed last, since its start may depend on
 * corners named in the loaded map. Joystick and tutorial buttons are looked up by name during the
 * build, so the objects carrying them must already be in the scene to be connected.
 */
#include "field/field_scene.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/joystick.h"
#include "engine/log.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/scene/camera.h"
#include "engine/scene/camera_follow.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/field_components.h"
#include "field/land_items.h"
#include "field/map_scene.h"
#include "field/map_stage_map.h"
#include "field/map_stages.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"

namespace mk {
namespace {

// The position in this list is the look index kept in CURRENT_CHAR_IDX, so reordering entries
// would change the look a stored index shows. New looks belong at the end, with the array size
// raised to match.
constexpr std::array<std::string_view, 19> kLooks = {
    "Cat",   "Knight", "Wizard", "Noble", "Cat2",  "Knight2", "Wizard2", "Noble2", "Equ",  "Naked",
    "Skin1", "Skin2",  "Skin3",  "Skin4", "Skin5", "Skin6",   "Skin7",   "Skin8",  "Skin9"};

// The button that moves the map tutorial on from each step: the guide's note read, then a
// hunting ground chosen on the world map.
constexpr std::array<std::string_view, 2> kTutorialStepButtons = {"Sprite NPC Tutorial OK",
                                                                  "Sprite Difficulty Yes"};

// Turns a trigger name into its picture name: "NPC Hunter" becomes "npc_hunter". Only spaces and
// ASCII capitals change, so "NPC WorldMap" gives "npc_worldmap" with no extra underscore.
std::string NpcSprite(std::string_view triggerName) {
  std::string s(triggerName);
  for (char& c : s) {
    if (c == ' ') c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

SceneObject& AddChild(Scene& scene, SceneObject& parent, std::string name) {
  std::unique_ptr<SceneObject> child = scene.NewDetached(std::move(name));
  // The reference is taken before the move, because the unique_ptr is empty once the scene has the
  // object.
  SceneObject& ref = *child;
  scene.Attach(std::move(child), &parent);
  return ref;
}

// What a map object looks like and does beyond its trigger area.
void DressArea(Scene& scene, SceneObject& o, const MapArea& a) {
  switch (a.trigger.kind) {
    case TriggerKind::Npc: {
      auto& look = o.AddComponent<Sprite>();
      look.spriteName = NpcSprite(a.name);
      look.size = {1.2f, 1.2f};
      break;
    }
    case TriggerKind::Boss: {
      auto& look = o.AddComponent<Sprite>();
      // Boss pictures use at least two digits: number 7 gives "boss_07" and 12 gives "boss_12".
      look.spriteName =
          (a.trigger.number < 10 ? "boss_0" : "boss_") + std::to_string(a.trigger.number);
      look.size = {1.8f, 1.8f};
      break;
    }
    default:
      break;
  }
  if (a.patrol) {
    auto& patrol = o.AddComponent<PatrolBehaviour>();
    patrol.Path = a.patrol->path;
    patrol.WaitingTime = a.patrol->waitingTime;
    patrol.MovingTime = a.patrol->movingTime;
    patrol.WrapMode = a.patrol->wrapMode;
  }
  if (a.arrow) {
    SceneObject& pointer = AddChild(scene, o, "Tutorial Arrow " + a.name);
    pointer.SetLocalPosition({0, 1.0f, 0});
    auto& pic = pointer.AddComponent<Sprite>();
    pic.spriteName = "ui_arrow_next";
    pic.size = {0.6f, 0.6f};
    pic.depth = 1;
    pointer.SetLocalRotation(-90);
    auto& tut = o.AddComponent<TutorialMapArrow>();
    tut.stage = a.arrow->step;
    tut.moveToPosition = a.arrow->offset;
    tut.arrow = &pointer;
    // A negative step turns into a huge size_t and fails the bound test below, just like a step
    // past the list. Such arrows, and those whose button is not in the scene, get no
    // needPressedButton from here.
    const size_t step = static_cast<size_t>(a.arrow->step);
    if (step < kTutorialStepButtons.size())
      if (SceneObject* b = scene.Find(kTutorialStepButtons[step]))
        tut.needPressedButton = b->GetComponent<Button>();
  }
}

// Ground pickups lie flat under everything that stands on the map.
void AddGroundPiece(SceneObject& o, const char* sprite, float side) {
  // LandItemManager finds the pieces to thin out by this tag, so a piece without it would stay on
  // every visit.
  o.SetTag(LandItems::kTag);
  auto& look = o.AddComponent<Sprite>();
  look.spriteName = sprite;
  look.size = {side, side};
  look.depth = -1;
  auto& area = o.AddComponent<Collider2D>();
  area.shape = ColliderShape::Box;
  area.size = {side, side};
  area.isTrigger = true;
}

}  // namespace

// Points are matched by their exact name, and the object comes from the map builder already made.
// The chest template may be absent at this moment; ChestSpawner::Start looks once more before
// giving up.
void DressMapPoint(Scene& scene, SceneObject& o, const MapPoint& p) {
  if (p.name == LandItems::kRubyPoint) {
    AddGroundPiece(o, "Ruby", 0.6f);
    o.AddComponent<LandRuby>();
  } else if (p.name == LandItems::kCoinPoint) {
    AddGroundPiece(o, "Coin", 0.5f);
    o.AddComponent<LandCoin>();
  } else if (p.name == LandItems::kChestPoint) {
    o.AddComponent<ChestSpawner>().goChest = scene.FindTemplate(LandItems::kChestTemplate);
  }
}

// An index outside 0 to 18 falls back to "Cat", so a bad stored preference still gives a usable
// sprite name.
std::string_view CharacterLookName(int32_t lookIdx) {
  return lookIdx >= 0 && lookIdx < static_cast<int32_t>(kLooks.size())
             ? kLooks[static_cast<size_t>(lookIdx)]
             : kLooks[0];
}

// Adds one factory for each component name a layout may use. The layout loader calls them with the
// object and its JSON; the entries that ignore the JSON have no settings to read from it.
void AddFieldComponents(LayoutOptions& options) {
  options.components["PatrolBehaviour"] = [](SceneObject& o, const nlohmann::json& j) {
    auto& p = o.AddComponent<PatrolBehaviour>();
    if (j.contains("path"))
      for (const auto& pt : j.at("path"))
        p.Path.push_back({pt.at(0).get<float>(), pt.at(1).get<float>()});
    // The component's own default is the fallback, so a layout needs to name only the values it
    // changes.
    p.WaitingTime = j.value("waitingTime", p.WaitingTime);
    p.MovingTime = j.value("movingTime", p.MovingTime);
    p.WrapMode = j.value("wrapMode", p.WrapMode);
  };
  options.components["TutorialArrow"] = [](SceneObject& o, const nlohmann::json&) {
    o.AddComponent<TutorialArrow>();
  };
  options.components["LandCoin"] = [](SceneObject& o, const nlohmann::json&) {
    o.AddComponent<LandCoin>();
  };
  options.components["LandRuby"] = [](SceneObject& o, const nlohmann::json&) {
    o.AddComponent<LandRuby>();
  };
  options.components["LandItemManager"] = [](SceneObject& o, const nlohmann::json&) {
    o.AddComponent<LandItemManager>();
  };
  // No template is given here, so ChestSpawner::Start finds it by name.
  options.components["ChestSpawner"] = [](SceneObject& o, const nlohmann::json&) {
    o.AddComponent<ChestSpawner>();
  };
  options.components["Skill"] = [](SceneObject& o, const nlohmann::json& j) {
    auto& skill = o.AddComponent<Skill>();
    skill.speed = j.value("speed", skill.speed);
    skill.duration = j.value("duration", skill.duration);
  };
}

// Resolves the start rule for a pair of stages to one position. Point returns at once, Corner
// draws at random, and Keep drops out of the switch to search the arrivals of this stage for the
// first fixed point.
Vec2 StageStartPoint(const StageMap& map, int32_t stage, int32_t prevStage, Random& random) {
  const StartPosition start = StartPositionFor(stage, prevStage);
  switch (start.rule) {
    case StartRule::Point:
      return start.point;
    case StartRule::Corner: {
      // The map's own corners when it names them.
      std::vector<Vec2> corners;
      for (const auto& c : map.corners)
        if (c) corners.push_back(*c);
      if (corners.empty())
        for (const Vec3& c : kStartCorners) corners.push_back(c.xy());
      // The upper bound is left out of the draw, so four corners give a pick from 0 to 3. The list
      // is not empty here, because the usual corners fill in when the map names none.
      const int32_t pick = random.RandInt(0, static_cast<int32_t>(corners.size()));
      return corners[static_cast<size_t>(pick)];
    }
    case StartRule::Keep:
      break;
  }
  // Where the scene puts a character that keeps its place: the stage's first arrival point.
  for (const StartArrival& a : StartArrivals())
    if (a.stage == stage && a.start.rule == StartRule::Point) return a.start.point;
  // The last resort for a stage with no fixed arrival is the start that applies to any stage after
  // any other.
  return StartPositionFor(kAnyStage, kAnyStage).point;
}

SceneObject* BuildField(Scene& scene, const std::filesystem::path& assetsDir, int32_t stage) {
  World& world = scene.world();
  const QmPlayerPrefs& prefs = world.Get<QmPlayerPrefs>();
  SceneObject& character = scene.CreateObject("Character");
  auto& look = character.AddComponent<Sprite>();
  look.spriteName = std::string(CharacterLookName(prefs.CURRENT_CHAR_IDX)) + "_down_0";
  look.size = {1, 1};
  auto& mover = character.AddComponent<PhysicCharBehaviour>();
  // What the map areas meet: the feet, reaching a little further, so an area next to a wall
  // answers the feet stopped against that wall.
  auto& area = character.AddComponent<Collider2D>();
  area.shape = ColliderShape::Box;
  // The footprint is kept as half sizes, so the reach is added on each side before doubling: a
  // half width h and reach r give a full width of 2h + 2r.
  area.size = (mover.footprintHalf + Vec2{1, 1} * PhysicCharBehaviour::kTouchReach) * 2.0f;
  area.offset = mover.footprintOffset;
  auto& body = character.AddComponent<Body2D>();
  body.type = BodyType::Kinematic;
  body.gravityScale = 0;
  mover.SetLook(std::string(CharacterLookName(prefs.CURRENT_CHAR_IDX)));
  // The joystick is optional; without it in the scene the mover simply keeps its joystick unset.
  if (SceneObject* stick = scene.Find(QmConst::MyJoystick))
    mover.joystick = stick->GetComponent<Joystick>();
  character.AddComponent<PlayerController>();
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.target = character.ref();
  // Corner starts: the view may pass the edge so the character is not under the joystick.
  follow.margin = {3, 3};

  StageMap map;
  try {
    map = LoadStageMap(stage, assetsDir);
  } catch (const MapError& e) {
    // A stage with no map is a black field the player cannot leave: the scene is not built,
    // like a scene whose layout is broken.
    world.log().Error(std::string("stage map: ") + e.what());
    throw LayoutError(
        e.file(), "",
        (e.line() > 0 ? "line " + std::to_string(e.line()) + ": " : "") + e.message());
  }
  MapBuildHooks hooks;
  hooks.onArea = [&scene](SceneObject& o, const MapArea& a) { DressArea(scene, o, a); };
  hooks.onPoint = [&scene](SceneObject& o, const MapPoint& p) { DressMapPoint(scene, o, p); };
  const BuiltStageMap built = BuildStageMap(scene, map, hooks);
  // The mover keeps a pointer into the tile layer in the scene, not into the local StageMap, which
  // ends with this function. The layer therefore has to live as long as the character moves.
  mover.tiles = &built.layer->map;
  built.layer->extendEdges = true;
  mover.camera = camera.GetComponent<Camera>();
  auto& fieldMap = built.root->AddComponent<FieldMap>();
  fieldMap.stage = stage;
  // built.areas is read with the index of map.areas, so both must keep the same order. A map that
  // names no boss skips the loop and leaves the pointer null.
  for (size_t i = 0; i < map.areas.size() && !map.boss.empty(); ++i)
    if (map.areas[i].name == map.boss) fieldMap.boss = built.areas[i];
  const Vec2 at = StageStartPoint(map, stage, prefs.PREV_STAGE_IDX, world.random());
  character.SetLocalPosition({at.x, at.y, 0});
  return &character;
}

}  // namespace mk
