#include "engine/sdl/scene_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/assets.h"
#include "engine/input/joystick.h"
#include "engine/log.h"
#include "engine/numeric.h"
#include "engine/physics/tile_map.h"
#include "engine/scene/camera.h"
#include "engine/scene/camera_follow.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"

namespace mk {
namespace {

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(FloatToInt32(v * 255.0f + 0.5f), 0, 255));
}

int Round(float v) { return FloatToInt32(std::floor(v + 0.5f)); }

bool UnderUiRoot(const Widget& w) {
  for (const SceneObject* o = &w.object(); o; o = o->parent())
    if (o->GetComponent<UiRoot>()) return true;
  return false;
}

// The pixel-art rings of the on-screen joystick.
Image Disc(int size, float inner, Rgba colour, Rgba rim) {
  Image img(size, size);
  const float c = static_cast<float>(size - 1) * 0.5f;
  const float outer = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > outer - 0.5f) continue;
      if (d > outer - 3.5f)
        img.Set(x, y, rim);
      else if (d >= inner)
        img.Set(x, y, colour);
    }
  return img;
}

// The opaque rect round the middle of an RGBA32 picture (a frame's fill), when there is a large
// one; sw stays 0 otherwise. Each row's opaque run through the middle column, then the rows kept
// that give the largest rect: a frame's rounded corners cost a few rows, not the whole rect.
void FindSolid(const SDL_Surface* s, int& sx, int& sy, int& sw, int& sh) {
  const auto alpha = [s](int x, int y) {
    return static_cast<const uint8_t*>(s->pixels)[static_cast<size_t>(y) * s->pitch + x * 4 + 3];
  };
  const int cx = s->w / 2, cy = s->h / 2;
  if (s->w < 16 || s->h < 16 || alpha(cx, cy) != 255) return;
  int y0 = cy, y1 = cy;
  while (y0 > 0 && alpha(cx, y0 - 1) == 255) --y0;
  while (y1 + 1 < s->h && alpha(cx, y1 + 1) == 255) ++y1;
  std::vector<int> left(static_cast<size_t>(y1 - y0 + 1)), right(left.size());
  for (int y = y0; y <= y1; ++y) {
    int l = cx, r = cx;
    while (l > 0 && alpha(l - 1, y) == 255) --l;
    while (r + 1 < s->w && alpha(r + 1, y) == 255) ++r;
    left[static_cast<size_t>(y - y0)] = l;
    right[static_cast<size_t>(y - y0)] = r;
  }
  // From all the rows, drop the top or the bottom one while that makes the rect larger.
  auto span = [&](int top, int bottom, int& l, int& r) {
    l = 0;
    r = s->w;
    for (int y = top; y <= bottom; ++y) {
      l = std::max(l, left[static_cast<size_t>(y - y0)]);
      r = std::min(r, right[static_cast<size_t>(y - y0)]);
    }
    return static_cast<int64_t>(r - l + 1) * (bottom - top + 1);
  };
  int top = y0, bottom = y1, l = 0, r = 0;
  int64_t best = span(top, bottom, l, r);
  for (;;) {
    int tl = 0, tr = 0, bl = 0, br = 0;
    const int64_t dropTop = top < cy ? span(top + 1, bottom, tl, tr) : -1;
    const int64_t dropBottom = bottom > cy ? span(top, bottom - 1, bl, br) : -1;
    if (std::max(dropTop, dropBottom) <= best) break;
    if (dropTop >= dropBottom) {
      ++top;
      best = dropTop;
    } else {
      --bottom;
      best = dropBottom;
    }
  }
  span(top, bottom, l, r);
  if (best < 4096) return;  // not worth the extra copies
  sx = l;
  sy = top;
  sw = r - l + 1;
  sh = bottom - top + 1;
}

struct Region {
  float x0, y0, x1, y1;  // pixels, y down
};

// A textured (or plain) quad or radial sector from vertices, so a partial fill keeps exact
// proportions however small the picture is.
void FillGeometry(const Region& dst, float fill, int direction, bool flipX, SDL_Color colour,
                  std::vector<SDL_Vertex>& verts, std::vector<int>& idx) {
  auto vertex = [&](float x, float y) {
    float u = dst.x1 > dst.x0 ? (x - dst.x0) / (dst.x1 - dst.x0) : 0;
    const float v = dst.y1 > dst.y0 ? (y - dst.y0) / (dst.y1 - dst.y0) : 0;
    if (flipX) u = 1 - u;
    return SDL_Vertex{{x, y}, colour, {u, v}};
  };
  auto quad = [&](float x0, float y0, float x1, float y1) {
    const int b = static_cast<int>(verts.size());
    verts.push_back(vertex(x0, y0));
    verts.push_back(vertex(x1, y0));
    verts.push_back(vertex(x1, y1));
    verts.push_back(vertex(x0, y1));
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  };
  if (direction == static_cast<int>(FillDirection::Horizontal)) {
    quad(dst.x0, dst.y0, dst.x0 + (dst.x1 - dst.x0) * fill, dst.y1);
  } else if (direction == static_cast<int>(FillDirection::Vertical)) {
    quad(dst.x0, dst.y1 - (dst.y1 - dst.y0) * fill, dst.x1, dst.y1);
  } else {
    // Clockwise from twelve o'clock.
    const float cx = (dst.x0 + dst.x1) * 0.5f, cy = (dst.y0 + dst.y1) * 0.5f;
    const float hw = (dst.x1 - dst.x0) * 0.5f, hh = (dst.y1 - dst.y0) * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    auto edge = [&](float a) {
      const float dx = std::sin(a), dy = -std::cos(a);
      const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
      const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
      const float t = std::min(tx, ty);
      return vertex(cx + dx * t, cy + dy * t);
    };
    const float pi = std::numbers::pi_v<float>;
    const float corner = std::atan2(hw, hh);
    const float end = fill * 2 * pi;
    std::vector<float> angles{0};
    for (float a : {corner, pi - corner, pi + corner, 2 * pi - corner})
      if (a < end) angles.push_back(a);
    angles.push_back(end);
    verts.push_back(vertex(cx, cy));
    for (float a : angles) verts.push_back(edge(a));
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i)
      idx.insert(idx.end(), {0, i, i + 1});
  }
}

}  // namespace

// Every draw is recorded first. When the output keeps its pixels from the last draw, only the
// places where the record differs from the last one are painted again, each from the background
// up, with the same calls a whole draw makes: the same pixels, at a fraction of the cost while
// little moves (an open panel over a still field).
struct SceneDrawer::Retained {
  struct Op {
    enum class Kind : uint8_t { Copy, CopyF, CopyEx, Fill, Geometry, Dim };
    Kind kind = Kind::Copy;
    uint8_t flip = 0;
    bool clipped = false;
    bool sourced = false;  // a part of the texture, not all of it
    // Draws the same pixels inside any clip that holds them: plain copies, fills and dims. The
    // renderer may place a scaled, turned or triangle draw a little differently once it is cut,
    // so one of those is only ever painted whole.
    bool exact = false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color colour{};  // the texture's colour and alpha, a fill's colour, a dim's colour
    SDL_Texture* texture = nullptr;
    uintptr_t serial = 0;  // which texture: a new one may take a freed one's address
    SDL_Rect source{}, clip{}, bounds{};
    SDL_FRect to{};
    double angle = 0;
    uint32_t vertex = 0, vertices = 0, index = 0, indices = 0;  // geometry, in the frame's lists
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int w = 0, h = 0;
    SDL_Color background{};
    const void* output = nullptr;
  };

  SDL_Renderer* renderer;
  // The renderer cuts a draw by its clip pixel by pixel (a GPU's scissor): every draw is the same
  // inside any clip.
  bool clipsExactly = false;
  Frame now, last;
  // Per draw of `now`: skipped, or drawn only inside parts[first, first + count).
  std::vector<uint8_t> hidden;
  std::vector<std::pair<uint32_t, uint32_t>> partsOf;
  std::vector<SDL_Rect> parts;
  bool lastShown = false;  // the output holds what `last` draws
  bool clipOn = false;
  SDL_Rect clip{};
  // The clip the renderer has while painting.
  bool paintClipOn = false;
  SDL_Rect paintClip{};

  explicit Retained(SDL_Renderer* r) : renderer(r) {}

  static uintptr_t Serial(SDL_Texture* t) {
    if (!t) return 0;
    static std::atomic<uintptr_t> next{0};
    auto s = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t));
    if (s == 0) {
      s = ++next;
      SDL_SetTextureUserData(t, reinterpret_cast<void*>(s));
    }
    return s;
  }

  void Begin(int w, int h, SDL_Color background, const void* output) {
    now.ops.clear();
    now.vertices.clear();
    now.indices.clear();
    now.w = w;
    now.h = h;
    now.background = background;
    now.output = output;
    clipOn = false;
  }

  void SetClip(const SDL_Rect* r) {
    clipOn = r != nullptr;
    if (r) clip = *r;
  }

  // Kept when it reaches the output; `reach` holds every pixel it may change.
  void Push(Op op, SDL_Rect reach) {
    const SDL_Rect output{0, 0, now.w, now.h};
    if (!SDL_IntersectRect(&reach, &output, &reach)) return;
    if (clipOn && !SDL_IntersectRect(&reach, &clip, &reach)) return;
    op.clipped = clipOn;
    op.clip = clipOn ? clip : SDL_Rect{};
    op.bounds = reach;
    now.ops.push_back(op);
  }

  static SDL_Rect Reach(const SDL_FRect& r, int margin) {
    const int x0 = FloatToInt32(std::floor(r.x)) - margin;
    const int y0 = FloatToInt32(std::floor(r.y)) - margin;
    const int x1 = FloatToInt32(std::ceil(r.x + r.w)) + margin;
    const int y1 = FloatToInt32(std::ceil(r.y + r.h)) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
  }

  Op Textured(Op::Kind kind, SDL_Texture* t, const SDL_Rect* from) {
    Op op;
    op.kind = kind;
    op.texture = t;
    op.serial = Serial(t);
    SDL_GetTextureColorMod(t, &op.colour.r, &op.colour.g, &op.colour.b);
    SDL_GetTextureAlphaMod(t, &op.colour.a);
    SDL_GetTextureBlendMode(t, &op.blend);
    if (from) {
      op.sourced = true;
      op.source = *from;
    }
    return op;
  }

  void Copy(SDL_Texture* t, const SDL_Rect* from, const SDL_Rect& to) {
    Op op = Textured(Op::Kind::Copy, t, from);
    op.to = {static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w),
             static_cast<float>(to.h)};
    int w = 0, h = 0;
    if (from) {
      w = from->w;
      h = from->h;
    } else {
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    }
    op.exact = w == to.w && h == to.h;
    Push(op, to);
  }

  void CopyF(SDL_Texture* t, const SDL_Rect* from, const SDL_FRect& to) {
    Op op = Textured(Op::Kind::CopyF, t, from);
    op.to = to;
    Push(op, Reach(to, 1));
  }

  void CopyEx(SDL_Texture* t, const SDL_FRect& to, double angle, int flip) {
    Op op = Textured(Op::Kind::CopyEx, t, nullptr);
    op.to = to;
    op.angle = angle;
    op.flip = static_cast<uint8_t>(flip);
    SDL_FRect reach = to;
    if (angle != 0) {
      // Turned about its middle: within the circle through its corners.
      const float r = std::sqrt(to.w * to.w + to.h * to.h) * 0.5f;
      reach = {to.x + to.w * 0.5f - r, to.y + to.h * 0.5f - r, 2 * r, 2 * r};
    }
    Push(op, Reach(reach, 2));
  }

  // With the renderer's draw colour and blend mode.
  void Fill(const SDL_FRect& r) {
    Op op;
    op.kind = Op::Kind::Fill;
    SDL_GetRenderDrawColor(renderer, &op.colour.r, &op.colour.g, &op.colour.b, &op.colour.a);
    SDL_GetRenderDrawBlendMode(renderer, &op.blend);
    op.to = r;
    op.exact = true;
    Push(op, Reach(r, 1));
  }

  void Geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx) {
    if (idx.empty()) return;
    Op op = t ? Textured(Op::Kind::Geometry, t, nullptr) : Op{};
    op.kind = Op::Kind::Geometry;
    if (!t) SDL_GetRenderDrawBlendMode(renderer, &op.blend);
    op.vertex = static_cast<uint32_t>(now.vertices.size());
    op.vertices = static_cast<uint32_t>(verts.size());
    op.index = static_cast<uint32_t>(now.indices.size());
    op.indices = static_cast<uint32_t>(idx.size());
    float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : verts) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    now.vertices.insert(now.vertices.end(), verts.begin(), verts.end());
    now.indices.insert(now.indices.end(), idx.begin(), idx.end());
    Push(op, Reach({x0, y0, x1 - x0, y1 - y0}, 1));
  }

  void Dim(const SDL_Rect& where, SDL_Color colour) {
    Op op;
    op.kind = Op::Kind::Dim;
    op.source = where;
    op.colour = colour;
    op.exact = true;
    Push(op, where);
  }

  static bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  }
  static bool SameOp(const Op& a, const Frame& fa, const Op& b, const Frame& fb) {
    if (a.kind != b.kind || a.flip != b.flip || a.clipped != b.clipped || a.sourced != b.sourced ||
        a.blend != b.blend || a.texture != b.texture || a.serial != b.serial ||
        a.colour.r != b.colour.r || a.colour.g != b.colour.g || a.colour.b != b.colour.b ||
        a.colour.a != b.colour.a || a.angle != b.angle || !SDL_RectEquals(&a.source, &b.source) ||
        !SDL_RectEquals(&a.clip, &b.clip) || !SDL_RectEquals(&a.bounds, &b.bounds) ||
        !SameFRect(a.to, b.to) || a.vertices != b.vertices || a.indices != b.indices)
      return false;
    for (uint32_t i = 0; i < a.vertices; ++i) {
      const SDL_Vertex& va = fa.vertices[a.vertex + i];
      const SDL_Vertex& vb = fb.vertices[b.vertex + i];
      if (va.position.x != vb.position.x || va.position.y != vb.position.y ||
          va.tex_coord.x != vb.tex_coord.x || va.tex_coord.y != vb.tex_coord.y ||
          va.color.r != vb.color.r || va.color.g != vb.color.g || va.color.b != vb.color.b ||
          va.color.a != vb.color.a)
        return false;
    }
    return std::equal(fa.indices.begin() + a.index, fa.indices.begin() + a.index + a.indices,
                      fb.indices.begin() + b.index);
  }

  static int64_t Area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }
  static bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }

  // Rects that overlap become one; too many become their bounding rect.
  static void Merge(std::vector<SDL_Rect>& rects) {
    constexpr size_t kMostRects = 24;
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < rects.size() && !merged; ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          if (SDL_HasIntersection(&rects[i], &rects[j])) {
            SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
            rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
            merged = true;
            break;
          }
    }
    if (rects.size() > kMostRects) {
      SDL_Rect all = rects[0];
      for (const SDL_Rect& r : rects) SDL_UnionRect(&all, &r, &all);
      rects = {all};
    }
  }

  // Where `now` draws differently from `last`; false when that is most of the output.
  bool Changes(std::vector<SDL_Rect>& dirty) const {
    const std::vector<Op>& a = last.ops;
    const std::vector<Op>& b = now.ops;
    auto add = [&](const Op& op) { dirty.push_back(op.bounds); };
    // Walked side by side; where they part, a few draws that came or went are skipped to where
    // they meet again.
    constexpr size_t kLookAhead = 16;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
      if (SameOp(a[i], last, b[j], now)) {
        ++i;
        ++j;
        continue;
      }
      size_t skip = 0;
      bool inA = false;
      for (size_t k = 1; k <= kLookAhead && !skip; ++k) {
        if (i + k < a.size() && SameOp(a[i + k], last, b[j], now)) {
          skip = k;
          inA = true;
        } else if (j + k < b.size() && SameOp(a[i], last, b[j + k], now)) {
          skip = k;
        }
      }
      if (skip == 0) {  // changed in place
        add(a[i++]);
        add(b[j++]);
      } else if (inA) {
        for (size_t k = 0; k < skip; ++k) add(a[i++]);
      } else {
        for (size_t k = 0; k < skip; ++k) add(b[j++]);
      }
    }
    while (i < a.size()) add(a[i++]);
    while (j < b.size()) add(b[j++]);
    // So many changes are not worth sorting out: all of it is painted.
    constexpr size_t kMostChanges = 256;
    if (dirty.size() > kMostChanges) return false;
    // A draw that must be painted whole widens the places it touches, until none grows.
    const int64_t most = Area({0, 0, now.w, now.h}) * 3 / 5;
    for (int round = 0; round < 16; ++round) {
      Merge(dirty);
      int64_t area = 0;
      for (const SDL_Rect& r : dirty) area += Area(r);
      if (area > most) return false;
      bool grown = false;
      for (const Op& op : b) {
        if (op.exact || clipsExactly) continue;
        for (SDL_Rect& r : dirty)
          if (SDL_HasIntersection(&op.bounds, &r) && !Holds(r, op.bounds)) {
            SDL_UnionRect(&r, &op.bounds, &r);
            grown = true;
          }
      }
      if (!grown) return true;
    }
    return false;
  }

  // Where it writes every pixel whatever lay under it: an unblended copy to whole pixels.
  bool Covers(const Op& op, SDL_Rect& where) const {
    if (op.blend != SDL_BLENDMODE_NONE) return false;
    if (op.kind == Op::Kind::Copy) {
      where = op.bounds;  // no margin: exactly its rect, cut by its clip and the output
      return true;
    }
    const auto whole = [](float v) { return std::floor(v) == v; };
    if (op.kind != Op::Kind::CopyF || !whole(op.to.x) || !whole(op.to.y) || !whole(op.to.w) ||
        !whole(op.to.h))
      return false;
    where = {static_cast<int>(op.to.x), static_cast<int>(op.to.y), static_cast<int>(op.to.w),
             static_cast<int>(op.to.h)};
    const SDL_Rect output{0, 0, now.w, now.h};
    if (!SDL_IntersectRect(&where, &output, &where)) return false;
    return !op.clipped || SDL_IntersectRect(&where, &op.clip, &where);
  }

  // `r` less `cut`: up to four rects round it.
  static void Subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
    SDL_Rect in{};
    if (!SDL_IntersectRect(&r, &cut, &in)) {
      out.push_back(r);
      return;
    }
    if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
    if (in.y + in.h < r.y + r.h) out.push_back({r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
    if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
    if (in.x + in.w < r.x + r.w) out.push_back({in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
  }

  // What later opaque copies paint over changes no pixel of the picture: a draw they cover
  // entirely is skipped, and a large draw that looks the same under any clip (a dim behind a
  // panel) is drawn only round them.
  // look: false finds nothing hidden.
  void FindHidden(bool look) {
    const std::vector<Op>& ops = now.ops;
    hidden.assign(ops.size(), 0);
    parts.clear();
    partsOf.assign(ops.size(), {0, 0});
    if (!look) return;
    constexpr size_t kMostCovers = 8, kMostParts = 8;
    constexpr int64_t kSmallestCover = 64 * 64, kSmallestCut = 64 * 64;
    // The largest opaque copies met so far, from the last draw back, largest first.
    std::vector<SDL_Rect> covers;
    std::vector<SDL_Rect> pieces, next;
    for (size_t i = ops.size(); i-- > 0;) {
      const Op& op = ops[i];
      for (const SDL_Rect& c : covers)
        if (Holds(c, op.bounds)) {
          hidden[i] = 1;
          break;
        }
      if (hidden[i]) continue;
      if (op.exact && Area(op.bounds) >= kSmallestCut) {
        // The largest covers first; one that would cut it into too many parts is left out.
        pieces.assign(1, op.bounds);
        for (const SDL_Rect& c : covers) {
          next.clear();
          for (const SDL_Rect& p : pieces) Subtract(p, c, next);
          if (next.size() <= kMostParts) pieces.swap(next);
        }
        if (pieces.empty()) {
          hidden[i] = 1;
          continue;
        }
        if (!(pieces.size() == 1 && SDL_RectEquals(&pieces[0], &op.bounds))) {
          partsOf[i] = {static_cast<uint32_t>(parts.size()), static_cast<uint32_t>(pieces.size())};
          parts.insert(parts.end(), pieces.begin(), pieces.end());
        }
      }
      SDL_Rect cover{};
      if (!Covers(op, cover) || Area(cover) < kSmallestCover) continue;
      if (covers.size() == kMostCovers) {
        if (Area(covers.back()) >= Area(cover)) continue;
        covers.pop_back();
      }
      covers.insert(
          std::upper_bound(covers.begin(), covers.end(), cover,
                           [](const SDL_Rect& x, const SDL_Rect& y) { return Area(x) > Area(y); }),
          cover);
    }
  }

  void SetPaintClip(const SDL_Rect* r) {
    if (!r && !paintClipOn) return;
    if (r && paintClipOn && SDL_RectEquals(r, &paintClip)) return;
    paintClipOn = r != nullptr;
    if (r) paintClip = *r;
    SDL_RenderSetClipRect(renderer, r);
  }
};

void SceneDrawer::Invalidate() { retained_->lastShown = false; }

void SceneDrawer::Paint() {
  Retained& k = *retained_;
  using Op = Retained::Op;
  const Retained::Frame& f = k.now;
  auto draw = [&](const Op& op, const SDL_Rect* within) {
    SDL_Rect clip = op.clip;
    bool on = op.clipped;
    if (within) {
      if (!on) {
        clip = *within;
        on = true;
      } else if (!SDL_IntersectRect(&op.clip, within, &clip)) {
        return;
      }
    }
    k.SetPaintClip(on ? &clip : nullptr);
    if (op.texture) {
      SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
      SDL_SetTextureAlphaMod(op.texture, op.colour.a);
      SDL_SetTextureBlendMode(op.texture, op.blend);
    }
    const SDL_Rect* from = op.sourced ? &op.source : nullptr;
    switch (op.kind) {
      case Op::Kind::Copy: {
        const SDL_Rect to{static_cast<int>(op.to.x), static_cast<int>(op.to.y),
                          static_cast<int>(op.to.w), static_cast<int>(op.to.h)};
        SDL_RenderCopy(renderer_, op.texture, from, &to);
        break;
      }
      case Op::Kind::CopyF:
        SDL_RenderCopyF(renderer_, op.texture, from, &op.to);
        break;
      case Op::Kind::CopyEx:
        SDL_RenderCopyExF(renderer_, op.texture, from, &op.to, op.angle, nullptr,
                          static_cast<SDL_RendererFlip>(op.flip));
        break;
      case Op::Kind::Fill:
        SDL_SetRenderDrawColor(renderer_, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_RenderFillRectF(renderer_, &op.to);
        break;
      case Op::Kind::Geometry:
        if (!op.texture) SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_RenderGeometry(renderer_, op.texture, f.vertices.data() + op.vertex,
                           static_cast<int>(op.vertices), f.indices.data() + op.index,
                           static_cast<int>(op.indices));
        break;
      case Op::Kind::Dim:
        BlendDim(op.source, op.colour);
        break;
    }
  };
  const SDL_Color bg = f.background;
  const bool keeps = (prescale_ && output_ != nullptr) || keptOutput_ != nullptr;
  const bool same = keeps && k.lastShown && k.last.w == f.w && k.last.h == f.h &&
                    k.last.output == f.output && k.last.background.r == bg.r &&
                    k.last.background.g == bg.g && k.last.background.b == bg.b;
  k.FindHidden(options_.skipHidden);
  const std::vector<uint8_t>& hidden = k.hidden;
  // Draws op i within `r` (nullptr: anywhere), only in its parts when it has some.
  auto drawIn = [&](size_t i, const SDL_Rect* r) {
    const auto [first, count] = k.partsOf[i];
    if (count == 0) {
      draw(f.ops[i], r);
      return;
    }
    for (uint32_t p = first; p < first + count; ++p) {
      SDL_Rect part = k.parts[p];
      if (!r || SDL_IntersectRect(&k.parts[p], r, &part)) draw(f.ops[i], &part);
    }
  };
  std::vector<SDL_Rect> changed;
  if (same && k.Changes(changed)) {
    for (const SDL_Rect& r : changed) {
      k.SetPaintClip(&r);
      SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_, &r);  // the clear, here
      for (size_t i = 0; i < f.ops.size(); ++i)
        if (!hidden[i] && SDL_HasIntersection(&f.ops[i].bounds, &r)) drawIn(i, &r);
      stats_.repainted += Retained::Area(r);
    }
  } else {
    k.SetPaintClip(nullptr);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < f.ops.size(); ++i)
      if (!hidden[i]) drawIn(i, nullptr);
    stats_.repainted = static_cast<int64_t>(f.w) * f.h;
  }
  stats_.hidden = static_cast<int>(std::count(hidden.begin(), hidden.end(), 1));
  k.SetPaintClip(nullptr);
  std::swap(k.last, k.now);
  k.lastShown = keeps;
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Log* log, DrawerOptions options)
    : renderer_(renderer),
      log_(log),
      options_(std::move(options)),
      sprites_(renderer, options_.artRoot.empty() ? AssetsDir() / "art" : options_.artRoot, log),
      text_(renderer,
            options_.fonts.regular.empty() ? TextRenderer::DefaultFonts() : options_.fonts, log) {
  if (!options_.tileSprite) options_.tileSprite = DefaultTileSprite;
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  prescale_ = options_.prescale && software;
  sprites_.KeepPixels(prescale_);
  // Fills in the output's own channel order, so copying one is the plain blend of pixels.
  uint32_t target = SDL_PIXELFORMAT_RGBA32;  // an offscreen canvas
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
    target = SDL_GetWindowPixelFormat(window);
  int bpp = 0;
  uint32_t r = 0, g = 0, b = 0, a = 0;
  outputFormat_ = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_PixelFormatEnumToMasks(target, &bpp, &r, &g, &b, &a) && bpp == 32) {
    const uint32_t alpha = ~(r | g | b);  // where the output keeps none, the fill keeps its alpha
    if (const uint32_t f = SDL_MasksToPixelFormatEnum(32, r, g, b, alpha);
        f != SDL_PIXELFORMAT_UNKNOWN)
      outputFormat_ = f;
  }
  spriteGeneration_ = sprites_.generation();
  retained_ = std::make_unique<Retained>(renderer_);
  retained_->clipsExactly = !software;
}

SceneDrawer::~SceneDrawer() {
  for (auto& [key, picture] : scaled_) SDL_DestroyTexture(picture.texture);
}

std::string SceneDrawer::DefaultTileSprite(const std::string& tileset, int32_t id) {
  return "tile_" + tileset + "_" + std::to_string(id);
}

ViewTransform SceneDrawer::ViewFor(Scene* scene) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The same roots, active the same way, give the same root: no walk per frame.
  if (scene != viewScene_ || UiRoot::changes() != viewChanges_) {
    viewScene_ = scene;
    viewChanges_ = UiRoot::changes();
    viewRoot_ = scene ? scene->FindComponent<UiRoot>(Search::ActiveOnly) : nullptr;
  }
  const UiRoot* root = viewRoot_;
  return root ? ViewTransform(w, h, root->manualWidth, root->manualHeight) : ViewTransform(w, h);
}

void SceneDrawer::FitUiToWindow(Scene& scene, int pixelWidth, int pixelHeight) {
  // Shared by every drawer: a screenshot of another size refits, and the window refits after it.
  static struct {
    const Scene* scene = nullptr;
    int w = 0, h = 0;
    uint64_t changes = 0;
  } fitted;
  if (fitted.scene == &scene && fitted.w == pixelWidth && fitted.h == pixelHeight &&
      fitted.changes == UiRoot::changes())
    return;
  for (UiRoot* root : scene.FindComponents<UiRoot>(Search::All))
    root->SetVisibleSize(
        ViewTransform(pixelWidth, pixelHeight, root->manualWidth, root->manualHeight)
            .visibleDesignSize());
  fitted = {&scene, pixelWidth, pixelHeight, UiRoot::changes()};
}

void SceneDrawer::Draw(Scene& scene) {
  ++draws_;
  if (spriteGeneration_ != sprites_.generation()) {
    // The pictures scaled from went away.
    for (auto& [key, picture] : scaled_) SDL_DestroyTexture(picture.texture);
    scaled_.clear();
    scaledPixels_ = 0;
    croppedInDraw_.clear();
    spriteGeneration_ = sprites_.generation();
  }
  // Another scene: the last one's pictures go before this one's are made.
  if (scene.serial() != drawnScene_) DropUnusedScaled(true);
  drawnScene_ = scene.serial();
  view_ = ViewFor(&scene);
  // What is drawn and what is tapped agree: anchored widgets follow this output's edges.
  FitUiToWindow(scene, view_.pixelWidth(), view_.pixelHeight());
  stats_ = {};
  clipOwner_ = nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  retained_->paintClipOn = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const Color& bg = options_.background;
  retained_->Begin(view_.pixelWidth(), view_.pixelHeight(),
                   {Byte(bg.r), Byte(bg.g), Byte(bg.b), 255},
                   output_ ? static_cast<const void*>(output_) : keptOutput_);

  // The same cameras, live the same way, give the same camera: no walk per frame.
  if (scene.serial() != cameraScene_ || Camera::changes() != cameraChanges_) {
    cameraScene_ = scene.serial();
    cameraChanges_ = Camera::changes();
    camera_ = nullptr;
    for (Camera* c : scene.FindComponents<Camera>(Search::ActiveOnly))
      if (c->isActiveAndEnabled()) {
        camera_ = c;
        break;
      }
  }
  Camera* camera = camera_;
  const std::vector<Widget*> widgets = UiEvents::CollectWidgets(scene);
  // What an opaque picture over the whole output hides is not drawn.
  size_t first = 0;
  bool covered = false;
  for (size_t i = widgets.size(); i-- > 0 && !covered;) {
    if (camera && !UnderUiRoot(*widgets[i])) continue;
    if (CoversOutput(*widgets[i])) {
      first = i;
      covered = true;
    }
  }
  if (camera) DrawField(scene, *camera, widgets, covered);

  for (size_t i = first; i < widgets.size(); ++i) {
    Widget& w = *widgets[i];
    if (camera && !UnderUiRoot(w)) continue;  // drawn with the field
    DrawWidget(w, UiPlacement(w));
  }
  Paint();
  text_.EndFrame();
  DropUnusedScaled(false);
  stats_.keptPixels = scaledPixels_;
}

bool SceneDrawer::CoversOutput(Widget& w) {
  auto* sprite = CachedCast<Sprite>(&w);
  if (!sprite || sprite->fillAmount < 1 || Byte(w.FinalAlpha()) != 255) return false;
  if (!sprite->spriteName.empty() && !sprites_.Get(sprite->spriteName).opaque) return false;
  for (const SceneObject* o = w.object().parent(); o; o = o->parent())
    if (o->GetComponent<ScrollView>()) return false;  // clipped
  const Placement at = UiPlacement(w);
  if (at.rotation != 0) return false;
  // The edges DrawTexture gives it.
  const Vec2 c = view_.DesignToPixel(at.centre);
  const float hw = at.size.x * view_.scale() * 0.5f, hh = at.size.y * view_.scale() * 0.5f;
  return Round(c.x - hw) <= 0 && Round(c.y - hh) <= 0 && Round(c.x + hw) >= view_.pixelWidth() &&
         Round(c.y + hh) >= view_.pixelHeight();
}

void SceneDrawer::DrawField(Scene& scene, Camera& camera, const std::vector<Widget*>& widgets,
                            bool hidden) {
  if (auto* follow = camera.object().GetComponent<CameraFollow>()) {
    const Vec2 v = view_.visibleDesignSize();
    follow->viewAspect = v.x / v.y;
    follow->Apply();
  }
  if (hidden) return;  // the camera still follows
  for (TileMapLayer* layer : scene.FindComponents<TileMapLayer>(Search::ActiveOnly))
    if (layer->isActiveAndEnabled()) DrawTiles(*layer, camera, scene.time().realTime());

  struct Item {
    Widget* w;
    float y;
  };
  std::vector<Item> items;
  for (Widget* w : widgets)
    if (!UnderUiRoot(*w)) items.push_back({w, w->object().position().y});
  // Lower on the map is nearer the viewer: drawn later.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.w->depth != b.w->depth) return a.w->depth < b.w->depth;
    return a.y > b.y;
  });
  for (const Item& i : items) DrawWidget(*i.w, FieldPlacement(*i.w, camera));
}

const SceneDrawer::TileLook& SceneDrawer::Look(const std::string& tileset, int32_t id) {
  const auto key = std::make_pair(tileset, id);
  if (auto it = tileLooks_.find(key); it != tileLooks_.end()) return it->second;
  TileLook look;
  const std::string base = options_.tileSprite(tileset, id);
  // An art file of the tile stands alone; generated tiles come in four variants "<name>_<v>".
  if (!sprites_.HasFile(base) && sprites_.Generates(base + "_0")) {
    look.count = 0;
    for (int v = 0; v < 4; ++v) {
      const std::string name = base + "_" + std::to_string(v);
      if (sprites_.Generates(name))
        look.pictures[static_cast<size_t>(look.count++)] = &sprites_.Get(name);
    }
    for (const char* moving : {"_water", "_shallows", "_lava"}) {
      const std::string_view m(moving);
      look.animated = look.animated || (base.size() >= m.size() && base.ends_with(m));
    }
  } else {
    look.pictures[0] = &sprites_.Get(base);
  }
  return tileLooks_.emplace(key, look).first->second;
}

void SceneDrawer::DrawTiles(const TileMapLayer& layer, const Camera& camera, double seconds) {
  const TileMap& m = layer.map;
  const float ts = m.tileSize();
  if (m.width() <= 0 || m.height() <= 0 || ts <= 0) return;
  const float k = camera.Scale();
  const Vec2 half = view_.visibleDesignSize() * (0.5f * k);
  const Vec2 eye = camera.object().position().xy();
  const Vec2 o = m.origin();
  int c0 = FloatToInt32(std::floor((eye.x - half.x - o.x) / ts));
  int c1 = FloatToInt32(std::floor((eye.x + half.x - o.x) / ts));
  int r0 = FloatToInt32(std::floor((o.y - (eye.y + half.y)) / ts));
  int r1 = FloatToInt32(std::floor((o.y - (eye.y - half.y)) / ts));
  if (!layer.extendEdges) {
    c0 = std::max(0, c0);
    c1 = std::min(m.width() - 1, c1);
    r0 = std::max(0, r0);
    r1 = std::min(m.height() - 1, r1);
  }
  auto toPixel = [&](Vec2 world) { return view_.DesignToPixel(camera.WorldToScreen(world)); };
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      // Outside the map (only when it extends its edges): the nearest edge cell's tile.
      const int32_t id =
          m.TileId({std::clamp(c, 0, m.width() - 1), std::clamp(r, 0, m.height() - 1)});
      if (id < 0) continue;
      const TileLook& look = Look(layer.tileset, id);
      int pick = 0;
      if (look.animated) {
        pick = FloatToInt32(seconds * 4) % look.count;  // four frames a second
      } else if (look.count > 1) {
        // A fixed variant per cell, mostly the plain one: ground without a repeating pattern.
        const uint32_t h =
            (static_cast<uint32_t>(c) * 73856093u) ^ (static_cast<uint32_t>(r) * 19349663u);
        const uint32_t roll = (h ^ (h >> 13)) % 8;
        pick = roll < 5 ? 0 : static_cast<int>(1 + roll % static_cast<uint32_t>(look.count - 1));
      }
      const SpriteTexture* tex = look.pictures[static_cast<size_t>(pick)];
      const Rect cell = m.TileRect({c, r});
      const Vec2 a = toPixel({cell.left, cell.top});
      const Vec2 b = toPixel({cell.right, cell.bottom});
      // Whole-pixel edges shared by neighbours: no seams between tiles.
      const SDL_Rect dst{Round(a.x), Round(a.y), Round(b.x) - Round(a.x), Round(b.y) - Round(a.y)};
      const ScaledPicture* scaled = Scaled(*tex, dst.w, dst.h, false, 0);
      SDL_Texture* drawn = scaled ? scaled->texture : tex->texture;
      SDL_SetTextureColorMod(drawn, 255, 255, 255);
      SDL_SetTextureAlphaMod(drawn, 255);
      if (scaled) {
        // An opaque tile covers what lies under it: a copy, not a blend.
        if (tex->opaque) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
        CopyKept(*scaled, dst.x, dst.y, !tex->opaque);
      } else {
        SDL_SetTextureBlendMode(drawn, tex->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        retained_->Copy(drawn, nullptr, dst);
      }
      ++stats_.tiles;
    }
  }
}

Vec2 SceneDrawer::NativeSize(const Widget& w) {
  if (auto* s = CachedCast<const Sprite>(&w); s && !s->spriteName.empty()) {
    const SpriteTexture& t = sprites_.Get(s->spriteName);
    return {static_cast<float>(t.width), static_cast<float>(t.height)};
  }
  if (auto* p = CachedCast<const Picture>(&w); p && !p->textureName.empty()) {
    const SpriteTexture& t = sprites_.Get(p->textureName);
    return {static_cast<float>(t.width), static_cast<float>(t.height)};
  }
  return {};
}

SceneDrawer::Placement SceneDrawer::UiPlacement(const Widget& w) {
  Vec3 pos, scale{1, 1, 1};
  // Up to the UI root: a child's place is its parent's plus the parent's scale times its own.
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &w.object(); o && !o->GetComponent<UiRoot>(); o = o->parent())
    chain.push_back(o);
  const bool rooted = !chain.empty() && chain.back()->parent() != nullptr;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const SceneObject* o = *it;
    if (!rooted && it == chain.rbegin()) {
      pos = o->localPosition();
      scale = o->localScale();
      continue;
    }
    pos = pos + o->localPosition().Scaled(scale);
    scale = scale.Scaled(o->localScale());
  }
  Placement p;
  p.centre = pos.xy() + AnchorOffset(w.object());
  p.scale = {std::fabs(scale.x), std::fabs(scale.y)};
  Vec2 size = CachedCast<const Joystick>(&w) ? w.HitSize() : w.size;
  if (size.x == 0 && size.y == 0) size = NativeSize(w);
  p.size = {size.x * p.scale.x, size.y * p.scale.y};
  p.rotation = w.object().rotation();
  p.flipX = scale.x < 0;
  p.flipY = scale.y < 0;
  return p;
}

SceneDrawer::Placement SceneDrawer::FieldPlacement(const Widget& w, const Camera& camera) {
  const Vec3 ws = w.object().worldScale();
  const float k = camera.Scale();
  Placement p;
  p.centre = camera.WorldToScreen(w.object().position().xy());
  p.scale = {std::fabs(ws.x), std::fabs(ws.y)};
  Vec2 size = w.size;  // map units
  if (size.x == 0 && size.y == 0) size = NativeSize(w) * (1 / options_.pixelsPerUnit);
  const float toDesign = k != 0 ? 1 / k : 0;
  p.size = {size.x * p.scale.x * toDesign, size.y * p.scale.y * toDesign};
  p.rotation = w.object().rotation();
  p.flipX = ws.x < 0;
  p.flipY = ws.y < 0;
  return p;
}

bool SceneDrawer::SetClipFor(const Widget& w) {
  const ScrollView* view = nullptr;
  for (const SceneObject* o = w.object().parent(); o && !view; o = o->parent())
    view = o->GetComponent<ScrollView>();
  if (view == clipOwner_) return view != nullptr;
  clipOwner_ = view;
  if (!view) {
    retained_->SetClip(nullptr);
    return false;
  }
  const PixelRect r = view_.ToPixels(view->DesignRect());
  const SDL_Rect clip{Round(r.x), Round(r.y), Round(r.w), Round(r.h)};
  retained_->SetClip(&clip);
  return true;
}

void SceneDrawer::DrawWidget(Widget& w, const Placement& at) {
  const float alpha = w.FinalAlpha();
  if (alpha <= 0.001f) return;
  SetClipFor(w);
  if (auto* s = CachedCast<Sprite>(&w)) {
    Color tint = w.color;
    if (const Button* b = w.object().GetComponent<Button>()) {
      const float k = !b->isEnabled ? 0.45f : (b->pressed() ? 0.75f : 1.0f);
      tint = {tint.r * k, tint.g * k, tint.b * k, tint.a};
    }
    DrawSprite(*s, at, tint, alpha);
  } else if (auto* p = CachedCast<Picture>(&w)) {
    DrawPicture(*p, at, w.color, alpha);
  } else if (auto* l = CachedCast<Label>(&w)) {
    DrawLabel(*l, at, alpha);
  } else if (auto* j = CachedCast<Joystick>(&w)) {
    DrawJoystick(*j, at, alpha);
  }
  // Panels fade what they hold; buttons, toggles, fill bars and scroll views show through the
  // sprites on their objects.
}

void SceneDrawer::DrawTexture(const SpriteTexture& t, const Placement& at, Color tint, float alpha,
                              float fill, int fillDirection) {
  if (fill <= 0 || at.size.x <= 0 || at.size.y <= 0) return;
  const Vec2 c = view_.DesignToPixel(at.centre);
  const float w = at.size.x * view_.scale(), h = at.size.y * view_.scale();
  Region dst{c.x - w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f};
  if (at.rotation == 0) {
    // Whole pixels keep pixel art even.
    dst = {std::floor(dst.x0 + 0.5f), std::floor(dst.y0 + 0.5f), std::floor(dst.x1 + 0.5f),
           std::floor(dst.y1 + 0.5f)};
  }
  const SDL_Color colour{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(alpha)};
  if (fill >= 1) {
    if (!t.texture) {
      const SDL_FRect r{dst.x0, dst.y0, dst.x1 - dst.x0, dst.y1 - dst.y0};
      if (colour.a < 255 && at.rotation == 0) {
        // A see-through fill (the dim under a panel) blends faster as a copy of one colour.
        // One colour: only the part inside the output is kept (a dim is often larger).
        const SDL_Rect whole{Round(r.x), Round(r.y), Round(r.w), Round(r.h)};
        const SDL_Rect output{0, 0, view_.pixelWidth(), view_.pixelHeight()};
        SDL_Rect to{};
        if (!SDL_IntersectRect(&whole, &output, &to)) return;
        if (DimInPlace(to, colour)) return;
        if (SDL_Texture* fill = KeptFill(to.w, to.h, colour)) {
          retained_->Copy(fill, nullptr, to);
          return;
        }
      }
      SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
      SDL_SetRenderDrawBlendMode(renderer_,
                                 colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      retained_->Fill(r);
      return;
    }
    // Blending costs the software renderer dearly; an opaque picture at full alpha needs none.
    const SDL_BlendMode blend =
        t.opaque && colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    auto prepare = [&](SDL_Texture* tex) {
      SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
      SDL_SetTextureAlphaMod(tex, colour.a);
      SDL_SetTextureBlendMode(tex, blend);
      return tex;
    };
    const SDL_FRect r{dst.x0, dst.y0, dst.x1 - dst.x0, dst.y1 - dst.y0};
    const int flip = (at.flipX ? SDL_FLIP_HORIZONTAL : 0) | (at.flipY ? SDL_FLIP_VERTICAL : 0);
    if (at.rotation == 0) {
      // Whole-pixel edges: the picture kept at this size is copied as it is.
      const int w = Round(r.w), h = Round(r.h);
      std::array<Piece, 9> pieces;
      const bool sliced =
          options_.sliceFrames && flip == 0 && Slices(t, dst.x0, dst.y0, dst.x1, dst.y1, pieces);
      const SDL_Point at{Round(r.x), Round(r.y)};
      if (const ScaledPicture* kept = Scaled(t, w, h, sliced, flip, &at)) {
        prepare(kept->texture);
        CopyKept(*kept, at.x, at.y, blend == SDL_BLENDMODE_BLEND && colour.a == 255);
      } else if (sliced) {
        prepare(t.texture);
        for (size_t i = 0; i < pieces.size(); ++i) {
          const Piece& p = pieces[i];
          const SDL_Rect from{p.sx, p.sy, p.sw, p.sh};
          const SDL_FRect to{p.x, p.y, p.w, p.h};
          if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
          // An opaque middle blended at full alpha comes out as it is: it is copied, and hides
          // what lies under it.
          const bool plain =
              i == 4 && t.middleOpaque && blend == SDL_BLENDMODE_BLEND && colour.a == 255;
          if (plain) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
          retained_->CopyF(t.texture, &from, to);
          if (plain) SDL_SetTextureBlendMode(t.texture, blend);
        }
      } else if (flip == 0) {
        retained_->CopyF(prepare(t.texture), nullptr, r);
      } else {
        retained_->CopyEx(prepare(t.texture), r, 0, flip);
      }
      return;
    }
    retained_->CopyEx(prepare(t.texture), r, -at.rotation, flip);
    return;
  }
  if (t.texture) {
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // not the last fill's
  }
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  FillGeometry(dst, fill, fillDirection, at.flipX, colour, verts, idx);
  retained_->Geometry(t.texture, verts, idx);
}

bool SceneDrawer::Slices(const SpriteTexture& t, float x0, float y0, float x1, float y1,
                         std::array<Piece, 9>& pieces) const {
  const float w = x1 - x0, h = y1 - y0;
  // Only square pictures drawn clearly out of square (frames, buttons and panel backgrounds),
  // and frames and buttons drawn clearly larger than their picture whatever the shape: a frame
  // stretched whole would show its corner pixels as large blocks.
  const bool square = t.width >= 12 && std::abs(t.width - t.height) * 8 <= t.width;
  if (!square || w <= 0 || h <= 0) return false;
  const bool outOfSquare = w > h * 1.3f || h > w * 1.3f;
  const float scale = std::min(w, h) / static_cast<float>(t.height);
  if (!outOfSquare && !(t.nineSliced && scale > 6 * view_.scale())) return false;
  const int bx = t.width / 4, by = t.height / 4;
  // The border keeps the pixel-art look: a whole number of screen pixels per picture pixel, as
  // many as the short side gives, at most three design units per picture pixel (the scale of
  // the buttons), so a large panel gets a frame, not a band.
  const float fit = std::min(std::min(w, h) / static_cast<float>(t.height), 3 * view_.scale());
  const float k = std::max(1.0f, std::floor(fit + 1e-3f));
  const float dx = std::min(static_cast<float>(bx) * k, std::floor(w * 0.5f));
  const float dy = std::min(static_cast<float>(by) * k, std::floor(h * 0.5f));
  const int sx[4] = {0, bx, t.width - bx, t.width};
  const int sy[4] = {0, by, t.height - by, t.height};
  const float px[4] = {x0, x0 + dx, x1 - dx, x1};
  const float py[4] = {y0, y0 + dy, y1 - dy, y1};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      pieces[static_cast<size_t>(r * 3 + c)] = {sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r],
                                                px[c], py[r], px[c + 1] - px[c], py[r + 1] - py[r]};
  return true;
}

const SceneDrawer::ScaledPicture* SceneDrawer::Scaled(const SpriteTexture& t, int w, int h,
                                                      bool sliced, int flip, const SDL_Point* at) {
  constexpr int64_t kLargest = 4096 * 4096;
  if (!prescale_ || !t.texture || !t.pixels || w <= 0 || h <= 0 ||
      static_cast<int64_t>(w) * h > kLargest)
    return nullptr;
  if (!sliced && flip == 0 && t.width == w && t.height == h) return nullptr;  // nothing to scale
  ScaledKey key{t.texture, w, h, sliced, flip};
  // Larger than the output, a picture is mostly outside it: only the part shown is kept, unless
  // it moved lately (then every move would scale it again).
  const int ow = view_.pixelWidth(), oh = view_.pixelHeight();
  SDL_Rect crop{0, 0, w, h};
  if (at && static_cast<int64_t>(w) * h > static_cast<int64_t>(ow) * oh) {
    const SDL_Rect whole{at->x, at->y, w, h}, output{0, 0, ow, oh};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&whole, &output, &shown)) return nullptr;  // nothing of it shows
    crop = {shown.x - at->x, shown.y - at->y, shown.w, shown.h};
    uint64_t& last = croppedInDraw_[key];
    const ScaledKey part{t.texture, w, h, sliced, flip, crop.x, crop.y, crop.w, crop.h};
    const bool made = scaled_.count(part) != 0;
    if (made || last == 0 || last + kKeepDraws < draws_) {
      if (!made) last = draws_;
      key = part;
    }
  }
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Scaled as the renderer scales when it draws (nearest, the pieces side by side), then
    // mirrored as it mirrors.
    SDL_SetSurfaceBlendMode(t.pixels, SDL_BLENDMODE_NONE);
    std::array<Piece, 9> pieces;
    if (sliced && Slices(t, 0, 0, static_cast<float>(w), static_cast<float>(h), pieces)) {
      for (const Piece& p : pieces) {
        SDL_Rect from{p.sx, p.sy, p.sw, p.sh};
        SDL_Rect to{Round(p.x), Round(p.y), Round(p.w), Round(p.h)};
        if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0)
          SDL_BlitScaled(t.pixels, &from, out, &to);
      }
    } else {
      SDL_Rect to{0, 0, w, h};
      SDL_BlitScaled(t.pixels, nullptr, out, &to);
    }
    auto* px = static_cast<uint32_t*>(out->pixels);
    const size_t stride = static_cast<size_t>(out->pitch) / 4;
    if (flip & SDL_FLIP_HORIZONTAL)
      for (int y = 0; y < h; ++y) std::reverse(px + y * stride, px + y * stride + w);
    if (flip & SDL_FLIP_VERTICAL)
      for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(px + y * stride, px + y * stride + w, px + (h - 1 - y) * stride);
    if (key.cw != 0) {  // the part shown, as it is
      SDL_Surface* part =
          SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 32, out->format->format);
      SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
      if (part && SDL_BlitSurface(out, &crop, part, nullptr) != 0) {
        SDL_FreeSurface(part);
        part = nullptr;
      }
      SDL_FreeSurface(out);
      if (!part) return nullptr;
      out = part;
    }
    ScaledPicture kept;
    kept.w = out->w;
    kept.h = out->h;
    kept.cx = key.cx;
    kept.cy = key.cy;
    if (!t.opaque) FindSolid(out, kept.sx, kept.sy, kept.sw, kept.sh);
    // In the output's channel order, so the copy needs no conversion (the same pixels).
    if (out->format->format != outputFormat_) {
      if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(out, outputFormat_, 0)) {
        SDL_FreeSurface(out);
        out = converted;
      }
    }
    kept.texture = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!kept.texture) return nullptr;
    SDL_SetTextureScaleMode(kept.texture, SDL_ScaleModeNearest);
    it = scaled_.emplace(key, kept).first;
    scaledPixels_ += static_cast<int64_t>(kept.w) * kept.h;
    ++stats_.scaledMade;
  }
  it->second.usedInDraw = draws_;
  return &it->second;
}

SDL_Texture* SceneDrawer::KeptFill(int w, int h, SDL_Color colour) {
  constexpr int64_t kSmallest = 64 * 64;  // below this the fill is as quick
  if (!prescale_ || w <= 0 || h <= 0 || static_cast<int64_t>(w) * h < kSmallest ||
      static_cast<int64_t>(w) * h > 4096 * 4096)
    return nullptr;
  const auto rgba = static_cast<int>(static_cast<uint32_t>(colour.r) << 24 |
                                     static_cast<uint32_t>(colour.g) << 16 |
                                     static_cast<uint32_t>(colour.b) << 8 | colour.a);
  const ScaledKey key{nullptr, w, h, false, rgba};
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, outputFormat_);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, colour.r, colour.g, colour.b, colour.a));
    ScaledPicture kept;
    kept.w = w;
    kept.h = h;
    kept.texture = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!kept.texture) return nullptr;
    SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
    it = scaled_.emplace(key, kept).first;
    scaledPixels_ += static_cast<int64_t>(w) * h;
    ++stats_.scaledMade;
  }
  it->second.usedInDraw = draws_;
  return it->second.texture;
}

bool SceneDrawer::DimInPlace(const SDL_Rect& where, SDL_Color colour) {
  // Only where the kept fill would be copied (KeptFill's sizes): a smaller fill blends otherwise.
  const int64_t area = static_cast<int64_t>(where.w) * where.h;
  if (!output_ || !prescale_ || output_->format->BytesPerPixel != 4 || area < 64 * 64 ||
      area > int64_t{4096} * 4096)
    return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0) return false;
  if (!DimTablesFor(colour)) return false;
  retained_->Dim(where, colour);
  return true;
}

const SceneDrawer::DimTables* SceneDrawer::DimTablesFor(SDL_Color colour) {
  const int64_t key =
      static_cast<int64_t>(output_->format->format) << 32 | static_cast<uint32_t>(colour.r) << 24 |
      static_cast<uint32_t>(colour.g) << 16 | static_cast<uint32_t>(colour.b) << 8 | colour.a;
  auto found =
      std::find_if(dims_.begin(), dims_.end(), [&](const DimTables& d) { return d.key == key; });
  if (found != dims_.end()) return &*found;
  // The renderer's own blend of the colour over every pair of channel values: the same
  // pixels as the copy it replaces.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, outputFormat_);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, output_->format->format);
  bool made = src && dst;
  if (made) {
    SDL_FillRect(src, nullptr, SDL_MapRGBA(src->format, colour.r, colour.g, colour.b, colour.a));
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    for (int y = 0; y < 256; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
      for (int x = 0; x < 256; ++x)
        row[x] = static_cast<uint32_t>(x) * 0x00000101u | static_cast<uint32_t>(y) * 0x01010000u;
    }
    made = SDL_BlitSurface(src, nullptr, dst, nullptr) == 0;
  }
  DimTables tables{key, {}, {}, {}};
  if (made) {
    tables.even.assign(65536, 0);
    tables.odd.assign(65536, 0);
    for (int y = 0; y < 256; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
      for (int x = 0; x < 256; ++x) {
        const size_t i = static_cast<size_t>(y) << 8 | static_cast<size_t>(x);
        tables.even[i] = row[x] & 0x00ff00ffu;
        tables.odd[i] = row[x] & 0xff00ff00u;
      }
    }
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  if (!made) return nullptr;
  // Most colours carry nothing from one channel to the next: then a table per channel gives the
  // same pixels and stays in the fastest cache.
  std::array<uint32_t, 256 * 4> lanes{};
  for (size_t v = 0; v < 256; ++v) {
    lanes[v] = tables.even[v] & 0x000000ffu;
    lanes[256 + v] = tables.odd[v] & 0x0000ff00u;
    lanes[512 + v] = tables.even[v << 8] & 0x00ff0000u;
    lanes[768 + v] = tables.odd[v << 8] & 0xff000000u;
  }
  bool apart = true;
  for (size_t hi = 0; hi < 256 && apart; ++hi)
    for (size_t lo = 0; lo < 256; ++lo) {
      const size_t i = hi << 8 | lo;
      if (tables.even[i] != (lanes[lo] | lanes[512 + hi]) ||
          tables.odd[i] != (lanes[256 + lo] | lanes[768 + hi])) {
        apart = false;
        break;
      }
    }
  if (apart) {
    tables.lanes.assign(lanes.begin(), lanes.end());
    tables.even = {};  // half a megabyte the lanes make unneeded
    tables.odd = {};
  }
  constexpr size_t kKeptDims = 4;
  if (dims_.size() >= kKeptDims) dims_.erase(dims_.begin());
  dims_.push_back(std::move(tables));
  return &dims_.back();
}

void SceneDrawer::BlendDim(const SDL_Rect& where, SDL_Color colour) {
  SDL_Rect to = where;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&to, &clip, &to)) return;
  }
  const SDL_Rect surface{0, 0, output_->w, output_->h};
  if (!SDL_IntersectRect(&to, &surface, &to)) return;
  const DimTables* tables = DimTablesFor(colour);
  if (!tables) return;
  const uint32_t* even = tables->even.data();
  const uint32_t* odd = tables->odd.data();
  const uint32_t* lanes = tables->lanes.empty() ? nullptr : tables->lanes.data();
  SDL_RenderFlush(renderer_);  // what was queued lies under the dim
  if (SDL_MUSTLOCK(output_) && SDL_LockSurface(output_) != 0) return;
  for (int y = to.y; y < to.y + to.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(output_->pixels) +
                                            static_cast<ptrdiff_t>(y) * output_->pitch);
    if (lanes) {
      for (int x = to.x; x < to.x + to.w; ++x) {
        const uint32_t p = row[x];
        row[x] = lanes[p & 0xffu] | lanes[256 + (p >> 8 & 0xffu)] | lanes[512 + (p >> 16 & 0xffu)] |
                 lanes[768 + (p >> 24)];
      }
      continue;
    }
    for (int x = to.x; x < to.x + to.w; ++x) {
      const uint32_t p = row[x];
      row[x] = even[(p >> 8 & 0xff00u) | (p & 0xffu)] | odd[(p >> 16 & 0xff00u) | (p >> 8 & 0xffu)];
    }
  }
  if (SDL_MUSTLOCK(output_)) SDL_UnlockSurface(output_);
}

void SceneDrawer::CopyKept(const ScaledPicture& p, int x, int y, bool splitOpaque) {
  x += p.cx;
  y += p.cy;
  if (!splitOpaque || p.sw <= 0 || p.sh <= 0) {
    retained_->Copy(p.texture, nullptr, {x, y, p.w, p.h});
    return;
  }
  // Opaque pixels blended at full alpha come out as they are: the middle needs no blending.
  const SDL_Rect parts[5] = {{p.sx, p.sy, p.sw, p.sh},
                             {0, 0, p.w, p.sy},
                             {0, p.sy + p.sh, p.w, p.h - p.sy - p.sh},
                             {0, p.sy, p.sx, p.sh},
                             {p.sx + p.sw, p.sy, p.w - p.sx - p.sw, p.sh}};
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& part : parts) {
    if (part.w <= 0 || part.h <= 0) continue;
    retained_->Copy(p.texture, &part, {x + part.x, y + part.y, part.w, part.h});
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  }
}

void SceneDrawer::DropUnusedScaled(bool all) {
  // Pictures of sizes no longer drawn go after a while (a tween scales through many sizes), and
  // at once beyond the budget.
  constexpr int64_t kBudget = 4 * 1024 * 1024;  // pixels
  const bool over = all || scaledPixels_ > kBudget;
  if (!over && draws_ % kKeepDraws != 0) return;
  std::erase_if(croppedInDraw_, [&](const auto& c) { return c.second + kKeepDraws < draws_; });
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    const ScaledPicture& p = it->second;
    if (p.usedInDraw + (over ? 0 : kKeepDraws) < draws_ || (over && p.usedInDraw < draws_)) {
      scaledPixels_ -= static_cast<int64_t>(p.w) * p.h;
      SDL_DestroyTexture(p.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneDrawer::DrawSprite(const Sprite& s, const Placement& at, Color tint, float alpha) {
  Placement p = at;
  if (s.flipX) p.flipX = !p.flipX;
  static const SpriteTexture kPlain{};
  const SpriteTexture& t = s.spriteName.empty() ? kPlain : sprites_.Get(s.spriteName);
  DrawTexture(t, p, tint, alpha, s.fillAmount, static_cast<int>(s.fillDirection));
  ++stats_.sprites;
}

void SceneDrawer::DrawPicture(const Picture& pic, const Placement& at, Color tint, float alpha) {
  static const SpriteTexture kPlain{};
  const SpriteTexture& t = pic.textureName.empty() ? kPlain : sprites_.Get(pic.textureName);
  DrawTexture(t, at, tint, alpha, 1, 0);
  ++stats_.pictures;
}

void SceneDrawer::DrawLabel(const Label& l, const Placement& at, float alpha) {
  const float k = view_.scale();
  TextRequest r;
  r.text = l.text;
  r.pixelSize = std::max(1, Round(static_cast<float>(l.fontSize) * k));
  r.color = {l.color.r, l.color.g, l.color.b, 1};
  r.wrapPixels = l.wrapWidth > 0 ? std::max(1, Round(l.wrapWidth * k)) : 0;
  r.maxLines = l.maxLines;
  r.align = l.alignment;
  r.markup = l.useMarkup;
  const TextTexture* tex = text_.Get(r);
  if (!tex) return;
  const float sx = at.scale.x, sy = at.scale.y;
  const float bw = static_cast<float>(tex->width) * sx, bh = static_cast<float>(tex->height) * sy;
  const float edge = static_cast<float>(TextRenderer::OutlineFor(r.pixelSize)) * sx;
  const float box = (l.size.x > 0 ? l.size.x : l.wrapWidth) * k * sx;
  const Vec2 c = view_.DesignToPixel(at.centre);
  float x = c.x - bw * 0.5f;
  if (l.alignment == TextAlign::Left) x = c.x - box * 0.5f - edge;
  if (l.alignment == TextAlign::Right) x = c.x + box * 0.5f - bw + edge;
  float y = c.y - bh * 0.5f;
  const float boxH = l.size.y * k * sy;
  const float edgeY = static_cast<float>(TextRenderer::OutlineFor(r.pixelSize)) * sy;
  if (l.verticalAlignment == TextVAlign::Top) y = c.y - boxH * 0.5f - edgeY;
  if (l.verticalAlignment == TextVAlign::Bottom) y = c.y + boxH * 0.5f - bh + edgeY;
  if (sx == 1 && sy == 1) {
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
  }
  SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex->texture, Byte(alpha));
  retained_->CopyEx(tex->texture, {x, y, bw, bh}, -at.rotation, SDL_FLIP_NONE);
  ++stats_.labels;
}

void SceneDrawer::DrawJoystick(const Joystick& j, const Placement& at, float alpha) {
  const SpriteTexture& base =
      sprites_.GetImage("#joystick base", Disc(48, 15.5f, {20, 16, 32, 150}, {226, 216, 190, 200}));
  const SpriteTexture& knob =
      sprites_.GetImage("#joystick knob", Disc(24, 0, {226, 216, 190, 235}, {120, 96, 72, 255}));
  DrawTexture(base, at, {1, 1, 1, 1}, alpha, 1, 0);
  Placement k = at;
  const float reach = j.radius * 0.5f * (at.scale.x + at.scale.y);
  k.centre = at.centre + Vec2{j.horizontal(), j.vertical()} * reach;
  k.size = at.size * 0.42f;
  DrawTexture(knob, k, {1, 1, 1, 1}, alpha, 1, 0);
  ++stats_.joysticks;
}

}  // namespace mk
