#include "engine/sdl/front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/ui/widgets.h"
#include "sdl_fixture.h"

namespace mk::sdltest {
namespace {

// Notes what the engine tells the scene: application events, clicks, the back key.
class Notes : public Cloneable<Notes> {
 public:
  explicit Notes(std::vector<std::string>* log) : log_(log) {}
  void OnApplicationPause(bool p) override { log_->push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { log_->push_back("quit"); }
  void OnClick() override { log_->push_back("click " + object().name()); }
  void Update(float) override {
    if (engine().input().backKeyDown()) log_->push_back("back");
  }

 private:
  std::vector<std::string>* log_;
};

SDL_Event WindowEvent(uint8_t what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

SDL_Event KeyEvent(SDL_Keycode key, bool down, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event MouseButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(uint32_t type, int64_t id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class FrontEndTest : public DrawTest {
 protected:
  FrontEndOptions Headless(int w = 960, int h = 540) {
    FrontEndOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.sound = false;
    return o;
  }
  void Frame(SdlFrontEnd& fe) { fe.Tick(engine.frameSeconds()); }
  std::vector<std::string> notes;
};

TEST_F(FrontEndTest, FocusPausesAndClosingTheWindowQuits) {
  scene().CreateObject("Notes").AddComponent<Notes>(&notes);
  SdlFrontEnd fe(engine, Headless());
  Frame(fe);
  fe.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(engine.paused());
  EXPECT_EQ(engine.Step(1.0), 0);  // nothing runs while away
  fe.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(engine.paused());
  fe.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_FALSE(fe.Tick(0.1));
  EXPECT_EQ(notes, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(FrontEndTest, TheWindowRemembersItsSizeAndFullScreen) {
  world.prefs().SetInt(SdlFrontEnd::kWidthKey, 800);
  world.prefs().SetInt(SdlFrontEnd::kHeightKey, 600);
  FrontEndOptions o;  // a real (dummy-driver) window, not headless
  o.sound = false;
  {
    SdlFrontEnd fe(engine, o);
    int w = 0, h = 0;
    SDL_GetWindowSize(fe.window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    fe.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 700));
    fe.HandleEvent(KeyEvent(SDLK_F11, true));
    EXPECT_TRUE(fe.fullscreen());
    fe.HandleEvent(KeyEvent(SDLK_RETURN, true, KMOD_LALT));
    EXPECT_FALSE(fe.fullscreen());
  }
  EXPECT_EQ(world.prefs().GetInt(SdlFrontEnd::kWidthKey), 1000);
  EXPECT_EQ(world.prefs().GetInt(SdlFrontEnd::kHeightKey), 700);
  EXPECT_FALSE(world.prefs().GetBool(SdlFrontEnd::kFullscreenKey, true));
  EXPECT_FALSE(world.prefs().HasPendingChanges());  // flushed
  // A headless run leaves the stored window alone.
  { SdlFrontEnd headless(engine, Headless(320, 200)); }
  EXPECT_EQ(world.prefs().GetInt(SdlFrontEnd::kWidthKey), 1000);
}

TEST_F(FrontEndTest, MouseAndTouchReachTheTopMostWidget) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Panel Under", "panel": { "depth": 1 }, "children": [
        { "name": "Sprite Under", "sprite": { "size": [300, 300] }, "button": {} } ] },
      { "name": "Panel Over", "panel": { "depth": 2 }, "children": [
        { "name": "Sprite Over", "sprite": { "size": [100, 100] }, "button": {} } ] },
      { "name": "Sprite Side", "position": [600, 0], "sprite": { "size": [100, 100] }, "button": {} } ] } ] })");
  for (const char* name : {"Sprite Under", "Sprite Over", "Sprite Side"})
    scene().Find(name)->AddComponent<Notes>(&notes);
  SdlFrontEnd fe(engine, Headless(960, 540));  // half the design frame
  fe.HandleEvent(MouseButton(true, 480, 270));
  Frame(fe);
  fe.HandleEvent(MouseButton(false, 480, 270));
  Frame(fe);
  fe.HandleEvent(MouseButton(true, 480 + 60, 270));  // outside the small one: the big one
  Frame(fe);
  fe.HandleEvent(MouseButton(false, 480 + 60, 270));
  Frame(fe);
  // A finger on the side button: fingers come as fractions of the window.
  fe.HandleEvent(Finger(SDL_FINGERDOWN, 77, (480.0f + 300) / 960, 0.5f));
  Frame(fe);
  fe.HandleEvent(Finger(SDL_FINGERUP, 77, (480.0f + 300) / 960, 0.5f));
  Frame(fe);
  EXPECT_EQ(notes, (std::vector<std::string>{"click Sprite Over", "click Sprite Under",
                                             "click Sprite Side"}));
}

TEST_F(FrontEndTest, AnAnchoredButtonIsTappedWhereItIsDrawnOnAWideWindow) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Sprite Gate", "anchor": "right", "position": [860, 0],
        "sprite": { "size": [100, 100], "color": "ff0000" }, "button": {} },
      { "name": "Sprite Middle", "position": [0, 0],
        "sprite": { "size": [100, 100], "color": "00ff00" }, "button": {} } ] } ] })");
  for (const char* name : {"Sprite Gate", "Sprite Middle"})
    scene().Find(name)->AddComponent<Notes>(&notes);
  SdlFrontEnd fe(engine, Headless(2560, 1080));  // 21:9 at scale 1: x shows +-1280
  Frame(fe);
  // The button keeps its distance to the window's right edge: its centre is 1280 + 1180.
  const Image img = fe.Capture();
  EXPECT_TRUE(Near(img.At(2460, 540), Rgba{255, 0, 0, 255}));
  EXPECT_TRUE(Near(img.At(1280 + 860, 540), kBackground));     // not its place in the 16:9 frame
  EXPECT_TRUE(Near(img.At(1280, 540), Rgba{0, 255, 0, 255}));  // unanchored: still centred
  auto click = [&](int x) {
    fe.HandleEvent(MouseButton(true, x, 540));
    Frame(fe);
    fe.HandleEvent(MouseButton(false, x, 540));
    Frame(fe);
  };
  click(1280 + 860);  // the old place is empty now
  click(2460 + 45);
  click(1280);
  EXPECT_EQ(notes, (std::vector<std::string>{"click Sprite Gate", "click Sprite Middle"}));
}

// A layout with a button anchored to the right edge and a plain middle; where the right edge is
// drawn tells the fit of the UI to the output.
constexpr const char* kEdgeLayout =
    R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
    { "name": "Sprite Gate", "anchor": "right", "position": [860, 0],
      "sprite": { "size": [100, 100], "color": "ff0000" } },
    { "name": "Sprite Middle", "sprite": { "size": [100, 100], "color": "00ff00" } } ] } ] })";

// The red button's centre in pixels of a picture: it keeps 100 design units from the right edge.
int GateX(const Image& img) {
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x)
    if (Near(img.At(x, img.height() / 2), Rgba{255, 0, 0, 255})) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? -1 : (first + last) / 2;
}

// The UI is fitted to the output only when something changed; whatever changed, what is drawn
// follows: a screenshot of another size in between, a root added later, a new window size.
TEST_F(FrontEndTest, TheUiFollowsTheOutputWhateverChanged) {
  Load(kEdgeLayout);
  SdlFrontEnd fe(engine, Headless(2560, 1080));  // 21:9: the right edge at design x 1280
  Frame(fe);
  EXPECT_NEAR(GateX(fe.Capture()), 2460, 2);
  const auto dir = FreshDir("fit_shots");
  ASSERT_TRUE(SaveScreenshot(engine, dir / "narrow.png", 1440, 1080));  // 4:3 between two frames
  Frame(fe);
  EXPECT_NEAR(GateX(fe.Capture()), 2460, 2);
  // A second root, made after the first frames, is fitted too.
  Load(R"({ "objects": [ { "name": "3.UI Root", "uiRoot": true, "children": [
      { "name": "Sprite Late", "anchor": "left", "position": [-860, 0],
        "sprite": { "size": [100, 100], "color": "0000ff" } } ] } ] })");
  Frame(fe);
  const Image late = fe.Capture();
  EXPECT_TRUE(Near(late.At(100, 540), Rgba{0, 0, 255, 255}));
  EXPECT_TRUE(Near(late.At(1280 - 860, 540), kBackground));
}

// Full screen and back give the picture any window of that size gives: the whole design frame,
// letterboxed, its edges where the window's are, every time.
TEST_F(FrontEndTest, FullScreenInAndOutDrawsAsAWindowOfThatSize) {
  Load(kEdgeLayout);
  FrontEndOptions o;  // a real window (the dummy driver here; the display's under a desktop)
  o.sound = false;
  o.width = 1200;
  o.height = 600;
  SdlFrontEnd fe(engine, o);
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) Frame(fe);
    return fe.Capture();
  };
  const Image windowed = settle();
  for (int round = 0; round < 2; ++round) {
    fe.HandleEvent(KeyEvent(SDLK_F11, true));
    ASSERT_TRUE(fe.fullscreen());
    const Image full = settle();
    Keep(full, "fullscreen_" + std::to_string(round));
    // The same layout in a window of the full screen's size.
    World otherWorld{
        WorldOptions{.deviceId = "test-device", .seed = 1, .inMemoryPreferences = true}};
    Engine other{otherWorld};
    other.RegisterScene("Scene Test", {});
    other.LoadScene("Scene Test");
    LoadLayoutText(*other.scene(), kEdgeLayout, "edge.json");
    other.RunFrames(1);
    OffscreenCanvas same(full.width(), full.height());
    same.Draw(*other.scene());
    const Image expected = same.ReadPixels();
    ASSERT_EQ(full.width(), expected.width());
    EXPECT_EQ(GateX(full), GateX(expected)) << "round " << round;
    EXPECT_TRUE(Near(full.At(full.width() / 2, full.height() / 2), Rgba{0, 255, 0, 255}));
    fe.HandleEvent(KeyEvent(SDLK_F11, true));
    ASSERT_FALSE(fe.fullscreen());
    const Image back = settle();
    ASSERT_EQ(back.width(), windowed.width());
    ASSERT_EQ(back.height(), windowed.height());
    EXPECT_EQ(GateX(back), GateX(windowed)) << "round " << round;
  }
}

// A window drawn in software keeps its pixels from frame to frame and is repainted only where
// something changed: what it shows is what a whole draw gives, a see-through dim over a moving
// sprite included, before and after the window changes size.
// Kept in the window's own pixels, or in a texture of its size (as with the GPU), a frame painted
// over the last one shows what a whole draw gives, also after a resize; drawn whole, nothing is
// kept. Every way shows the same pictures.
TEST_F(FrontEndTest, AWindowThatKeepsItsPictureShowsWhatAWholeDrawGives) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Sprite Mover", "position": [-400, 0], "sprite": { "size": [120, 120], "color": "ff0000" } },
      { "name": "Label Still", "position": [0, 300], "label": { "text": "still", "fontSize": 60 } },
      { "name": "Sprite Dim", "sprite": { "size": [4000, 4000], "color": "000000", "alpha": 0.5 } },
      { "name": "Sprite Frame", "position": [300, 0], "sprite": { "sprite": "ui_panel_parchment", "size": [500, 300] } } ] } ] })");
  using Kept = FrontEndOptions::Kept;
  SceneObject& mover = *scene().Find("Sprite Mover");
  const Vec3 start = mover.localPosition();
  std::vector<Image> pictures;  // of the first way
  for (const Kept kept : {Kept::Auto, Kept::Texture, Kept::None}) {
    SCOPED_TRACE(static_cast<int>(kept));
    mover.SetLocalPosition(start);
    FrontEndOptions o;  // a real window (the dummy driver here)
    o.sound = false;
    o.width = 960;
    o.height = 540;
    o.kept = kept;
    world.prefs().SetInt(SdlFrontEnd::kWidthKey, 960);  // the last one stored its size
    world.prefs().SetInt(SdlFrontEnd::kHeightKey, 540);
    SdlFrontEnd fe(engine, o);
    int partial = 0;
    size_t seen = 0;
    auto check = [&](const std::string& what) {
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(fe.window(), &w, &h);
      Frame(fe);  // shown
      mover.SetLocalPosition(mover.localPosition() + Vec3{37, 11, 0});
      const Image shown = fe.Capture();  // drawn over what was shown
      ASSERT_EQ(shown.width(), w);
      if (fe.drawer().lastStats().repainted < static_cast<int64_t>(w) * h) ++partial;
      fe.drawer().Invalidate();
      const Image whole = fe.Capture();
      ASSERT_EQ(fe.drawer().lastStats().repainted, static_cast<int64_t>(w) * h);
      EXPECT_TRUE(shown == whole) << what;
      if (kept == Kept::Auto)
        pictures.push_back(whole);
      else
        EXPECT_TRUE(seen < pictures.size() && whole == pictures[seen]) << what;
      ++seen;
    };
    for (int i = 0; i < 4; ++i) check("frame " + std::to_string(i));
    SDL_SetWindowSize(fe.window(), 800, 600);
    for (int i = 0; i < 4; ++i) check("resized, frame " + std::to_string(i));
    if (kept == Kept::None)
      EXPECT_EQ(partial, 0);
    else
      EXPECT_GE(partial, 6);
  }
}

// A frame that changes nothing of the kept picture is not shown again; a change, a lost picture
// (exposed) and a capture after such a frame still give the whole draw's pixels.
TEST_F(FrontEndTest, AStillPictureIsShownOnceAndChangesAreShown) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Sprite Back", "sprite": { "size": [2200, 1200], "sprite": "ui_panel_parchment" } },
      { "name": "Sprite Mover", "position": [-400, 0], "sprite": { "size": [120, 120], "color": "ff0000" } },
      { "name": "Sprite Frame", "position": [300, 0], "sprite": { "sprite": "ui_panel_parchment", "size": [500, 300] } } ] } ] })");
  SceneObject& mover = *scene().Find("Sprite Mover");
  SceneObject& back = *scene().Find("Sprite Back");
  using Kept = FrontEndOptions::Kept;
  for (const Kept kept : {Kept::Auto, Kept::Texture, Kept::None}) {
    SCOPED_TRACE(static_cast<int>(kept));
    FrontEndOptions o;
    o.sound = false;
    o.width = 960;
    o.height = 540;
    o.kept = kept;
    SdlFrontEnd fe(engine, o);
    for (int i = 0; i < 3; ++i) Frame(fe);
    const uint64_t shown = fe.presents();
    for (int i = 0; i < 5; ++i) Frame(fe);
    // Drawn whole, every frame is shown.
    EXPECT_EQ(fe.presents(), shown + (kept == Kept::None ? 5 : 0));
    // Captured as it stands, then drawn whole.
    const auto same = [&] {
      const Image now = fe.Capture();
      fe.drawer().Invalidate();
      return now == fe.Capture();
    };
    EXPECT_TRUE(same()) << "after still frames";
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"moved",
         [&] {
           mover.SetLocalPosition(mover.localPosition() + Vec3{37, 11, 0});
         }},
        // Most of the picture changes: with a texture, painted straight onto the window.
        {"all moved",
         [&] {
           back.SetLocalPosition(back.localPosition() + Vec3{-23, 9, 0});
         }},
        {"exposed", [&] {
           SDL_Event e{};
           e.type = SDL_WINDOWEVENT;
           e.window.event = SDL_WINDOWEVENT_EXPOSED;
           fe.HandleEvent(e);
         }}};
    for (const auto& [what, change] : changes) {
      Frame(fe);
      const uint64_t before = fe.presents();
      change();
      Frame(fe);
      EXPECT_EQ(fe.presents(), before + 1) << what;
      const bool onWindow = what == "all moved" && kept == Kept::Texture;
      EXPECT_EQ(fe.drawer().paintedOnWindow(), onWindow) << what;
      // At rest again, the texture is painted whole once and shown, then nothing more (drawn
      // whole, every frame is shown).
      const uint64_t each = kept == Kept::None ? 1 : 0;
      Frame(fe);
      EXPECT_EQ(fe.presents(), before + 1 + (onWindow ? 1 : each)) << what;
      Frame(fe);
      EXPECT_EQ(fe.presents(), before + 1 + (onWindow ? 1 : 2 * each)) << what;
      EXPECT_TRUE(same()) << what;
    }
  }
}

TEST_F(FrontEndTest, KeysMoveTheJoystickAndEscapeIsTheBackKey) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Movement", "position": [-600, -300], "joystick": { "radius": 100 } } ] } ] })");
  scene().CreateObject("Notes").AddComponent<Notes>(&notes);
  SdlFrontEnd fe(engine, Headless());
  Joystick& stick = *scene().Find("Movement")->GetComponent<Joystick>();
  fe.HandleEvent(KeyEvent(SDLK_RIGHT, true));
  Frame(fe);
  EXPECT_FLOAT_EQ(stick.horizontal(), 1);
  EXPECT_FLOAT_EQ(stick.vertical(), 0);
  fe.HandleEvent(KeyEvent(SDLK_w, true));
  Frame(fe);
  EXPECT_NEAR(stick.horizontal(), 0.7071f, 1e-3);
  EXPECT_NEAR(stick.vertical(), 0.7071f, 1e-3);
  EXPECT_TRUE(engine.input().GetKey("w"));
  fe.HandleEvent(KeyEvent(SDLK_RIGHT, false));
  fe.HandleEvent(KeyEvent(SDLK_w, false));
  Frame(fe);
  EXPECT_FALSE(stick.held());
  EXPECT_FLOAT_EQ(stick.horizontal(), 0);

  // Keys leave a stick that a finger holds alone.
  stick.SetAxes(0, -1);
  fe.HandleEvent(KeyEvent(SDLK_a, true));
  Frame(fe);
  EXPECT_FLOAT_EQ(stick.vertical(), -1);
  fe.HandleEvent(KeyEvent(SDLK_a, false));

  fe.HandleEvent(KeyEvent(SDLK_ESCAPE, true));
  Frame(fe);
  EXPECT_EQ(notes, (std::vector<std::string>{"back"}));
  // Focus lost lets every key go.
  fe.HandleEvent(KeyEvent(SDLK_d, true));
  fe.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  fe.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Frame(fe);
  EXPECT_FALSE(engine.input().GetKey("d"));
}

TEST_F(FrontEndTest, AHeadlessFrontEndCapturesWhatItWouldShow) {
  Load(R"({ "objects": [ { "name": "2.UI Root", "uiRoot": true, "children": [
      { "name": "Label Hello", "label": { "text": "안녕하세요", "fontSize": 80 } } ] } ] })");
  SdlFrontEnd fe(engine, Headless(640, 360));
  Frame(fe);
  const Image img = fe.Capture();
  ASSERT_EQ(img.width(), 640);
  ASSERT_EQ(img.height(), 360);
  EXPECT_GT(CountDifferent(img, 220, 160, 420, 200, kBackground), 300);
  const auto dir = FreshDir("fe_shots");
  EXPECT_TRUE(fe.SaveScreenshot(dir / "hello.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "hello.png"));
}

}  // namespace
}  // namespace mk::sdltest
