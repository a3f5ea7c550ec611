// A canvas that repaints only where a draw differs from the last one shows, at every frame, the
// picture a canvas that paints everything shows: while the game plays (a battle, the town, the
// world map, the bag), and when something inside a still panel changes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/harness/harness.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/screenshot.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"

namespace mk {
namespace {

class RepaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("MURKHOLD_LANG", "en", 1); }

  RepaintTest() {
    dir = std::filesystem::temp_directory_path() /
          ("mk-repaint-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    h = std::make_unique<Harness>(HarnessOptions{.dataDir = dir, .seed = 3});
    h->Tap("Sprite Start");
    h->Tap("Sprite Next");
    h->Tap("Sprite Start");
    h->Tap("Sprite Knight");
    h->Tap("Sprite CharOK");
    h->FillBag(35);
    h->Frames(5);
  }
  ~RepaintTest() override {
    kept.reset();
    whole.reset();
    h.reset();
    std::filesystem::remove_all(dir);
  }

  void Canvases(int w, int height, DrawerOptions wholeOptions = {},
                DrawerOptions keptOptions = {}) {
    kept = std::make_unique<OffscreenCanvas>(w, height, &h->world().log(), keptOptions);
    whole = std::make_unique<OffscreenCanvas>(w, height, &h->world().log(), wholeOptions);
  }

  // Draws `frames` frames on both canvases and compares them; counts the frames the kept canvas
  // repainted only in part. Stops at the first frame that differs.
  void Watch(int frames, const std::string& what) {
    for (int i = 0; i < frames; ++i) {
      h->engine().RunFrame(h->engine().frameSeconds());
      Compare(what + ", frame " + std::to_string(i));
      if (HasFailure()) return;
    }
  }
  void Compare(const std::string& what) {
    Scene& scene = *h->engine().scene();
    kept->Draw(scene);
    whole->drawer().Invalidate();
    whole->Draw(scene);
    const int64_t all = static_cast<int64_t>(kept->width()) * kept->height();
    if (kept->drawer().lastStats().repainted < all) ++partial;
    const Image a = kept->ReadPixels(), b = whole->ReadPixels();
    ASSERT_EQ(a.bytes().size(), b.bytes().size());
    int off = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.At(x, y) != b.At(x, y) && off++ == 0) {
          fx = x;
          fy = y;
        }
    EXPECT_EQ(off, 0) << what << ": first at " << fx << "," << fy;
  }
  SceneObject& Named(const char* name) {
    SceneObject* o = h->engine().scene()->Find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  void OpenBagWithDetail(bool onMap = false) {
    if (!onMap) h->Enter("NPC WorldMap");
    h->Wait(1.2);
    h->Tap("Sprite Stage Prog 1");
    h->Tap("Sprite Difficulty Yes");
    h->Frames(5);
    h->Tap("Sprite Inventory Frame");
    h->Wait(1);
    h->Tap("uiGridInvenR/0");
    h->Wait(1);
  }

  std::filesystem::path dir;
  std::unique_ptr<Harness> h;
  std::unique_ptr<OffscreenCanvas> kept, whole;
  int partial = 0;
};

TEST_F(RepaintTest, WhileTheGamePlaysEveryFrameMatchesAWholeDraw) {
  Canvases(960, 540);
  Watch(20, "town");
  h->Joystick(1, 0, 0.6);  // the camera moves: everything changes
  Watch(10, "town after walking");
  h->Enter("NPC WorldMap");
  Watch(90, "world map opening");
  h->Tap("Sprite Stage Prog 1");
  h->Tap("Sprite Difficulty Yes");
  Watch(30, "stage 1");
  h->Joystick(1, 0, 2.5);
  Watch(240, "a battle");  // gauges, hits, numbers, effects
  EXPECT_GT(partial, 200);
}

TEST_F(RepaintTest, APanelRepaintsWhatChangesInsideIt) {
  Canvases(960, 540);
  OpenBagWithDetail();
  Watch(10, "bag with detail");
  ASSERT_GT(partial, 5);
  const int64_t all = static_cast<int64_t>(kept->width()) * kept->height();
  Image before = kept->ReadPixels();
  // Each change lands on the kept canvas (its picture changes), in part of it.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a label's text",
       [&] { Named("lblInvenRGearPrice").GetComponent<Label>()->text = "999,999"; }},
      {"an icon",
       [&] { Named("sprInvenRGearIcon").GetComponent<Sprite>()->spriteName = "ui_btn_blue"; }},
      {"a slot hidden", [&] { Named("Sprite InvenL 4").SetActive(false); }},
      {"a button faded", [&] { Named("Sprite Equip").GetComponent<Sprite>()->color.a = 0.5f; }},
      {"the figure moved",
       [&] {
         SceneObject& o = Named("sprInvenLCharacter");
         o.SetLocalPosition(o.localPosition() + Vec3{7, 3, 0});
       }},
      {"another item chosen", [&] { h->Tap("uiGridInvenR/2"); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    partial = 0;
    h->engine().RunFrame(h->engine().frameSeconds());
    Compare(what);
    const Image after = kept->ReadPixels();
    EXPECT_FALSE(after == before) << what << " did not show";
    EXPECT_LT(kept->drawer().lastStats().repainted, all) << what;
    before = after;
    Watch(5, what);
  }
}

// The bag's detail panel covers the bag and most of the field: what it covers is skipped.
TEST_F(RepaintTest, WhatAnOpaquePanelCoversIsSkippedWithoutChangingAPixel) {
  Canvases(1920, 1080, DrawerOptions{.skipHidden = false});
  h->Enter("NPC WorldMap");
  Watch(60, "world map");
  OpenBagWithDetail(true);
  Watch(3, "bag with detail");
  EXPECT_GT(kept->drawer().lastStats().hidden, 100);
  EXPECT_EQ(whole->drawer().lastStats().hidden, 0);
}

// Drawn as a GPU renderer draws (pictures scaled at every draw), a frame whose middle is opaque
// copies it and hides what lies under it: the world map's panel hides the town.
TEST_F(RepaintTest, PicturesScaledAtEveryDrawSkipWhatAnOpaqueMiddleHides) {
  Canvases(1920, 1080, DrawerOptions{.prescale = false, .skipHidden = false},
           DrawerOptions{.prescale = false});
  h->Enter("NPC WorldMap");
  Watch(60, "world map");
  EXPECT_GT(kept->drawer().lastStats().hidden, 100);
  OpenBagWithDetail(true);
  Watch(3, "bag with detail");
}

TEST_F(RepaintTest, AnInvalidatedCanvasPaintsEverything) {
  Canvases(640, 360);
  Watch(3, "town");
  const int64_t all = static_cast<int64_t>(kept->width()) * kept->height();
  kept->drawer().Invalidate();
  Compare("after invalidating");
  EXPECT_EQ(kept->drawer().lastStats().repainted, all);
}

}  // namespace
}  // namespace mk
