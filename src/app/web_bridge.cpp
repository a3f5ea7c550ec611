/*
 * Lets the web page and the game exchange saves, typed text and state. Save transfers start from
 * request files in the data folder, run on a temporary World and report to a page callback if the
 * page defines one. InstallWebBridge stores the two pointers that the exported functions work
 * from; until it has run, text entry is ignored and a probe answers with an empty scene name.
 */
#include "app/web_bridge.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/input/text_entry.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/front_end.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "records/qmk_slot.h"
#include "records/save_transfer.h"

namespace mk {
namespace {

// Borrowed, not owned, and set together. WidgetInfo uses the front end without a check, since the
// probe reaches it only through a non-null engine.
Engine* probedEngine = nullptr;
SdlFrontEnd* probedFrontEnd = nullptr;

nlohmann::json WidgetInfo(Scene& scene, const std::string& name) {
  SceneObject* o = scene.Find(name);
  if (!o) return {{"found", false}};
  nlohmann::json out = {
      {"found", true}, {"visible", o->activeInHierarchy()}, {"tappable", UiEvents::CanTap(*o)}};
  // The first widget is kept until a hit target turns up; with several hit targets the last one
  // wins.
  mk::Widget* shown = nullptr;
  for (mk::Widget* w : o->GetComponents<mk::Widget>())
    if (!shown || w->IsHitTarget()) shown = w;
  if (shown) {
    const ViewTransform view = probedFrontEnd->view();
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // The canvas can hold more pixels than CSS units: 1600 over 800 gives 2, so a pixel x of 300
    // is reported as 150. A width of 0 falls back to 1 and avoids the division.
    const float perCss = cssW > 0 ? static_cast<float>(view.pixelWidth() / cssW) : 1.0f;
    const PixelRect r = view.ToPixels(shown->DesignRect());
    out["x"] = r.x / perCss;
    out["y"] = r.y / perCss;
    out["w"] = r.w / perCss;
    out["h"] = r.h / perCss;
  }
  if (auto* label = o->GetComponent<Label>()) out["text"] = label->plainText();
  const Vec3 p = o->position();
  out["position"] = {p.x, p.y};
  return out;
}

}  // namespace

void RunPendingSaveTransfers(const WorldOptions& options) {
  const std::filesystem::path dir =
      options.dataDir.empty() ? World::DefaultDataDir() : options.dataDir;
  const std::filesystem::path importFile = dir / "import.json";
  const std::filesystem::path exportRequest = dir / "export-request";
  std::error_code ec;
  if (!std::filesystem::exists(importFile, ec) && !std::filesystem::exists(exportRequest, ec))
    return;
  World probe(options);
  if (std::ifstream in(importFile); in) {
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    // Removed before the import runs, so that a refused save, or one that stops the program, is
    // not met again at the next start.
    std::filesystem::remove(importFile, ec);
    const TransferResult result = SaveTransfer::Import(probe, text.str());
    if (!result.ok) probe.log().Error("the imported save was refused: " + result.error);
    EM_ASM(
        {
          if (Module.murkholdImported) Module.murkholdImported($0, UTF8ToString($1));
        },
        result.ok ? 1 : 0, (result.ok ? result.text : result.error).c_str());
  }
  if (std::filesystem::exists(exportRequest, ec)) {
    std::filesystem::remove(exportRequest, ec);
    const TransferResult result = SaveTransfer::Export(probe);
    EM_ASM(
        {
          if (Module.murkholdExported) Module.murkholdExported($0, UTF8ToString($1));
        },
        result.ok ? 1 : 0, (result.ok ? result.text : result.error).c_str());
  }
}

void InstallWebBridge(Engine& engine, SdlFrontEnd& frontEnd) {
  probedEngine = &engine;
  probedFrontEnd = &frontEnd;
}

}  // namespace mk

// The page's text field changed; finished: the player pressed Enter (or OK).
extern "C" EMSCRIPTEN_KEEPALIVE void murkhold_text_entry(const char* text, int finished) {
  if (!mk::probedEngine) return;
  mk::TextEntry& entry = mk::probedEngine->textEntry();
  entry.SetText(text ? text : "");
  if (finished) entry.Finish();
}

// "scene", "widget NAME" or "slot": the answer as JSON text, kept until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* murkhold_probe(const char* query) {
  static std::string answer;
  nlohmann::json out;
  const std::string_view q = query ? query : "";
  mk::Scene* scene = mk::probedEngine ? mk::probedEngine->scene() : nullptr;
  // Set for every query, so "scene" needs no branch of its own.
  out["scene"] = scene ? scene->name() : "";
  if (scene && q.starts_with("widget ")) {
    // Seven characters are "widget " with its space; the rest is the name, inner spaces included.
    out["widget"] = mk::WidgetInfo(*scene, std::string(q.substr(7)));
  } else if (mk::probedEngine && q == "slot") {
    const mk::QmkSlot& slot = mk::probedEngine->world().Get<mk::QmkSlot>();
    out["slot"] = {{"LV", slot.LV}, {"XP", slot.XP}, {"HP", slot.HP}};
  }
  answer = out.dump();
  return answer.c_str();
}
