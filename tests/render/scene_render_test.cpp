// Every scene the game has, built as the game builds it and pictured as a screenshot: the picture
// is not one flat fill, and a known label's text lands inside the rect its widget gives at run
// time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/harness/harness.h"
#include "engine/assets.h"
#include "engine/scene/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/screenshot.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/map_stage_map.h"
#include "field/map_stages.h"
#include "records/qm_player_prefs.h"
#include "stage/game_scenes.h"
#include "stage/scene_names.h"

namespace mk {
namespace {

constexpr int kWidth = 960, kHeight = 540;
constexpr int kInk = 12;  // how far a pixel of the text colour may stray
// The story screen has no scene name of its own; the test builds its layout under this one.
constexpr const char* kStoryScene = "Story Screen";

struct SceneCase {
  std::string scene;
  std::string label;  // a label the scene fills with text
};

std::vector<SceneCase> Cases() {
  std::vector<SceneCase> cases = {
      {std::string(SceneNames::kLobby), "Label Start"},
      {std::string(SceneNames::kPrologue), "Label Next"},
      {std::string(SceneNames::kEnding), "Label Next"},
      {kStoryScene, "Label Next"},
      {std::string(SceneNames::kTown), "lblStageName"},
  };
  // A stage's name carries its difficulty in another colour; its game mode is one colour.
  for (int32_t stage : SceneNames::kStages)
    cases.push_back({*SceneNames::StageScene(stage), "lblStageGameMode"});
  // Last: it moves on to its stage by itself a few frames later.
  cases.push_back({std::string(SceneNames::kLoading), "Label Loading"});
  return cases;
}

bool Near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Rgba ToRgba(const Color& c) {
  const auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1), clipped to the picture
  int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

PixelBox Clip(const Image& img, float x0, float y0, float x1, float y1) {
  return {std::max(0, static_cast<int>(std::floor(x0))),
          std::max(0, static_cast<int>(std::floor(y0))),
          std::min(img.width(), static_cast<int>(std::ceil(x1))),
          std::min(img.height(), static_cast<int>(std::ceil(y1)))};
}

int CountNear(const Image& img, const PixelBox& box, Rgba colour, int tolerance) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += Near(img.At(x, y), colour, tolerance);
  return n;
}

// Where the label's text is drawn, in pixels: one line of the font's height around the widget's
// place, as wide as the text measures (or its box, for text pinned to one side).
PixelBox LabelBox(OffscreenCanvas& canvas, const Label& label, const Image& img) {
  const ViewTransform& view = canvas.drawer().lastView();
  const float k = view.scale();
  TextRequest request;
  request.text = label.text;
  request.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * k)));
  request.align = label.alignment;
  request.wrapPixels =
      label.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(label.wrapWidth * k))) : 0;
  const TextTexture* tex = canvas.drawer().text().Get(request);
  const float textWidth = tex ? static_cast<float>(tex->width) : 0;
  const float box = (label.size.x > 0 ? label.size.x : label.wrapWidth) * k;
  const float width = label.alignment == TextAlign::Center || box <= 0 ? textWidth : box;
  const Vec2 c = view.DesignToPixel(label.DesignPosition());
  const float half = static_cast<float>(label.fontSize) * k * 0.5f;
  return Clip(img, c.x - width * 0.5f, c.y - half, c.x + width * 0.5f, c.y + half);
}

class SceneRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("MURKHOLD_LANG", "en", 1);
    std::filesystem::create_directories(MURKHOLD_RENDER_SHOTS_DIR);
  }

  SceneRenderTest() {
    harness = std::make_unique<Harness>(HarnessOptions{.inMemoryPreferences = true});
    GameSceneSetup setup;
    setup.assetsDir = AssetsDir();
    setup.layoutOptions = Game::ComponentTypes();
    harness->engine().RegisterScene(
        kStoryScene, [setup](Scene& scene) { LoadSceneLayout(scene, setup, "scene_story.json"); });
  }

  // Loads the scene, lets it start, and pictures it (kept as shots/<scene><suffix>.png).
  Image Shoot(const std::string& scene, const std::string& suffix = "") {
    harness->engine().LoadScene(scene);
    harness->Frames(1);
    std::string file = scene + suffix;
    std::replace(file.begin(), file.end(), ' ', '_');
    harness->Screenshot(std::filesystem::path(MURKHOLD_RENDER_SHOTS_DIR) / (file + ".png"), kWidth,
                        kHeight);
    return canvas().ReadPixels();
  }
  OffscreenCanvas& canvas() { return *harness->world().Find<OffscreenCanvas>(); }

  std::unique_ptr<Harness> harness;
};

TEST_F(SceneRenderTest, EverySceneDrawsAPictureWithItsLabelWhereTheLayoutPutsIt) {
  for (const SceneCase& c : Cases()) {
    SCOPED_TRACE(c.scene);
    const Image img = Shoot(c.scene);
    ASSERT_EQ(harness->SceneName(), c.scene);
    ASSERT_EQ(img.width(), kWidth);

    // Not blank: many colours, none covering nearly everything.
    std::map<uint32_t, int> colours;
    int samples = 0;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3, ++samples) {
        const Rgba p = img.At(x, y);
        ++colours[(uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b];
      }
    int commonest = 0;
    for (const auto& [rgb, n] : colours) commonest = std::max(commonest, n);
    EXPECT_GE(colours.size(), 16u);
    EXPECT_LT(commonest, samples * 8 / 10);

    // The label: visible, with text, and its colour inside its rect far more than around it.
    const SceneObject* o = harness->scene().Find(c.label);
    ASSERT_NE(o, nullptr) << c.label;
    const Label* label = o->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(o->activeInHierarchy());
    ASSERT_FALSE(label->plainText().empty()) << c.label;
    const PixelBox inside = LabelBox(canvas(), *label, img);
    ASSERT_GT(inside.Area(), 0) << c.label;
    const int h = inside.y1 - inside.y0;
    const PixelBox above = Clip(img, inside.x0, inside.y0 - 2 * h, inside.x1, inside.y0 - h / 2);
    const PixelBox below = Clip(img, inside.x0, inside.y1 + h / 2, inside.x1, inside.y1 + 2 * h);
    const Rgba ink = ToRgba(label->color);
    const int in = CountNear(img, inside, ink, kInk);
    const int around = CountNear(img, above, ink, kInk) + CountNear(img, below, ink, kInk);
    EXPECT_GE(in, inside.Area() / 40) << c.label << " \"" << label->plainText() << "\"";
    EXPECT_GT(in, 3 * around) << c.label << " \"" << label->plainText() << "\"";
  }
}

TEST_F(SceneRenderTest, AStageDrawsItsMapAroundTheCharacterWithTheMapsTileNames) {
  QmPlayerPrefs& prefs = harness->world().Get<QmPlayerPrefs>();
  prefs.PREV_STAGE_IDX = 10;
  Shoot(*SceneNames::StageScene(47), " from 10");
  EXPECT_GT(canvas().drawer().lastStats().tiles, 100);

  // The character stands at the arrival point from stage 10, the camera keeps it in view.
  const SceneObject* character = harness->scene().Find("Character");
  ASSERT_NE(character, nullptr);
  const Vec2 start = StartPositionFor(47, 10).point;
  EXPECT_FLOAT_EQ(character->position().x, start.x);
  EXPECT_FLOAT_EQ(character->position().y, start.y);
  const Camera* camera = harness->scene().FindComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  const Vec2 onScreen = camera->WorldToScreen(start);
  EXPECT_LT(std::fabs(onScreen.x), 960);
  EXPECT_LT(std::fabs(onScreen.y), 540);

  // Screenshots and the window name tiles as the maps do.
  const DrawerOptions* settings = harness->world().Find<DrawerOptions>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->tileSprite);
  EXPECT_EQ(settings->tileSprite("forest", static_cast<int32_t>(TileKind::Water)),
            TileSpriteName("forest", TileKind::Water));
  EXPECT_EQ(Game::DrawerSettings().tileSprite("town", 0), TileSpriteName("town", TileKind::Grass));
}

}  // namespace
}  // namespace mk
