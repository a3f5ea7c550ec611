#include "engine/sdl/view.h"

#include <gtest/gtest.h>

#include "engine/scene/camera_follow.h"

namespace mk {
namespace {

TEST(ViewTransform, LetterboxesTheDesignFrame) {
  struct Case {
    int w, h;
    float scale;
    PixelRect frame;
  };
  const Case cases[] = {
      {1920, 1080, 1, {0, 0, 1920, 1080}},
      {1280, 720, 2.0f / 3.0f, {0, 0, 1280, 720}},
      {3840, 2160, 2, {0, 0, 3840, 2160}},
      {2560, 1080, 1, {320, 0, 1920, 1080}},              // wide: bars left and right
      {1024, 768, 1024.0f / 1920, {0, 96, 1024, 576}},    // 4:3: bars above and below
      {1080, 1920, 0.5625f, {0, 656.25f, 1080, 607.5f}},  // a phone held upright
  };
  for (const Case& c : cases) {
    const ViewTransform v(c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_FLOAT_EQ(v.scale(), c.scale);
    EXPECT_FLOAT_EQ(v.frame().x, c.frame.x);
    EXPECT_FLOAT_EQ(v.frame().y, c.frame.y);
    EXPECT_FLOAT_EQ(v.frame().w, c.frame.w);
    EXPECT_FLOAT_EQ(v.frame().h, c.frame.h);
    // The frame's corners are the design frame's corners, y up.
    const Vec2 tl = v.DesignToPixel({-960, 540});
    EXPECT_FLOAT_EQ(tl.x, c.frame.x);
    EXPECT_FLOAT_EQ(tl.y, c.frame.y);
    const Vec2 br = v.DesignToPixel({960, -540});
    EXPECT_NEAR(br.x, c.frame.x + c.frame.w, 1e-3);
    EXPECT_NEAR(br.y, c.frame.y + c.frame.h, 1e-3);
    // The UI spans the whole window: its corners are the visible design size's corners, where
    // widgets anchored to a corner end up.
    const Vec2 half = v.visibleDesignSize() * 0.5f;
    const Vec2 corner = v.DesignToPixel({-half.x, half.y});
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
    const Vec2 far = v.DesignToPixel({half.x, -half.y});
    EXPECT_NEAR(far.x, c.w, 1e-2);
    EXPECT_NEAR(far.y, c.h, 1e-2);
  }
}

TEST(ViewTransform, PixelsAndDesignPointsRoundTrip) {
  const ViewTransform v(2560, 1080);
  for (Vec2 p : {Vec2{0, 0}, Vec2{-960, 540}, Vec2{123.5f, -77}, Vec2{1200, 0}}) {
    const Vec2 back = v.PixelToDesign(v.DesignToPixel(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The window's centre is the design origin; a tap on the side bar lies beyond x = 960.
  EXPECT_EQ(v.PixelToDesign({1280, 540}), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(v.PixelToDesign({2500, 540}).x, 1220);
  EXPECT_FLOAT_EQ(v.visibleDesignSize().x, 2560);
  EXPECT_FLOAT_EQ(v.visibleDesignSize().y, 1080);
}

TEST(ViewTransform, OddFramesAndDegenerateWindows) {
  const ViewTransform manual(800, 800, 1000,
                             500);  // a root with its own design size
  EXPECT_FLOAT_EQ(manual.scale(), 0.8f);
  EXPECT_FLOAT_EQ(manual.frame().y, 200);
  const ViewTransform zero(0, 0);  // a minimised window never divides by zero
  EXPECT_GT(zero.scale(), 0);
  const PixelRect r = ViewTransform(1920, 1080).ToPixels(Rect::FromCenter({100, 100}, {50, 20}));
  EXPECT_FLOAT_EQ(r.x, 1035);
  EXPECT_FLOAT_EQ(r.y, 430);
  EXPECT_FLOAT_EQ(r.w, 50);
  EXPECT_FLOAT_EQ(r.h, 20);
}

TEST(CameraFollow, StaysInsideTheMap) {
  const TileMap map(40, 20);  // x 0..40, y -20..0
  const Rect bounds = CameraFollow::MapRect(map);
  EXPECT_EQ(bounds, (Rect{0, -20, 40, 0}));
  const Vec2 half{8.8f, 5};
  struct Case {
    Vec2 target, expected;
  };
  const Case cases[] = {
      {{20, -10}, {20, -10}},        // in the middle: on the target
      {{1, -1}, {8.8f, -5}},         // top-left corner
      {{39, -19.5f}, {31.2f, -15}},  // bottom-right corner
      {{-50, 30}, {8.8f, -5}},       // far outside
  };
  for (const Case& c : cases) {
    const Vec2 got = CameraFollow::Clamp(c.target, half, bounds);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
  }
  // With a margin the view passes the edge by that much, no more.
  const Vec2 corner = CameraFollow::Clamp({1.5f, -18}, half, bounds, {3, 3});
  EXPECT_FLOAT_EQ(corner.x, 5.8f);
  EXPECT_FLOAT_EQ(corner.y, -18);
  const Vec2 far = CameraFollow::Clamp({-50, 30}, half, bounds, {3, 3});
  EXPECT_FLOAT_EQ(far.x, 5.8f);
  EXPECT_FLOAT_EQ(far.y, -2);
  // A map narrower than the view is centred on that axis.
  const Vec2 small = CameraFollow::Clamp({1, -1}, half, CameraFollow::MapRect(TileMap(10, 30)));
  EXPECT_FLOAT_EQ(small.x, 5);
  EXPECT_FLOAT_EQ(small.y, -5);
}

}  // namespace
}  // namespace mk
