#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/art/png.h"
#include "engine/physics/tile_map.h"
#include "engine/scene/camera.h"
#include "engine/scene/camera_follow.h"
#include "engine/ui/widgets.h"
#include "sdl_fixture.h"

namespace mk::sdltest {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WritePng(const std::filesystem::path& file, int w, int h, Rgba colour) {
  const auto bytes = EncodePng(Image(w, h, colour));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A label alone in the middle of a UI root.
std::string LabelLayout(const std::string& label, Vec2 pos = {}) {
  return R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Label Test", "position": [)" +
         std::to_string(pos.x) + "," + std::to_string(pos.y) + R"(], "label": )" + label +
         " } ] } ] }";
}

TEST_F(DrawTest, TheHudAndAnOpenPanelDrawAFullFrame) {
  LoadLayoutText(scene(), ReadFile(TestData() / "hud_scene.json"), "hud_scene.json");
  const Image img = Draw(1920, 1080);
  Keep(img, "hud_scene");
  std::set<uint32_t> colours;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) {
      const Rgba p = img.At(x, y);
      colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 200u);
  const DrawStats& s = canvas->drawer().lastStats();
  EXPECT_GT(s.sprites, 80);
  EXPECT_GT(s.labels, 30);
  EXPECT_EQ(s.joysticks, 1);
  // The panel's cells were laid out by the grid and drawn where it put them.
  const Rect cell = scene().Find("Sprite Cell 0")->GetComponent<Sprite>()->DesignRect();
  const PixelRect px = ViewTransform(1920, 1080).ToPixels(cell);
  EXPECT_GT(
      CountDifferent(img, static_cast<int>(px.x), static_cast<int>(px.y),
                     static_cast<int>(px.x + px.w), static_cast<int>(px.y + px.h), kBackground),
      static_cast<int>(px.w * px.h * 0.8f));
}

// Grass-like tiles with a few darker and lighter pixels, so the field reads as ground.
void WriteTile(const std::filesystem::path& file, Rgba base, uint32_t seed) {
  Image img(16, 16, base);
  uint32_t h = seed;
  for (int i = 0; i < 40; ++i) {
    h = h * 1664525u + 1013904223u;
    const int x = static_cast<int>(h >> 28), y = static_cast<int>((h >> 24) & 15);
    const int d = (h & 1) ? 18 : -18;
    auto c = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); };
    img.Set(x, y, {c(base.r), c(base.g), c(base.b), 255});
  }
  const auto bytes = EncodePng(img);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST_F(DrawTest, TheHudDrawsOverTheField) {
  LoadLayoutText(scene(), ReadFile(TestData() / "hud_scene.json"), "hud_scene.json");
  scene().Find("Panel Inventory")->SetActive(false);
  scene().Find("Panel Shadow")->SetActive(false);
  const auto art = FreshDir("hud_art");
  WriteTile(art / "tile_test_0.png", {74, 128, 60, 255}, 1);
  WriteTile(art / "tile_test_1.png", {150, 124, 84, 255}, 2);
  WriteTile(art / "tile_test_2.png", {84, 84, 96, 255}, 3);
  SceneObject& map = scene().CreateObject("Tile Map");
  auto& layer = map.AddComponent<TileMapLayer>();
  layer.map = TileMap(30, 20);
  layer.tileset = "test";
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 30; ++c) {
      const bool wall = r < 2 || c < 1 || c > 28 || r > 18;
      layer.map.SetTile({c, r}, wall ? 2 : (r == 10 || c == 14) ? 1 : 0, wall);
    }
  const char* people[] = {"npc_artisan", "npc_hunter", "npc_exchange", "Knight_down_0"};
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = scene().CreateObject(people[i]);
    o.SetLocalPosition({9.5f + 3 * static_cast<float>(i), -7.5f, 0});
    o.AddComponent<Sprite>().spriteName = people[i];
    o.GetComponent<Sprite>()->size = {1, 1};
  }
  SceneObject& hero = scene().CreateObject("Character");
  hero.SetLocalPosition({14.5f, -10.5f, 0});
  hero.AddComponent<Sprite>().spriteName = "Cat_down_0";
  hero.GetComponent<Sprite>()->size = {1, 1};
  SceneObject& cam = scene().CreateObject("Main Camera");
  cam.AddComponent<Camera>();
  cam.AddComponent<CameraFollow>().target = hero.ref();
  DrawerOptions o;
  o.artRoot = art;
  const Image img = Draw(1920, 1080, o);
  Keep(img, "hud_field");
  EXPECT_GT(canvas->drawer().lastStats().tiles, 150);
  EXPECT_EQ(canvas->drawer().lastStats().joysticks, 1);
  // The top bar darkens the field under it; the grass shows in the open middle.
  EXPECT_TRUE(Near(img.At(700, 700), {74, 128, 60, 255}, 20));
  EXPECT_LT(img.At(960, 10).g, 60);

  // A wider window shows more of the field at the sides; the UI keeps to its frame.
  const Image wide = Draw(2560, 1080, o);
  Keep(wide, "hud_field_wide");
  EXPECT_TRUE(Near(wide.At(60, 700), {74, 128, 60, 255}, 20));
  const Vec2 portrait = ViewTransform(2560, 1080).DesignToPixel({-872, 420});
  EXPECT_FALSE(Near(wide.At(static_cast<int>(portrait.x), static_cast<int>(portrait.y)),
                    {74, 128, 60, 255}, 20));
}

TEST_F(DrawTest, ALabelLandsWhereTheLayoutPutsIt) {
  // Design (-600, 300) at half size: pixel (180, 120).
  Load(LabelLayout(R"({ "text": "12,345 Gold", "fontSize": 48, "align": "center" })", {-600, 300}));
  const Image img = Draw(960, 540);
  EXPECT_GT(CountDifferent(img, 130, 105, 230, 135, kBackground), 300);
  EXPECT_EQ(CountDifferent(img, 0, 150, 960, 540, kBackground),
            0);  // nothing below
  EXPECT_EQ(CountDifferent(img, 300, 0, 960, 540, kBackground),
            0);  // nothing to the right
}

TEST_F(DrawTest, AlignmentPinsTheTextToItsBox) {
  struct Case {
    const char* align;
    int expectLeft,
        expectRight;  // ink extent in pixels at full size, within a few pixels
  };
  // A 600-wide box centred at x 960: 660..1260.
  const Case cases[] = {{"left", 660, -1}, {"right", -1, 1260}, {"center", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    engine.LoadScene("Scene Test");
    Load(LabelLayout(
        std::string(R"({ "text": "MMMM", "fontSize": 60, "size": [600, 80], "align": ")") +
        c.align + "\" }"));
    const Image img = Draw(1920, 1080);
    int left = img.width(), right = -1;
    for (int y = 500; y < 580; ++y)
      for (int x = 0; x < img.width(); ++x)
        if (!Near(img.At(x, y), kBackground)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0);
    // Glyphs keep a little bearing on either side of their advance.
    if (c.expectLeft >= 0) {
      EXPECT_NEAR(left, c.expectLeft, 10);
    }
    if (c.expectRight >= 0) {
      EXPECT_NEAR(right, c.expectRight, 10);
    }
    if (c.expectLeft < 0 && c.expectRight < 0) {
      EXPECT_NEAR((left + right) / 2, 960, 4);
    }
  }
}

TEST_F(DrawTest, VerticalAlignmentDecidesWhichWayMoreLinesGrow) {
  // Ink rows of a label at design y 200 (pixel 340), once with one line and once with four.
  const auto inkRows = [this](const std::string& extra, const char* text) {
    engine.LoadScene("Scene Test");
    Load(LabelLayout(std::string(R"({ "text": ")") + text + R"(", "fontSize": 40)" + extra + " }",
                     {0, 200}));
    const Image img = Draw(1920, 1080);
    int top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 700; x < 1220; ++x)
        if (!Near(img.At(x, y), kBackground)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return std::pair{top, bottom};
  };
  struct Case {
    const char* extra;
    int expectTop;  // where the first line's ink starts, -1: not pinned
  };
  const Case cases[] = {
      {"", -1},                                           // centred, as before
      {R"(, "valign": "top")", 340},                      // hangs from its place
      {R"(, "valign": "top", "size": [400, 200])", 240},  // hangs from the top of its box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    const auto [top1, bottom1] = inkRows(c.extra, "Mg");
    const auto [top4, bottom4] = inkRows(c.extra, "Mg\\nMg\\nMg\\nMg");
    ASSERT_GE(bottom1, 0);
    ASSERT_GT(bottom4 - top4, 3 * (bottom1 - top1));
    if (c.expectTop < 0) {
      EXPECT_NEAR((top4 + bottom4) / 2, (top1 + bottom1) / 2, 4);
      EXPECT_LT(top4, top1 - 40);
    } else {
      EXPECT_NEAR(top1, c.expectTop, 12);
      EXPECT_NEAR(top4, top1, 2);  // only the bottom moves
      EXPECT_GT(bottom4, bottom1 + 100);
    }
  }
}

TEST_F(DrawTest, MarkupColoursTheirSpans) {
  Load(LabelLayout(
      R"({ "text": "[ff0000]HHHH[-][0000ff]HHHH", "fontSize": 96, "align": "center" })"));
  const Image img = Draw(1920, 1080);
  auto count = [&](int x0, int x1, auto pred) {
    int n = 0;
    for (int y = 480; y < 600; ++y)
      for (int x = x0; x < x1; ++x) n += pred(img.At(x, y)) ? 1 : 0;
    return n;
  };
  auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  auto blue = [](Rgba p) { return p.b > 200 && p.r < 60 && p.g < 60; };
  EXPECT_GT(count(700, 960, red), 1000);
  EXPECT_EQ(count(700, 950, blue), 0);
  EXPECT_GT(count(960, 1220, blue), 1000);
  EXPECT_EQ(count(970, 1220, red), 0);
  // The base colour tints what no code colours.
  engine.LoadScene("Scene Test");
  Load(LabelLayout(R"({ "text": "HHHH", "fontSize": 96, "color": "00ff00" })"));
  const Image green = Draw(1920, 1080);
  int g = 0;
  for (int x = 800; x < 1120; ++x) g += green.At(x, 540).g > 200 && green.At(x, 540).r < 60;
  EXPECT_GT(g, 20);
}

TEST_F(DrawTest, HangulRendersAndWrapsBetweenSyllables) {
  Draw(64, 64);  // a canvas for the text renderer
  TextRenderer& text = canvas->drawer().text();
  ASSERT_TRUE(text.available());
  TextRequest r;
  r.text = "골드가 부족합니다 장비를 팔아 보세요";
  r.pixelSize = 40;
  const TextTexture* one = text.Get(r);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->lines, 1);
  const int lineHeight = one->height;
  r.wrapPixels = 200;
  const TextTexture* wrapped = text.Get(r);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_GE(wrapped->lines, 3);
  EXPECT_LE(wrapped->width, 200 + 2 * TextRenderer::OutlineFor(40));
  EXPECT_GT(wrapped->height, lineHeight * 2);
  // Real glyphs, not a box for every syllable: two syllables draw differently.
  std::vector<TextRun> runs;
  TextRequest a = r;
  a.text = "가";
  TextRequest b = r;
  b.text = "갈";
  const auto la = text.Layout(a, runs);
  const auto lb = text.Layout(b, runs);
  EXPECT_GT(la[0].width, 0);
  Load(LabelLayout(R"({ "text": "가", "fontSize": 200 })", {-300, 0}));
  SceneObject& other = scene().CreateObject("Label Other", scene().Find("2.UI Root"));
  other.SetLocalPosition({300, 0, 0});
  auto& l = other.AddComponent<Label>();
  l.text = "갈";
  l.fontSize = 200;
  const Image img = Draw(1920, 1080);
  int differing = 0;
  for (int y = 400; y < 680; ++y)
    for (int x = 0; x < 240; ++x)
      differing += !Near(img.At(660 - 120 + x, y), img.At(1260 - 120 + x, y), 40);
  EXPECT_GT(differing, 500);
}

TEST_F(DrawTest, AnArtFileWinsOverTheGenerator) {
  const auto art = FreshDir("art");
  WritePng(art / "eq05010.png", 8, 8, {10, 200, 30, 255});  // a name the generator draws too
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
        { "name": "Sprite Gear", "sprite": { "sprite": "eq05010", "size": [400, 400] } } ] } ] })");
  DrawerOptions withFile;
  withFile.artRoot = art;
  const Image img = Draw(960, 540, withFile);
  EXPECT_TRUE(Near(img.At(480, 270), {10, 200, 30, 255}, 2));
  EXPECT_TRUE(Near(img.At(385, 175), {10, 200, 30, 255},
                   2));  // nearest scaling: flat edges
  EXPECT_TRUE(canvas->drawer().sprites().Get("eq05010").fromFile);

  DrawerOptions without;
  without.artRoot = FreshDir("no_art");
  const Image generated = Draw(960, 540, without);
  EXPECT_FALSE(canvas->drawer().sprites().Get("eq05010").fromFile);
  EXPECT_GT(CountDifferent(generated, 380, 170, 580, 370, kBackground), 1000);
  EXPECT_FALSE(Near(generated.At(480, 270), {10, 200, 30, 255}, 2));
  // A name that could leave the art folder is never read as a path.
  WritePng(art / "escape.png", 4, 4, {255, 255, 255, 255});
  EXPECT_FALSE(canvas->drawer().sprites().Get("../mk_sdl_art/escape").fromFile);
}

TEST_F(DrawTest, AStretchedFrameKeepsItsBorder) {
  const auto art = FreshDir("frame_art");
  Image frame(32, 32, {200, 30, 30, 255});  // an 8-pixel red border round a green middle
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) frame.Set(x, y, {30, 200, 30, 255});
  const auto bytes = EncodePng(frame);
  std::ofstream(art / "panel_frame.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Wide", "position": [0, 200], "sprite": { "sprite": "panel_frame", "size": [800, 100] } },
      { "name": "Square", "position": [0, -200], "sprite": { "sprite": "panel_frame", "size": [320, 320] } } ] } ] })");
  DrawerOptions o;
  o.artRoot = art;
  const Image img = Draw(1920, 1080, o);
  const Rgba red{200, 30, 30, 255}, green{30, 200, 30, 255};
  // Wide: 800 x 100 at pixels 560..1360 x 290..390; the border is 8 x 100/32 = 25 pixels.
  EXPECT_TRUE(Near(img.At(570, 340), red));
  EXPECT_TRUE(Near(img.At(600, 340), green));  // stretched whole, the red would reach 760
  EXPECT_TRUE(Near(img.At(1350, 340), red));
  EXPECT_TRUE(Near(img.At(960, 300), red));
  EXPECT_TRUE(Near(img.At(960, 340), green));
  // Square: scaled whole, the border a quarter of the side.
  EXPECT_TRUE(Near(img.At(800 + 70, 740), red));
  EXPECT_TRUE(Near(img.At(800 + 90, 740), green));
}

// A panel frame keeps a thin border of whole pixels when it fills a near-square as large as the
// bag's: stretched whole, its border would be a quarter of the side, in blocks of thirty pixels.
TEST_F(DrawTest, ALargeSquarePanelFrameKeepsAThinBorder) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Bag", "position": [0, 0], "sprite": { "sprite": "ui_panel", "size": [930, 960] } } ] } ] })");
  const Image img = Draw(1920, 1080, DrawerOptions{});
  // The frame spans x 495..1425; 80 pixels in from its left edge is already the middle's fill.
  const Rgba middle = img.At(960, 540);
  EXPECT_TRUE(Near(img.At(495 + 80, 540), middle, 8));
  EXPECT_TRUE(Near(img.At(960, 60 + 80), middle, 8));
  EXPECT_FALSE(Near(img.At(495 + 4, 540), middle, 8));  // the border itself
}

// Pictures kept at their drawn size give the picture the renderer gives when it scales at every
// draw (to a unit of the blending's rounding): frames, flipped, tinted and faded sprites, at sizes
// that do not divide evenly.
TEST_F(DrawTest, PicturesKeptAtTheirSizeDrawAsScaledOnes) {
  LoadLayoutText(scene(), ReadFile(TestData() / "hud_scene.json"), "hud_scene.json");
  Load(R"({ "objects": [ { "name": "3.UI Root", "uiRoot": true, "children": [
      { "name": "Frame", "position": [-500, 300], "sprite": { "sprite": "ui_panel_parchment", "size": [613, 151] } },
      { "name": "Flipped", "position": [500, 300], "scale": [-1.5, 1], "sprite": { "sprite": "Knight_right_0", "size": [97, 131], "color": "c0ffa0" } },
      { "name": "Faded", "position": [0, -300], "sprite": { "sprite": "ui_btn_blue", "size": [333, 77], "alpha": 0.6 } } ] } ] })");
  auto draw = [&](bool prescale, int w, int h) {
    DrawerOptions o;
    o.prescale = prescale;
    return Draw(w, h, o);
  };
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1366, 768}, std::pair{1440, 1080}}) {
    const Image scaled = draw(false, w, h);
    const Image kept = draw(true, w, h);
    EXPECT_GT(canvas->drawer().lastStats().scaledMade, 20);
    ASSERT_EQ(kept.width(), scaled.width());
    int off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!Near(kept.At(x, y), scaled.At(x, y), 1)) ++off;
    EXPECT_EQ(off, 0) << w << "x" << h;
    // The second draw finds every picture kept.
    canvas->Draw(scene());
    EXPECT_EQ(canvas->drawer().lastStats().scaledMade, 0);
  }
}

// A picture larger than the output keeps only the part it shows, with the pixels the whole kept
// picture has there; one that moves is kept whole rather than scaled again at every move. Kept
// pictures go with their scene.
TEST_F(DrawTest, APictureLargerThanTheOutputKeepsOnlyThePartShown) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Big", "position": [1500, -520], "sprite": { "sprite": "ui_panel_parchment", "size": [3600, 2000] } },
      { "name": "Knight", "position": [-300, -200], "sprite": { "sprite": "Knight_right_0", "size": [97, 131] } } ] } ] })");
  SceneObject& big = *scene().Find("Big");
  const int64_t wholeBig = 1800 * 1000;  // at half size
  Draw(960, 540);
  EXPECT_LE(canvas->drawer().lastStats().keptPixels, 960 * 540 + 100 * 100);  // and the knight
  big.SetLocalPosition(big.localPosition() + Vec3{-500, 150, 0});
  engine.RunFrames(1);
  canvas->Draw(scene());
  EXPECT_GE(canvas->drawer().lastStats().keptPixels, wholeBig);  // it moves: kept whole
  const Image moved = canvas->ReadPixels();
  const Image fresh = Draw(960, 540);  // a new canvas keeps the part shown at the new place
  EXPECT_LE(canvas->drawer().lastStats().keptPixels, 960 * 540 + 100 * 100);  // and the knight
  EXPECT_TRUE(fresh == moved);
  Keep(fresh, "big_picture_part");
  // In another scene, what the last one kept is let go.
  engine.RegisterScene("Scene Other", {});
  engine.LoadScene("Scene Other");
  engine.RunFrames(1);
  ASSERT_EQ(scene().name(), "Scene Other");
  canvas->Draw(scene());
  EXPECT_EQ(canvas->drawer().lastStats().keptPixels, 0);
}

TEST_F(DrawTest, DepthFillsAlphaAndButtonStatesShow) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Panel Low", "panel": { "depth": 1 }, "children": [
        { "name": "Red", "position": [-600, 0], "sprite": { "size": [200, 200], "color": "ff0000", "depth": 50 } } ] },
      { "name": "Panel High", "panel": { "depth": 2 }, "children": [
        { "name": "Blue", "position": [-600, 0], "sprite": { "size": [100, 100], "color": "0000ff" } } ] },
      { "name": "Panel Faded", "panel": { "depth": 3, "alpha": 0.5 }, "children": [
        { "name": "White", "position": [-300, 0], "sprite": { "size": [100, 100] } } ] },
      { "name": "Bar", "position": [0, 300], "sprite": { "size": [400, 40], "color": "00ff00", "fill": 0.25 } },
      { "name": "Column", "position": [0, -300], "sprite": { "size": [40, 400], "color": "00ff00", "fill": 0.5, "fillDirection": "vertical" } },
      { "name": "Dial", "position": [400, 0], "sprite": { "size": [200, 200], "color": "ffff00", "fill": 0.5, "fillDirection": "radial" } },
      { "name": "Off", "position": [700, 0], "sprite": { "size": [100, 100] }, "button": { "enabled": false } },
      { "name": "On", "position": [700, 200], "sprite": { "size": [100, 100] }, "button": {} } ] } ] })");
  const Image img = Draw(1920, 1080);
  auto at = [&](Vec2 design) {
    const Vec2 p = ViewTransform(1920, 1080).DesignToPixel(design);
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_TRUE(Near(at({-600, 0}), {0, 0, 255, 255}));   // the higher panel wins over depth 50
  EXPECT_TRUE(Near(at({-600, 80}), {255, 0, 0, 255}));  // the red one shows around it
  EXPECT_TRUE(Near(at({-300, 0}), {134, 133, 137, 255},
                   6));                                  // half white over the backdrop
  EXPECT_TRUE(Near(at({-150, 300}), {0, 255, 0, 255}));  // a quarter filled from the left
  EXPECT_TRUE(Near(at({-20, 300}), kBackground));
  EXPECT_TRUE(Near(at({0, -400}), {0, 255, 0, 255}));  // half filled from the bottom
  EXPECT_TRUE(Near(at({0, -200}), kBackground));
  EXPECT_TRUE(Near(at({450, 0}), {255, 255, 0, 255}));  // half a turn clockwise from the top
  EXPECT_TRUE(Near(at({350, 0}), kBackground));
  const Rgba off = at({700, 0}), on = at({700, 200});
  EXPECT_TRUE(Near(on, {255, 255, 255, 255}));
  EXPECT_LT(off.r, 160);  // a disabled button looks dimmed
}

TEST_F(DrawTest, AScrollViewClipsItsContent) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Scroll", "scroll": { "size": [400, 200], "content": "Content" }, "children": [
        { "name": "Content", "children": [
          { "name": "Long", "sprite": { "size": [300, 900], "color": "ffffff" } } ] } ] } ] } ] })");
  const Image img = Draw(1920, 1080);
  EXPECT_TRUE(Near(img.At(960, 540), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(img.At(960, 540 - 90), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(img.At(960, 540 - 120), kBackground));  // beyond the view's top edge
  EXPECT_TRUE(Near(img.At(960, 540 + 120), kBackground));
}

class FieldTest : public DrawTest {
 protected:
  void Build() {
    art = FreshDir("field_art");
    WritePng(art / "tile_test_0.png", 16, 16, {40, 120, 50, 255});
    WritePng(art / "tile_test_1.png", 16, 16, {90, 90, 100, 255});
    SceneObject& map = scene().CreateObject("Tile Map");
    auto& layer = map.AddComponent<TileMapLayer>();
    layer.map = TileMap(40, 24);
    layer.tileset = "test";
    for (int r = 0; r < 24; ++r)
      for (int c = 0; c < 40; ++c) layer.map.SetTile({c, r}, (r == 0 || c == 0) ? 1 : 0, r == 0);
    hero = &scene().CreateObject("Character");
    hero->SetLocalPosition({1.5f, -1.5f, 0});
    hero->AddComponent<Sprite>().spriteName = "Cat_down_0";
    hero->GetComponent<Sprite>()->size = {1, 1};
    SceneObject& cam = scene().CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    cam.AddComponent<CameraFollow>().target = hero->ref();
    SceneObject& ui = scene().CreateObject("2.UI Root");
    ui.AddComponent<UiRoot>();
    SceneObject& badge = scene().CreateObject("Sprite Badge", &ui);
    badge.SetLocalPosition({-900, 500, 0});
    badge.AddComponent<Sprite>().size = {60, 60};
  }
  DrawerOptions Options() {
    DrawerOptions o;
    o.artRoot = art;
    return o;
  }
  std::filesystem::path art;
  SceneObject* hero = nullptr;
};

TEST_F(FieldTest, TilesAndTheCharacterDrawUnderTheUi) {
  Build();
  const Image img = Draw(1920, 1080, Options());
  Keep(img, "field_corner");
  EXPECT_GT(canvas->drawer().lastStats().tiles, 150);
  // The camera keeps to the map: the character near the corner is off centre, up and left.
  const Vec2 eye = scene().Find("Main Camera")->position().xy();
  EXPECT_NEAR(eye.x, 5 * 16.0f / 9.0f, 1e-3);
  EXPECT_NEAR(eye.y, -5, 1e-3);
  const Camera& cam = *scene().Find("Main Camera")->GetComponent<Camera>();
  const Vec2 heroPx = ViewTransform(1920, 1080).DesignToPixel(cam.WorldToScreen({1.5f, -1.5f}));
  const Rgba h = img.At(static_cast<int>(heroPx.x), static_cast<int>(heroPx.y));
  EXPECT_FALSE(Near(h, {40, 120, 50, 255}));                // the character covers the grass
  EXPECT_TRUE(Near(img.At(900, 900), {40, 120, 50, 255}));  // grass elsewhere
  EXPECT_TRUE(Near(img.At(60, 40), {255, 255, 255, 255}));  // the UI sits on top
  EXPECT_TRUE(Near(img.At(5, 1075), {90, 90, 100, 255}));   // the wall column at the left edge
}

// A full-screen picture that lets nothing through hides the field and the UI under it, which are
// then not drawn at all; one that is see-through, smaller than the window or a frame with a
// see-through rim hides nothing.
TEST_F(FieldTest, WhatAnOpaqueFullScreenPictureHidesIsNotDrawn) {
  struct Case {
    const char* sprite;
    Vec2 size;
    float alpha;
    bool hides;
  };
  for (const Case& c : {Case{"", {1920, 1080}, 1, true}, Case{"", {2400, 1300}, 1, true},
                        Case{"", {1920, 1080}, 0.9f, false}, Case{"", {1900, 1080}, 1, false},
                        Case{"ui_panel", {1920, 1080}, 1, false}}) {
    Build();
    SceneObject& cover = scene().CreateObject("Sprite Cover", scene().Find("2.UI Root"));
    auto& sprite = cover.AddComponent<Sprite>();
    sprite.spriteName = c.sprite;
    sprite.size = c.size;
    sprite.color = {0.2f, 0.3f, 0.4f, c.alpha};
    sprite.depth = 10;
    Draw(1920, 1080, Options());
    const DrawStats& d = canvas->drawer().lastStats();
    EXPECT_EQ(d.tiles == 0, c.hides) << c.size.x << " " << c.alpha;
    EXPECT_EQ(d.sprites == 1, c.hides);  // the badge and the character go with the field
    for (const char* name : {"Tile Map", "Character", "Main Camera", "2.UI Root"})
      scene().Destroy(*scene().Find(name));
    engine.RunFrames(1);
  }
}

TEST_F(FieldTest, TheCameraFollowsIntoTheMiddle) {
  Build();
  hero->SetLocalPosition({20, -12, 0});
  const Image img = Draw(1920, 1080, Options());
  const Vec2 eye = scene().Find("Main Camera")->position().xy();
  EXPECT_FLOAT_EQ(eye.x, 20);
  EXPECT_FLOAT_EQ(eye.y, -12);
  EXPECT_FALSE(Near(img.At(960, 540), {40, 120, 50, 255}));  // the character at the centre
}

// The drawer keeps the camera it found, and finds it again when cameras come and go: with the
// camera switched off the field is not drawn, with a second one it is drawn through that.
TEST_F(FieldTest, TheFieldFollowsWhicheverCameraIsOn) {
  Build();
  const Rgba grass{40, 120, 50, 255};
  Draw(960, 540, Options());
  EXPECT_TRUE(Near(canvas->ReadPixels().At(700, 300), grass));
  SceneObject& first = *scene().Find("Main Camera");
  first.SetActive(false);
  engine.RunFrames(1);
  canvas->Draw(scene());
  EXPECT_TRUE(Near(canvas->ReadPixels().At(700, 300), kBackground)) << "no camera, no field";
  SceneObject& second = scene().CreateObject("Second Camera");
  second.AddComponent<Camera>();
  second.SetLocalPosition({20, -12, 0});
  engine.RunFrames(1);
  canvas->Draw(scene());
  EXPECT_GT(canvas->drawer().lastStats().tiles, 0);
  EXPECT_TRUE(Near(canvas->ReadPixels().At(480, 270), grass)) << "the map's middle, not the hero";
}

TEST_F(DrawTest, GeneratedTilesVaryOverTheMapAndWaterMoves) {
  SceneObject& map = scene().CreateObject("Tile Map");
  auto& layer = map.AddComponent<TileMapLayer>();
  layer.map = TileMap(20, 12);
  layer.tileset = "town";
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 20; ++c) layer.map.SetTile({c, r}, c < 10 ? 0 : 1, c >= 10);
  SceneObject& cam = scene().CreateObject("Main Camera");
  cam.AddComponent<Camera>();
  cam.SetLocalPosition({10, -6, 0});
  DrawerOptions o;
  o.artRoot = FreshDir("no_tile_art");
  o.tileSprite = [](const std::string& tileset, int32_t id) {
    return "tile_" + tileset + (id == 0 ? "_grass" : "_water");
  };
  const Image first = Draw(1920, 1080, o);
  Keep(first, "tiles_town");
  // One tile is 108 pixels here; compare the grass cells of one row with each other.
  std::set<std::vector<uint8_t>> grass;
  for (int c = 0; c < 8; ++c) {
    std::vector<uint8_t> cell;
    for (int y = 0; y < 108; y += 9)
      for (int x = 0; x < 108; x += 9) cell.push_back(first.At(c * 108 + 24 + x, 54 + 4 + y).g);
    grass.insert(cell);
  }
  EXPECT_GT(grass.size(), 1u);
  engine.RunFrames(15);  // a quarter of a second
  canvas->Draw(scene());
  const Image later = canvas->ReadPixels();
  EXPECT_GT(CountDifferent(later, 1100, 100, 1900, 1000, first.At(0, 0)), 0);
  int waterChanged = 0, grassChanged = 0;
  for (int y = 100; y < 1000; y += 7) {
    for (int x = 1100; x < 1900; x += 7) waterChanged += !Near(first.At(x, y), later.At(x, y), 0);
    for (int x = 24; x < 800; x += 7) grassChanged += !Near(first.At(x, y), later.At(x, y), 0);
  }
  EXPECT_GT(waterChanged, 100);
  EXPECT_EQ(grassChanged, 0);
}

TEST_F(FieldTest, ScreenshotsDrawWithTheWorldsSettings) {
  Build();
  WritePng(art / "ground_0.png", 16, 16, {200, 180, 40, 255});
  DrawerOptions settings = Options();
  settings.tileSprite = [](const std::string&, int32_t id) {
    return "ground_" + std::to_string(id);
  };
  world.Emplace<DrawerOptions>(settings);
  engine.RunFrames(1);
  const auto file = FreshDir("field_shot") / "field.png";
  ASSERT_TRUE(SaveScreenshot(engine, file, 480, 270));
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* px = static_cast<const uint8_t*>(rgba->pixels) + 200 * rgba->pitch + 300 * 4;
  EXPECT_TRUE(Near({px[0], px[1], px[2], 255}, {200, 180, 40, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

TEST_F(DrawTest, ScreenshotsAreWrittenAsPng) {
  Load(LabelLayout(R"({ "text": "Screenshot", "fontSize": 64 })"));
  engine.RunFrames(1);
  const auto dir = FreshDir("shots");
  ASSERT_TRUE(SaveScreenshot(engine, dir / "a.png", 640, 360));
  SDL_Surface* s = IMG_Load((dir / "a.png").string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 360);
  SDL_FreeSurface(s);
  // The canvas is kept for the next picture of the same size.
  OffscreenCanvas* kept = world.Find<OffscreenCanvas>();
  ASSERT_TRUE(SaveScreenshot(engine, dir / "b.png", 640, 360));
  EXPECT_EQ(world.Find<OffscreenCanvas>(), kept);
  EXPECT_FALSE(SaveScreenshot(engine, dir / "missing" / "c.png", 640, 360));
  EXPECT_FALSE(SaveScreenshot(engine, dir / "d.png", 0, 360));
}

}  // namespace
}  // namespace mk::sdltest
