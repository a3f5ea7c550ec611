#pragma once
// Small value types shared by the scene, the widgets and the physics: points, colours, rects.
// UI positions are in the 1920x1080 design frame (origin at the centre, y up); field positions
// are in map units (one tile = one unit).
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace mk {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Component-wise product (scales compose this way).
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Linear interpolation, written out so the float order stays the same everywhere.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // "rrggbb" or "rrggbbaa" (an optional leading '#'); nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view hex);
  // "rrggbb" when opaque, else "rrggbbaa"; lower case.
  std::string ToHex() const;
};

// Axis-aligned rectangle, y up.
struct Rect {
  float left = 0, bottom = 0, right = 0, top = 0;
  static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, c.x + size.x * 0.5f, c.y + size.y * 0.5f};
  }
  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return top - bottom; }
  constexpr Vec2 Center() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
  // Edges included: a tap on the border hits the widget.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace mk
