#!/usr/bin/env python3
"""Drafts the stage maps: assets/maps/stage_<n>.map for every stage.

The .map files are what the game reads and what reviews look at; this script is how their
layouts were drawn. Each stage is described below by its theme and its own features; the
gates and arrival points come from the start-position table in src/field/map_stages.cpp, so
the maps and the table cannot drift apart. The script checks every map before writing it
(every start, corner and arrival point walkable and clear of triggers, every trigger reachable
from the start, triggers and zones kept their gap apart) and says what to move when one fails.

    python3 tools/maps/generate_maps.py            # write assets/maps/
    python3 tools/maps/generate_maps.py --check    # fail when a file differs from its draft
    python3 tools/maps/generate_maps.py --preview /tmp/maps   # PNG pictures for review

Output is deterministic: every stage draws from its own seeded random stream.
"""

import argparse
import heapq
import math
import random
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT_DIR = ROOT / "assets" / "maps"
TABLE = ROOT / "src" / "field" / "map_stages.cpp"

# ---------------------------------------------------------------------------------------
# Tiles: symbol, blocked. The symbols are the same in every map; each file lists the ones it
# uses.
# ---------------------------------------------------------------------------------------

TILES = {
    "grass": (".", False), "path": (":", False), "dirt": ("'", False), "sand": ("s", False),
    "snow": ("*", False), "ice": ("i", False), "stone": ("_", False), "floor": ("-", False),
    "carpet": ("c", False), "ash": ("a", False), "brush": ("%", False), "flowers": ("f", False),
    "bridge": ("=", False), "planks": ("p", False), "shallows": ("o", False),
    "door": ("d", False), "water": ("~", True), "lava": ("L", True), "chasm": ("v", True),
    "wall": ("#", True), "tree": ("T", True), "rock": ("^", True), "roof": ("R", True),
    "fence": ("|", True), "crystal": ("C", True), "pillar": ("I", True), "grave": ("t", True),
}
KIND_ORDER = list(TILES)
BLOCKED = {k for k, (_, b) in TILES.items() if b}
# Paths never cut through these: buildings and fences stay whole.
HARD = {"wall", "roof", "fence", "pillar"}
LIQUID = {"water", "lava", "chasm"}

FOOT = 0.35  # walk footprint half size (kWalkFootprintHalf)
CLEAR = 0.5  # half size a start point keeps clear of acting triggers

CORNERS = [(17, -2), (16.5, -17.5), (1.5, -2), (1.5, -18)]
DD_CORNERS = [(3, -3), (3, -28), (28, -3), (28, -29)]
CORNER_STAGES = {1, 2, 3, 4, 5, 7, 81}

STAGES = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 35, 36, 37, 38, 39, 45, 46, 47, 48, 49, 55, 56,
          58, 59, 65, 67, 68, 69, 75, 76, 77, 78, 79, 80, 81]

NAMES = {
    0: "Lanternford", 1: "Whispering Woods", 2: "Scorched Crags", 3: "Warband Steppe",
    4: "Frostveil Glacier", 5: "Umbral Citadel", 6: "Murkhold Depths", 7: "Crystal Hollow",
    8: "Trial of the Three Devils", 9: "Labyrinth of Pain", 10: "Pale Road Outpost",
    35: "Ashen Shore", 36: "Sunken Docks", 37: "Saltmarsh", 38: "Shipwreck Graveyard",
    39: "Lighthouse Cliffs", 45: "Broken Bridge", 46: "Toadstool Forest", 47: "Skull Pass",
    48: "Rusted Mine", 49: "Obsidian Quarry", 55: "Restless Graveyard", 56: "Blackwater Lake",
    58: "Sandstorm Plateau", 59: "Ruins of the Sun Temple", 65: "Ashwood", 67: "Caldera Rim",
    68: "Frozen Lake", 69: "Blizzard Pass", 75: "Garden of Oblivion", 76: "Mirror Lake",
    77: "Twisted Grove", 78: "Witch's Hollow", 79: "Threshold of the Abyss",
    80: "Tower of the End", 81: "Armendis Dungeon",
}


def fmt(v):
    """A number as the map files write it: shortest form, no trailing zeros."""
    v = round(v, 3)
    if v == int(v):
        return str(int(v))
    return f"{v:.3f}".rstrip("0")


# ---------------------------------------------------------------------------------------
# The start-position table, read from the game's source
# ---------------------------------------------------------------------------------------

def read_table():
    text = TABLE.read_text()
    rows = []
    for m in re.finditer(r"\{(\d+), (kAnyStage|\d+), (?:At\(([-\d.f]+), ([-\d.f]+)\)|kKeep)\}",
                         text):
        stage = int(m.group(1))
        prev = None if m.group(2) == "kAnyStage" else int(m.group(2))
        point = None
        if m.group(3) is not None:
            point = (float(m.group(3).rstrip("f")), float(m.group(4).rstrip("f")))
        rows.append((stage, prev, point))
    if len(rows) < 80:
        raise SystemExit(f"read only {len(rows)} lines of the start-position table")
    return rows


def gate_plan(rows):
    """stage -> {target: arrival point beside the gate to target}."""
    lines = {}
    for stage, prev, point in rows:
        lines.setdefault(stage, {})[prev] = point
    plan = {}
    for stage, prev, point in rows:
        if prev is None or prev == stage:
            continue
        plan.setdefault(stage, {})[prev] = point
        # Arriving in `stage` from `prev` means `prev` has a gate to `stage`.
        back = lines.get(prev, {})
        where = back.get(stage, back.get(None))
        if where is None:
            raise SystemExit(f"stage {prev} has a gate to {stage} but no arrival point for it")
        plan.setdefault(prev, {})[stage] = where
    for stage, gates in plan.items():
        spots = [p for p in gates.values()]
        if len(set(spots)) != len(spots):
            raise SystemExit(f"stage {stage}: two gates share an arrival point")
    return plan, lines


# ---------------------------------------------------------------------------------------
# A map being drawn
# ---------------------------------------------------------------------------------------

class Map:
    def __init__(self, stage, w, h, tileset, base, path="path"):
        self.stage, self.w, self.h, self.tileset = stage, w, h, tileset
        self.base, self.path_kind = base, path
        self.g = [[base] * w for _ in range(h)]
        self.rng = random.Random(1000 + stage)
        self.protected = set()  # cells that stay open
        self.reserved = set()   # cells decoration leaves alone
        self.solid = set()      # cells roads never cross (fountains, wells)
        self.areas = []         # [name, left, top, w, h, extra lines]
        self.points = []        # (name, x, y)
        self.keys = []          # (label, x, y): points that must be walkable and reachable
        self.corners = None
        self.boss = None
        self.start = None
        self.comments = []

    # ---- cells ----
    def inside(self, c, r):
        return 0 <= c < self.w and 0 <= r < self.h

    def get(self, c, r):
        return self.g[r][c]

    def set(self, c, r, kind, force=False):
        if not self.inside(c, r):
            return
        if not force and (c, r) in self.protected and kind in BLOCKED:
            return
        self.g[r][c] = kind

    def rect(self, c0, r0, c1, r1, kind, force=False, only=None):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                if only is None or self.get_safe(c, r) in only:
                    self.set(c, r, kind, force)

    def get_safe(self, c, r):
        return self.g[r][c] if self.inside(c, r) else None

    def blob(self, cx, cy, radius, kind, density=1.0, only=None):
        for r in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for c in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if not self.inside(c, r) or (c, r) in self.reserved:
                    continue
                d = math.hypot(c + 0.5 - cx, r + 0.5 - cy)
                if d <= radius * (0.75 + 0.5 * self.rng.random()) and self.rng.random() < density:
                    if only is None or self.get(c, r) in only:
                        self.set(c, r, kind)

    def scatter(self, kind, count, only=None, margin=0):
        only = only or {self.base}
        for _ in range(count):
            for _try in range(30):
                c = self.rng.randrange(margin, self.w - margin)
                r = self.rng.randrange(margin, self.h - margin)
                if (c, r) in self.reserved or (c, r) in self.protected:
                    continue
                if self.get(c, r) in only:
                    self.set(c, r, kind)
                    break

    def border(self, kind, depth=1, ragged=0.5, only=None):
        """Lines the map's edge (the edge itself is already a wall) with a rough band."""
        for r in range(self.h):
            for c in range(self.w):
                d = min(c, r, self.w - 1 - c, self.h - 1 - r)
                if d < depth or (d == depth and self.rng.random() < ragged):
                    if (c, r) in self.reserved:
                        continue
                    if only is None or self.get(c, r) in only:
                        self.set(c, r, kind)

    def river(self, pts, width, kind="water"):
        """A band of `kind` along a polyline of cell points."""
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            n = int(max(abs(x1 - x0), abs(y1 - y0)) * 3) + 1
            for i in range(n + 1):
                x = x0 + (x1 - x0) * i / n
                y = y0 + (y1 - y0) * i / n
                for r in range(int(y - width / 2), int(y + width / 2) + 1):
                    for c in range(int(x - width / 2), int(x + width / 2) + 1):
                        if self.inside(c, r) and math.hypot(c + 0.5 - x, r + 0.5 - y) <= width / 2 + 0.2:
                            if (c, r) not in self.reserved:
                                self.set(c, r, kind)

    def building(self, c0, r0, w, h, door=None, roof="roof", wall="wall", doorkind="door"):
        """Roof rows over one wall row; the door in the wall row. Returns the door cell."""
        for r in range(r0, r0 + h):
            for c in range(c0, c0 + w):
                self.set(c, r, roof if r < r0 + h - 1 else wall, force=True)
                self.reserved.add((c, r))
        if door is None:
            door = c0 + w // 2
        if door is not False:
            self.set(door, r0 + h - 1, doorkind, force=True)
            # In front of the door stays open.
            self.keep_open(door, r0 + h)
            return (door, r0 + h)
        return None

    def keep_open(self, c, r, kind=None):
        if not self.inside(c, r):
            return
        if self.get(c, r) in BLOCKED:
            self.set(c, r, kind or self.base, force=True)
        self.protected.add((c, r))
        self.reserved.add((c, r))

    def clear_point(self, x, y, half=0.6, kind=None):
        """Opens and protects the cells a footprint around a map point touches."""
        for c, r in footprint_cells(x, y, half):
            self.keep_open(c, r, kind)

    def reachable(self):
        """Open cells reachable from the start, four ways."""
        sx, sy = self.start
        first = cell_of(sx, sy)
        seen = {first}
        todo = [first]
        while todo:
            c, r = todo.pop()
            for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if n not in seen and self.inside(*n) and self.get(*n) not in BLOCKED:
                    seen.add(n)
                    todo.append(n)
        return seen

    def open_near(self, c, r):
        """The open cell nearest to (c, r), reachable ones first."""
        seen = self.reachable() if self.start else set()
        best = None
        for rr in range(self.h):
            for cc in range(self.w):
                if self.get(cc, rr) in BLOCKED or (cc, rr) in self.reserved:
                    continue
                d = (abs(cc - c) + abs(rr - r), (cc, rr) not in seen)
                key = (d[1], d[0])
                if best is None or key < best[0]:
                    best = (key, (cc, rr))
        return best[1]

    # ---- objects ----
    def area(self, name, left, top, w, h, *extra):
        self.areas.append([name, left, top, w, h, list(extra)])
        c0, r0 = int(math.floor(left)), int(math.floor(-top))
        c1, r1 = int(math.ceil(left + w)) - 1, int(math.ceil(-top + h)) - 1
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.reserved.add((c, r))
        return self.areas[-1]

    def cell_area(self, name, c, r, w=1, h=1, *extra):
        """An area over whole cells, opened and kept open."""
        for rr in range(r, r + h):
            for cc in range(c, c + w):
                self.keep_open(cc, rr)
        return self.area(name, c, -r, w, h, *extra)

    def point(self, name, x, y):
        self.points.append((name, x, y))

    def key(self, label, x, y, kind=None, half=0.6):
        self.keys.append((label, x, y))
        self.clear_point(x, y, half, kind)

    # ---- roads ----
    def road(self, a, b, kind=None, wide=False):
        """Carves the cheapest 4-way road from cell a to cell b; water becomes a bridge."""
        kind = kind or self.path_kind
        cells = self.route(a, b)
        if cells is None:
            raise SystemExit(f"stage {self.stage}: no road from {a} to {b}")
        for c, r in cells:
            self.pave(c, r, kind)
            if wide:
                for dc, dr in ((1, 0), (0, 1)):
                    if self.inside(c + dc, r + dr) and self.get(c + dc, r + dr) not in HARD and \
                            (c + dc, r + dr) not in self.reserved:
                        self.pave(c + dc, r + dr, kind)
        return cells

    def pave(self, c, r, kind):
        """Road over the plain ground and through the undergrowth; other ground (a plaza,
        a sand patch) stays as it is."""
        k = self.get(c, r)
        if k in HARD or k == "door" or (c, r) in self.solid:
            return
        if k in LIQUID:
            self.set(c, r, "bridge", force=True)
        elif k in BLOCKED or k in (self.base, "brush", "flowers", "grass"):
            self.set(c, r, kind, force=True)
        self.protected.add((c, r))

    def route(self, a, b):
        def cost(c, r):
            k = self.get(c, r)
            if k in HARD or (c, r) in self.solid:
                return None
            if k == "door":
                return 1
            if k in (self.path_kind, "bridge", "planks", "carpet", "path"):
                return 0.4
            if k in LIQUID:
                return 9
            if k in BLOCKED:
                return 5
            return 1.0 + (0.3 if (c, r) in self.reserved else 0)

        dist = {a: 0}
        prev = {}
        q = [(0, a)]
        while q:
            d, cur = heapq.heappop(q)
            if cur == b:
                break
            if d > dist.get(cur, 1e9):
                continue
            c, r = cur
            for nc, nr in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if not self.inside(nc, nr):
                    continue
                step = cost(nc, nr)
                if step is None and (nc, nr) != b:
                    continue
                nd = d + (step or 1)
                if nd < dist.get((nc, nr), 1e9):
                    dist[(nc, nr)] = nd
                    prev[(nc, nr)] = cur
                    heapq.heappush(q, (nd, (nc, nr)))
        if b not in dist:
            return None
        out = [b]
        while out[-1] != a:
            out.append(prev[out[-1]])
        return out[::-1]

    # ---- gates ----
    def gate(self, target, point, name=None):
        """A gate strip at the map edge nearest `point`, 0.8 units from it, and the lane
        between them. Returns the cell of the arrival point."""
        x, y = point
        dists = {"left": x, "right": self.w - x, "top": -y, "bottom": self.h + y}
        side = min(dists, key=dists.get)
        depth = max(0.3, round(dists[side] - 0.8, 2))
        name = name or f"GATE {target}"
        if side in ("top", "bottom"):
            left = min(max(round(x) - 1, 0), self.w - 2)
            top = 0 if side == "top" else -self.h + depth
            self.area(name, left, top, 2, depth)
            row = 0 if side == "top" else self.h - 1
            edge = [(left, row), (left + 1, row)]
        else:
            top = max(min(round(y) + 1, 0), -self.h + 2)
            left = 0 if side == "left" else self.w - depth
            self.area(name, left, top, depth, 2)
            col = 0 if side == "left" else self.w - 1
            edge = [(col, -top), (col, -top + 1)]
        self.key(f"arrival from {target}", x, y)
        here = cell_of(x, y)
        for c, r in edge:
            self.keep_open(c, r)
            self.pave(c, r, self.path_kind)
        # The lane from the edge to the arrival point.
        for c, r in edge:
            for cell in self.straight(c, r, here):
                self.keep_open(*cell)
                self.pave(*cell, self.path_kind)
        return here

    def straight(self, c, r, goal):
        out = []
        gc, gr = goal
        while (c, r) != (gc, gr):
            if abs(gc - c) >= abs(gr - r) and c != gc:
                c += 1 if gc > c else -1
            elif r != gr:
                r += 1 if gr > r else -1
            out.append((c, r))
        return out

    # ---- zones ----
    def zones(self, levels, avoid_keys=True, paint="brush", sizes=((4, 3), (3, 4), (4, 4), (5, 3)),
              region=None):
        c_lo, r_lo, c_hi, r_hi = region or (1, 1, self.w - 1, self.h - 1)
        placed = []
        seen = self.reachable()
        for n in levels:
            for _try in range(4000):
                w, h = self.rng.choice(sizes)
                c = self.rng.randrange(c_lo, c_hi - w + 1)
                r = self.rng.randrange(r_lo, r_hi - h + 1)
                rect = (c, -r, c + w, -(r + h))  # left, top, right, bottom
                if any(rects_near(rect, z, 1.0) for z in placed):
                    continue
                if any(rects_near(rect, area_rect(a), 1.0) for a in self.areas):
                    continue
                if avoid_keys and any(point_near_rect(x, y, rect, CLEAR + 0.3)
                                      for _, x, y in self.keys):
                    continue
                open_cells = sum(1 for rr in range(r, r + h) for cc in range(c, c + w)
                                 if self.get(cc, rr) not in BLOCKED)
                near = sum(1 for rr in range(r, r + h) for cc in range(c, c + w)
                           if (cc, rr) in seen)
                if open_cells < w * h * 0.6 or near < w * h * 0.5:
                    continue
                placed.append(rect)
                self.area(f"ZONE {n}", c, -r, w, h)
                if paint:
                    for rr in range(r, r + h):
                        for cc in range(c, c + w):
                            if self.get(cc, rr) == self.base and self.rng.random() < 0.7:
                                self.set(cc, rr, paint)
                break
            else:
                raise SystemExit(f"stage {self.stage}: no room for ZONE {n}")

    def scatter_items(self, rubies, coins):
        seen = self.reachable()
        for name, count in (("Land Ruby", rubies), ("Land Coin", coins)):
            for _ in range(count):
                for _try in range(500):
                    c = self.rng.randrange(1, self.w - 1)
                    r = self.rng.randrange(1, self.h - 1)
                    x, y = c + 0.5, -(r + 0.5)
                    if (c, r) not in seen or (c, r) in self.reserved:
                        continue
                    if any(abs(px - x) < 2 and abs(py - y) < 2 for _, px, py in self.points):
                        continue
                    if any(point_near_rect(x, y, area_rect(a), 0.6) for a in self.areas):
                        continue
                    if any(abs(kx - x) < 1.5 and abs(ky - y) < 1.5 for _, kx, ky in self.keys):
                        continue
                    self.point(name, x, y)
                    self.reserved.add((c, r))
                    break

    def chest_spawners(self, count):
        """Chest spawners on open ground near the middle of the map, where a chest is seen
        from every road, clear of every area and of the other points."""
        seen = self.reachable()
        mx, my = self.w / 2, -self.h / 2
        for _ in range(count):
            spots = []
            for (c, r) in sorted(seen):
                x, y = c + 0.5, -(r + 0.5)
                if (c, r) in self.reserved or not 2 <= math.hypot(x - mx, y - my) <= 5:
                    continue
                if any(abs(px - x) < 2 and abs(py - y) < 2 for _, px, py in self.points):
                    continue
                if any(point_near_rect(x, y, area_rect(a), 1.0) for a in self.areas):
                    continue
                if any(abs(kx - x) < 1.5 and abs(ky - y) < 1.5 for _, kx, ky in self.keys):
                    continue
                spots.append((c, r))
            if not spots:
                raise SystemExit(f"stage {self.stage}: no room for a chest spawner")
            c, r = self.rng.choice(spots)
            self.point("Chest Spawner", c + 0.5, -(r + 0.5))
            self.reserved.add((c, r))

    # ---- output ----
    def text(self):
        used = []
        for row in self.g:
            for k in row:
                if k not in used:
                    used.append(k)
        used.sort(key=KIND_ORDER.index)
        out = [f"; Stage {self.stage}: {NAMES[self.stage]}"]
        out += [f"; {c}" for c in self.comments]
        out += ["", f"stage {self.stage}", f"size {self.w} {self.h}", f"tileset {self.tileset}"]
        if self.corners:
            for i, (x, y) in enumerate(self.corners):
                out.append(f"corner {i} {fmt(x)} {fmt(y)}")
        if self.boss:
            out.append(f'boss "{self.boss}"')
        out += ["", "legend"]
        for k in used:
            sym, blocked = TILES[k]
            out.append(f"  {sym} {k} {'blocked' if blocked else 'open'}")
        out += ["", "grid"]
        for row in self.g:
            out.append("".join(TILES[k][0] for k in row))
        out += ["end", ""]
        for name, left, top, w, h, extra in self.areas:
            out.append(f'area "{name}" {fmt(left)} {fmt(top)} {fmt(w)} {fmt(h)}')
            out += [f"  {e}" for e in extra]
        if self.points:
            out.append("")
            for name, x, y in self.points:
                out.append(f'point "{name}" {fmt(x)} {fmt(y)}')
        return "\n".join(out) + "\n"


def cell_of(x, y):
    return (int(math.floor(x)), int(math.floor(-y)))


def footprint_cells(x, y, half):
    eps = 1e-4
    c0, c1 = math.floor(x - half + eps), math.ceil(x + half - eps) - 1
    r0, r1 = math.floor(-y - half + eps), math.ceil(-y + half - eps) - 1
    return [(c, r) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]


def area_rect(a):
    _, left, top, w, h, _ = a
    return (left, top, left + w, top - h)


def rects_near(a, b, gap):
    al, at, ar, ab = a
    bl, bt, br, bb = b
    return al < br + gap and bl < ar + gap and ab < bt + gap and bb < at + gap


def rect_gap(a, b):
    al, at, ar, ab = a
    bl, bt, br, bb = b
    dx = max(al - br, 0.0, bl - ar)
    dy = max(ab - bt, 0.0, bb - at)
    return math.hypot(dx, dy)


def point_near_rect(x, y, rect, margin):
    l, t, r, b = rect
    return l - margin < x < r + margin and b - margin < y < t + margin


# ---------------------------------------------------------------------------------------
# Checks (the game's tests check the same on the written files)
# ---------------------------------------------------------------------------------------

def verify(m):
    def open_cell(c, r):
        return m.inside(c, r) and m.get(c, r) not in BLOCKED

    for label, x, y in m.keys:
        for c, r in footprint_cells(x, y, FOOT):
            if not open_cell(c, r):
                raise SystemExit(f"stage {m.stage}: {label} ({x}, {y}) touches a blocked cell")
    sx, sy = m.start
    seen = {cell_of(sx, sy)}
    todo = list(seen)
    while todo:
        c, r = todo.pop()
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n not in seen and open_cell(*n):
                seen.add(n)
                todo.append(n)
    for label, x, y in m.keys:
        if cell_of(x, y) not in seen:
            raise SystemExit(f"stage {m.stage}: {label} cannot be reached from the start")
    for a in m.areas:
        l, t, r, b = area_rect(a)
        cells = [(c, rr) for rr in range(int(math.floor(-t)), int(math.ceil(-b)))
                 for c in range(int(math.floor(l)), int(math.ceil(r)))]
        if not any(cell in seen for cell in cells):
            raise SystemExit(f"stage {m.stage}: {a[0]} cannot be reached from the start")
    for name, x, y in m.points:
        if cell_of(x, y) not in seen:
            raise SystemExit(f"stage {m.stage}: point {name} cannot be reached")
    verify_trigger_gaps(m)
    verify_arrivals_clear(m)


# Leaving a zone drops the zone level to 0 and two acting triggers under one footprint fight
# over it, so triggers keep apart by these gaps (the game's map tests ask the same).
ZONE_GAP = 1.0
TRIGGER_GAP = 0.75


def acts(area):
    return not area[0].startswith("ZONE ")


def verify_trigger_gaps(m):
    for i, a in enumerate(m.areas):
        for b in m.areas[i + 1:]:
            if acts(a) != acts(b):
                continue
            need = TRIGGER_GAP if acts(a) else ZONE_GAP
            gap = rect_gap(area_rect(a), area_rect(b))
            if gap < need - 1e-6:
                raise SystemExit(
                    f"stage {m.stage}: {a[0]} and {b[0]} are {gap:.2f} tiles apart; "
                    f"{'triggers' if acts(a) else 'zones'} need at least {need} between them, "
                    "or one footprint stands in both")


def verify_arrivals_clear(m):
    # Every point a character appears at: the keys (start, arrivals drawn here, corners) and the
    # arrival points of the start-position table, which the game uses even where no gate is drawn.
    spots = [(label, x, y) for label, x, y in m.keys]
    for prev, point in LINES.get(m.stage, {}).items():
        if point is not None:
            spots.append((f"the arrival point from {prev}" if prev is not None else "the start",
                          point[0], point[1]))
    for label, x, y in spots:
        for a in m.areas:
            if acts(a) and point_near_rect(x, y, area_rect(a), CLEAR):
                raise SystemExit(
                    f"stage {m.stage}: {a[0]} lies on {label} ({x}, {y}); a character arriving "
                    f"there would stand in it at once. Keep the trigger at least {CLEAR} tiles "
                    "from that point")


# ---------------------------------------------------------------------------------------
# Themes for the open stages
# ---------------------------------------------------------------------------------------

def decorate(m, theme):
    """Blockers and ground patches of an outdoor theme, kept off reserved cells."""
    rng = m.rng
    t = theme
    for kind, count, radius, density in t.get("blobs", []):
        for _ in range(count):
            m.blob(rng.uniform(1, m.w - 1), rng.uniform(1, m.h - 1), radius, kind, density,
                   only=t.get("blob_on", {m.base}))
    for kind, count in t.get("scatter", []):
        m.scatter(kind, count, only=t.get("blob_on", {m.base}))


THEMES = {
    "forest": dict(base="grass", path="path", border="tree",
                   blobs=[("tree", 7, 1.6, 0.8), ("flowers", 4, 1.3, 0.6), ("brush", 3, 1.5, 0.6)],
                   scatter=[("tree", 12), ("rock", 3)]),
    "crags": dict(base="ash", path="stone", border="rock",
                  blobs=[("rock", 7, 1.5, 0.8), ("lava", 3, 1.2, 0.9), ("dirt", 4, 1.5, 0.7)],
                  scatter=[("rock", 10)]),
    "steppe": dict(base="grass", path="dirt", border="rock",
                   blobs=[("brush", 6, 1.8, 0.7), ("sand", 4, 1.5, 0.8), ("rock", 3, 1.0, 0.8)],
                   scatter=[("rock", 6), ("tree", 4)]),
    "glacier": dict(base="snow", path="stone", border="rock",
                    blobs=[("ice", 5, 1.8, 0.9), ("tree", 5, 1.3, 0.7), ("rock", 4, 1.2, 0.8)],
                    scatter=[("tree", 8), ("rock", 4)]),
    "citadel": dict(base="stone", path="carpet", border="wall",
                    blobs=[("floor", 4, 1.8, 0.8)], scatter=[("pillar", 10), ("rock", 4)]),
    "cave": dict(base="floor", path="dirt", border="rock",
                 blobs=[("rock", 7, 1.5, 0.8), ("water", 2, 1.4, 0.9), ("crystal", 4, 0.9, 0.8)],
                 scatter=[("crystal", 8), ("rock", 6)]),
    "dungeon": dict(base="floor", path="stone", border="wall",
                    blobs=[("chasm", 3, 1.4, 0.9), ("stone", 4, 1.6, 0.8)],
                    scatter=[("pillar", 8), ("rock", 3)]),
    "shore": dict(base="sand", path="planks", border="rock",
                  blobs=[("rock", 4, 1.2, 0.8), ("grass", 3, 1.8, 0.7), ("shallows", 2, 1.5, 0.8)],
                  scatter=[("tree", 6), ("rock", 5)]),
    "docks": dict(base="sand", path="planks", border="rock",
                  blobs=[("shallows", 3, 1.5, 0.8), ("rock", 3, 1.0, 0.8)],
                  scatter=[("fence", 4), ("rock", 4)]),
    "marsh": dict(base="grass", path="planks", border="tree",
                  blobs=[("shallows", 5, 1.8, 0.8), ("water", 4, 1.3, 0.9), ("brush", 5, 1.6, 0.7)],
                  scatter=[("tree", 8)]),
    "wrecks": dict(base="sand", path="planks", border="rock",
                   blobs=[("water", 3, 1.6, 0.9), ("rock", 4, 1.2, 0.8), ("shallows", 3, 1.4, 0.8)],
                   scatter=[("rock", 6), ("grave", 4)]),
    "cliffs": dict(base="grass", path="stone", border="rock",
                   blobs=[("rock", 6, 1.6, 0.8), ("flowers", 3, 1.2, 0.6)],
                   scatter=[("rock", 8), ("tree", 4)]),
    "river": dict(base="grass", path="path", border="tree",
                  blobs=[("tree", 5, 1.5, 0.8), ("flowers", 3, 1.2, 0.6)],
                  scatter=[("tree", 10), ("rock", 4)]),
    "toadstool": dict(base="grass", path="dirt", border="tree",
                      blobs=[("tree", 6, 1.6, 0.8), ("brush", 5, 1.6, 0.7), ("flowers", 5, 1.2, 0.8)],
                      scatter=[("tree", 10)]),
    "pass": dict(base="dirt", path="stone", border="rock",
                 blobs=[("rock", 8, 1.6, 0.85)], scatter=[("grave", 6), ("rock", 8)]),
    "mine": dict(base="dirt", path="planks", border="rock",
                 blobs=[("rock", 8, 1.5, 0.85), ("floor", 3, 1.5, 0.8)],
                 scatter=[("rock", 8), ("crystal", 3)]),
    "quarry": dict(base="stone", path="dirt", border="rock",
                   blobs=[("chasm", 3, 1.5, 0.9), ("rock", 6, 1.4, 0.85)],
                   scatter=[("rock", 10), ("crystal", 3)]),
    "graveyard": dict(base="grass", path="stone", border="tree",
                      blobs=[("brush", 4, 1.5, 0.6), ("tree", 3, 1.2, 0.8)],
                      scatter=[("grave", 18), ("tree", 5)]),
    "lake": dict(base="grass", path="path", border="tree",
                 blobs=[("tree", 5, 1.4, 0.8), ("brush", 3, 1.5, 0.6), ("flowers", 3, 1.2, 0.6)],
                 scatter=[("tree", 8)]),
    "desert": dict(base="sand", path="stone", border="rock",
                   blobs=[("rock", 6, 1.4, 0.85), ("dirt", 3, 1.6, 0.7)],
                   scatter=[("rock", 8)]),
    "temple": dict(base="sand", path="stone", border="rock",
                   blobs=[("stone", 4, 1.8, 0.8), ("rock", 3, 1.2, 0.8)],
                   scatter=[("pillar", 10), ("rock", 5)]),
    "ash": dict(base="ash", path="dirt", border="tree",
                blobs=[("tree", 6, 1.5, 0.7), ("lava", 3, 1.0, 0.9), ("dirt", 3, 1.5, 0.7)],
                scatter=[("tree", 12), ("rock", 4)]),
    "caldera": dict(base="ash", path="stone", border="rock",
                    blobs=[("rock", 6, 1.5, 0.85), ("lava", 2, 1.2, 0.9)],
                    scatter=[("rock", 10)]),
    "frozen": dict(base="snow", path="stone", border="tree",
                   blobs=[("tree", 5, 1.4, 0.8), ("rock", 3, 1.2, 0.8)],
                   scatter=[("tree", 10), ("rock", 4)]),
    "blizzard": dict(base="snow", path="stone", border="rock",
                     blobs=[("rock", 7, 1.6, 0.85), ("ice", 4, 1.5, 0.8), ("tree", 3, 1.2, 0.8)],
                     scatter=[("rock", 8), ("tree", 6)]),
    "garden": dict(base="grass", path="stone", border="tree",
                   blobs=[("flowers", 7, 1.6, 0.8), ("tree", 3, 1.2, 0.8)],
                   scatter=[("tree", 6), ("pillar", 4)]),
    "mirror": dict(base="grass", path="stone", border="tree",
                   blobs=[("flowers", 4, 1.4, 0.7), ("tree", 4, 1.3, 0.8), ("shallows", 2, 1.3, 0.8)],
                   scatter=[("tree", 8)]),
    "grove": dict(base="brush", path="dirt", border="tree",
                  blobs=[("tree", 10, 1.6, 0.85), ("grass", 4, 1.5, 0.7)],
                  scatter=[("tree", 16)]),
    "hollow": dict(base="dirt", path="planks", border="tree",
                   blobs=[("tree", 6, 1.5, 0.8), ("water", 3, 1.3, 0.9), ("brush", 4, 1.5, 0.7)],
                   scatter=[("tree", 10), ("grave", 3)]),
    "abyss": dict(base="stone", path="floor", border="chasm",
                  blobs=[("chasm", 6, 1.8, 0.9), ("rock", 3, 1.2, 0.8)],
                  scatter=[("pillar", 6), ("rock", 4)]),
    "tower": dict(base="stone", path="floor", border="wall",
                  blobs=[("floor", 4, 1.8, 0.8), ("chasm", 2, 1.2, 0.9)],
                  scatter=[("pillar", 10)]),
    "outpost": dict(base="grass", path="path", border="tree",
                    blobs=[("tree", 4, 1.4, 0.8), ("brush", 3, 1.5, 0.6), ("flowers", 2, 1.2, 0.6)],
                    scatter=[("tree", 8), ("rock", 3)]),
}


def new_open_map(stage, tileset, theme, w=20, h=20):
    t = THEMES[theme]
    m = Map(stage, w, h, tileset, t["base"], t["path"])
    m.theme = t
    return m


def finish_open_map(m, hub, links, zone_levels, rubies=2, coins=3, wide=True):
    """Border and decoration, then roads from every link cell to the hub, zones, items."""
    t = m.theme
    m.border(t["border"], depth=1, ragged=0.45)
    decorate(m, t)
    for cell in links:
        m.road(cell, hub, wide=wide)
    if zone_levels:
        m.zones(zone_levels)
    m.scatter_items(rubies, coins)


# ---------------------------------------------------------------------------------------
# Act 1 and the other corner stages
# ---------------------------------------------------------------------------------------

def corner_stage(stage, tileset, theme, boss, features=None, zones=(1, 2, 3, 4, 5), chests=0):
    m = new_open_map(stage, tileset, theme)
    m.corners = CORNERS
    m.boss = boss
    m.start = CORNERS[0]
    for i, (x, y) in enumerate(CORNERS):
        m.key(f"corner {i}", x, y, kind=m.path_kind, half=1.1)
    if features:
        features(m)
    hub = (9, 10)
    m.keep_open(*hub, kind=m.path_kind)
    # The start-up sends the boss to a corner other than the character's; until then it
    # waits in the middle, clear of every start point.
    m.area(boss, 9, -10, 1, 1)
    cells = [cell_of(x, y) for x, y in CORNERS]
    t = m.theme
    m.border(t["border"], depth=1, ragged=0.45)
    decorate(m, t)
    # A road round the four corners and one through the middle.
    ring = [cells[0], cells[1], cells[3], cells[2], cells[0]]
    for a, b in zip(ring, ring[1:]):
        m.road(a, b)
    for c in cells:
        m.road(c, hub)
    m.zones(zones)
    m.scatter_items(2, 3)
    m.chest_spawners(chests)
    return m


def forest_stream(m):
    m.river([(12.5, 0), (11, 6), (13, 12), (11.5, 20)], 1.6)


def crag_lava(m):
    m.river([(0, 9.5), (6, 8.5), (10, 11), (20, 12.5)], 1.4, "lava")


def steppe_camp(m):
    for c0, r0 in ((6, 5), (12, 13)):
        m.building(c0, r0, 3, 2, roof="roof", wall="fence", doorkind="dirt")
    m.rect(5, 12, 7, 12, "fence")


def glacier_lake(m):
    m.blob(10, 6, 3.0, "ice", 1.0)
    m.blob(6, 14, 2.2, "water", 1.0)


def citadel_halls(m):
    for c0, r0, w, h in ((5, 4, 4, 3), (12, 11, 4, 3), (4, 12, 3, 3)):
        m.building(c0, r0, w, h, roof="roof", wall="wall")
    m.rect(9, 2, 9, 7, "wall")
    m.rect(14, 6, 17, 6, "wall")


def cave_pools(m):
    m.blob(13, 9, 2.0, "water", 1.0)
    m.blob(5, 10, 1.5, "crystal", 0.8)


def dungeon_pits(m):
    m.river([(4, 7), (15, 7)], 1.2, "chasm")
    m.river([(5, 13.5), (16, 13.5)], 1.2, "lava")


# ---------------------------------------------------------------------------------------
# The town
# ---------------------------------------------------------------------------------------

def town():
    m = Map(0, 30, 22, "town", "grass", "path")
    m.start = (8.8, -8)
    m.comments.append("Lanternford: the river town where every journey starts.")
    m.key("start", 8.8, -8, kind="stone", half=0.9)
    rng = m.rng
    # The river and its two bridges.
    m.river([(20.0, 0), (19.5, 7), (20.5, 14), (20.0, 22)], 2.2)
    # Plaza.
    m.rect(5, 6, 13, 11, "stone", force=True)
    m.rect(11, 7, 12, 8, "water", force=True)  # the fountain
    m.solid.update({(11, 7), (12, 7), (11, 8), (12, 8)})
    for c, r in ((5, 6), (13, 6), (5, 11), (13, 11)):
        m.set(c, r, "pillar", force=True)  # lanterns
    # Houses north and south of the plaza.
    north = [(1, 2, "NPC Artisan"), (6, 2, "NPC Skill"), (11, 2, "NPC Synthesis")]
    south = [(1, 13, "NPC Exchange"), (6, 13, "NPC Storage"), (11, 13, "NPC Weapon")]
    doors = {}
    for c0, r0, npc in north + south:
        doors[npc] = m.building(c0, r0, 4, 3)
    # East bank: the dungeon stair, the assassin's den, the cave and the portal.
    doors["NPC Murkhold"] = m.building(23, 2, 4, 3, roof="rock", wall="wall")
    doors["NPC Assassin"] = m.building(24, 17, 4, 3, roof="roof", wall="wall")
    m.rect(26, 0, 29, 3, "rock", force=True)
    m.rect(28, 4, 29, 5, "rock", force=True)
    # Hedge maze in the south-west.
    m.rect(0, 17, 7, 21, "tree", force=True)
    for c, r in ((2, 18), (3, 18), (4, 18), (4, 19), (5, 19), (2, 19), (2, 20), (3, 20)):
        m.set(c, r, "brush", force=True)
    m.border("tree", depth=0, ragged=0.6)
    # Outdoor NPCs and places.
    m.cell_area("NPC Tutorial", 6, 8)
    m.areas[-1][5].append("arrow step=0 offset=0,0.3")
    m.cell_area("NPC Potion", 6, 10)
    m.cell_area("NPC Wheel", 12, 10)
    m.cell_area("NPC Noble", 9, 10)
    m.areas[-1][5].append("patrol path=0,0;-1,0 wait=2 move=1.5 wrap=pingpong")
    m.cell_area("NPC WorldMap", 2, 8)
    m.areas[-1][5].append("arrow step=1 offset=0,0.3")
    m.cell_area("NPC Hunter", 17, 6)
    for npc, (c, r) in doors.items():
        m.cell_area(npc, c, r)
    m.cell_area("NPC Maze", 5, 17)
    m.keep_open(5, 16)
    # The main road: closed west gate, plaza, bridge, the road east (act 2).
    m.cell_area("GATE TEMP", 0, 8, 1, 2)
    m.cell_area("AREA 1", 4, 8, 1, 2)
    m.cell_area("AREA 2", 10, 5)
    m.cell_area("AREA 3", 15, 8, 1, 2)
    m.cell_area("AREA 4", 23, 8, 1, 2)
    m.cell_area("AREA 5", 29, 8, 1, 2)
    m.cell_area("AREA 6", 27, 4)
    m.rect(25, 12, 27, 14, "stone", force=True)
    m.cell_area("PORTAL", 26, 13)
    m.set(25, 12, "crystal", force=True)
    m.set(27, 12, "crystal", force=True)
    m.set(25, 14, "crystal", force=True)
    m.set(27, 14, "crystal", force=True)
    # Trees and flowers round the houses.
    for _ in range(6):
        m.blob(rng.uniform(14, 18), rng.uniform(12, 21), 1.2, "tree", 0.8, only={"grass"})
    for _ in range(5):
        m.blob(rng.uniform(22, 29), rng.uniform(5, 21), 1.3, "tree", 0.7, only={"grass"})
    for _ in range(5):
        m.blob(rng.uniform(1, 18), rng.uniform(5, 16), 1.0, "flowers", 0.7, only={"grass"})
    m.scatter("tree", 10, only={"grass"})
    # Roads.
    plaza = (8, 9)
    m.road((0, 8), plaza, wide=True)
    m.road(plaza, (29, 8), wide=True)
    for npc in ("NPC Artisan", "NPC Skill", "NPC Synthesis", "NPC Exchange", "NPC Storage",
                "NPC Weapon", "NPC Murkhold", "NPC Assassin", "NPC Hunter", "NPC WorldMap",
                "NPC Maze", "AREA 6", "PORTAL", "NPC Potion", "NPC Wheel"):
        a = next(a for a in m.areas if a[0] == npc)
        m.road((int(a[1]), int(-a[2])), plaza)
    m.road((16, 17), (20, 17))  # the south bridge
    m.road((20, 17), (26, 13))
    return m


# ---------------------------------------------------------------------------------------
# Special stages
# ---------------------------------------------------------------------------------------

def murkhold_depths():
    """Stage 6: nine halls joined by corridors, the dragon in the middle one."""
    m = Map(6, 31, 31, "depths", "wall", "floor")
    m.corners = DD_CORNERS
    m.start = (3, -2.2)
    spans = [(1, 7), (12, 18), (23, 29)]
    for r0, r1 in spans:
        for c0, c1 in spans:
            m.rect(c0, r0, c1, r1, "floor", force=True)
    # Corridors, two wide, between neighbouring halls.
    for i, (a0, a1) in enumerate(spans):
        mid = (a0 + a1) // 2
        for j in range(2):
            lo, hi = spans[j][1] + 1, spans[j + 1][0] - 1
            m.rect(lo, mid, hi, mid + 1, "stone", force=True)   # east-west
            m.rect(mid, lo, mid + 1, hi, "stone", force=True)   # north-south
    m.rect(12, 12, 18, 18, "carpet", force=True)
    for c, r in ((13, 13), (17, 13), (13, 17), (17, 17)):
        m.set(c, r, "pillar", force=True)
    for c0, r0 in ((2, 24), (24, 2), (24, 24), (2, 13), (24, 13), (13, 2), (13, 24)):
        m.rect(c0 + 1, r0 + 1, c0 + 1, r0 + 1, "pillar", force=True)
        m.rect(c0 + 4, r0 + 3, c0 + 4, r0 + 3, "lava", force=True)
    m.key("start", 3, -2.2, kind="floor")
    for i, (x, y) in enumerate(DD_CORNERS):
        m.key(f"corner {i}", x, y, kind="floor")
    m.area("Boss 6", 15, -15, 1, 1)
    m.zones([1, 2, 3, 4, 5], paint=None, sizes=((4, 4), (5, 4), (4, 5)))
    return m


def three_devils():
    """Stage 8: an ash plain split by lava; two devils in their shrines, the third on the
    island in the middle, hidden until both have fallen."""
    m = new_open_map(8, "devils", "crags")
    m.start = (1.5, -2.3)
    m.key("start", 1.5, -2.3, kind="stone", half=1.0)
    m.boss = "Boss 10"
    # Lava ring round the island.
    for r in range(6, 14):
        for c in range(6, 14):
            d = max(abs(c - 9.5), abs(r - 9.5))
            if d > 2:
                m.set(c, r, "lava", force=True)
    m.rect(8, 8, 11, 11, "stone", force=True)
    m.rect(9, 6, 10, 7, "bridge", force=True)
    m.rect(9, 12, 10, 13, "bridge", force=True)
    # Shrines.
    m.building(14, 2, 5, 2, roof="wall", wall="wall", door=False)
    m.building(1, 15, 5, 2, roof="wall", wall="wall", door=False)
    m.rect(14, 4, 18, 6, "stone", force=True)
    m.rect(1, 12, 5, 14, "stone", force=True)
    m.area("Boss 8", 15.5, -4.5, 1, 1, "patrol path=0,0;2,0 wait=1.5 move=1.5 wrap=pingpong")
    m.area("Boss 9", 2.5, -12.5, 1, 1, "patrol path=0,0;2,0 wait=1.5 move=1.5 wrap=pingpong")
    m.area("Boss 10", 9.5, -9.5, 1, 1, "hidden")
    for c0, r0 in ((14, 4), (1, 12)):
        for c in range(c0, c0 + 5):
            for r in range(r0, r0 + 3):
                m.reserved.add((c, r))
    for c in range(8, 12):
        for r in range(6, 14):
            m.reserved.add((c, r))
    m.border("rock", depth=1, ragged=0.45)
    decorate(m, THEMES["crags"])
    m.road((1, 2), (9, 5), wide=True)
    m.road((9, 5), (16, 5))
    m.road((9, 14), (3, 13))
    m.road((9, 5), (9, 14))
    m.zones([3, 4], sizes=((3, 3), (4, 3)))
    return m


def maze():
    """Stage 9: a maze of two-tile corridors; one true exit, false exits and rewards in the
    dead ends."""
    m = Map(9, 20, 20, "labyrinth", "wall", "floor")
    m.start = (0.95, -1.75)
    rng = m.rng
    n = 7

    def block(i):
        return 3 * i

    open_walls = set()
    seen = {(0, 0)}
    stack = [(0, 0)]
    while stack:
        # Growing tree: mostly the newest cell (long corridors), sometimes a random one
        # (more branches and dead ends).
        k = len(stack) - 1 if rng.random() < 0.6 else rng.randrange(len(stack))
        i, j = stack[k]
        nbrs = [(i + di, j + dj) for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1))
                if 0 <= i + di < n and 0 <= j + dj < n and (i + di, j + dj) not in seen]
        if not nbrs:
            stack.pop(k)
            continue
        nxt = rng.choice(nbrs)
        open_walls.add(frozenset(((i, j), nxt)))
        seen.add(nxt)
        stack.append(nxt)
    # Passages the fixed maze points need (each one straddles a wall line).
    for a, b in (((0, 0), (0, 1)), ((5, 0), (6, 0)), ((2, 6), (3, 6))):
        open_walls.add(frozenset((a, b)))
    for i in range(n):
        for j in range(n):
            m.rect(block(i), block(j), block(i) + 1, block(j) + 1, "floor", force=True)
    for pair in open_walls:
        (i1, j1), (i2, j2) = sorted(pair)
        if i1 != i2:
            m.rect(block(i1) + 2, block(j1), block(i1) + 2, block(j1) + 1, "floor", force=True)
        else:
            m.rect(block(i1), block(j1) + 2, block(i1) + 1, block(j1) + 2, "floor", force=True)
    for label, (x, y) in (("start", m.start), ("maze point 1", (0.61, -18.854)),
                          ("maze point 2", (17.12, -0.7)), ("maze point 3", (7.835, -18.853))):
        m.keys.append((label, x, y))
    # Dead ends by distance from the start.
    links = {}
    for pair in open_walls:
        a, b = tuple(pair)
        links.setdefault(a, []).append(b)
        links.setdefault(b, []).append(a)
    dist = {(0, 0): 0}
    todo = [(0, 0)]
    while todo:
        cur = todo.pop(0)
        for nb in links.get(cur, []):
            if nb not in dist:
                dist[nb] = dist[cur] + 1
                todo.append(nb)
    fixed = {(0, 0), (0, 6), (5, 0), (6, 0), (2, 6), (3, 6)}
    ends = sorted((c for c in dist if len(links[c]) == 1 and c not in fixed),
                  key=lambda c: (-dist[c], c))
    if len(ends) < 8:
        raise SystemExit(f"stage 9: only {len(ends)} dead ends")

    def put(name, cell):
        i, j = cell
        m.area(name, block(i) + 0.5, -(block(j) + 0.5), 1, 1)
        m.rect(block(i), block(j), block(i) + 1, block(j) + 1, "carpet", force=True)

    put("Maze Reward", ends[0])
    put("Maze Exit", ends[1])
    for cell in ends[2:5]:
        put("Maze Exit Fake", cell)
    for cell in ends[5:8]:
        put("Maze Reward Fake", cell)
    return m


def outpost():
    """Stage 10: the walled outpost on the pale road; a road leaves by each side."""
    m = new_open_map(10, "outpost", "outpost")
    m.start = (8.8, -8)
    m.comments.append("The act 2 hub.")
    # Walls with four openings, houses inside.
    m.rect(4, 4, 14, 13, "stone", force=True)
    for c in range(4, 15):
        for r in (4, 13):
            if c not in (8, 9, 10):
                m.set(c, r, "wall", force=True)
    for r in range(4, 14):
        for c in (4, 14):
            if r not in (8, 9, 10):
                m.set(c, r, "wall", force=True)
    for c in range(4, 15):
        for r in range(4, 14):
            m.reserved.add((c, r))
    m.building(5, 5, 3, 2)
    m.building(11, 5, 3, 2)
    m.building(11, 10, 3, 2)
    m.set(6, 11, "water", force=True)  # the well
    m.key("start", 8.8, -8, kind="stone")
    links = [m.gate(t, p) for t, p in sorted(PLAN[10].items())]
    m.border("tree", depth=1, ragged=0.45)
    decorate(m, m.theme)
    hub = (9, 9)
    for cell in links:
        m.road(cell, hub, wide=True)
    m.zones([1], region=(1, 14, 19, 19))
    m.scatter_items(1, 2)
    return m


# ---------------------------------------------------------------------------------------
# Act 2
# ---------------------------------------------------------------------------------------

ACT2 = {
    # stage: (tileset, theme, zone levels, features)
    35: ("shore", "shore", [1, 2], "sea_southwest"),
    36: ("docks", "docks", [1, 2], "docks"),
    37: ("marsh", "marsh", [2, 3], None),
    38: ("wrecks", "wrecks", [2, 3], "wrecks"),
    39: ("cliffs", "cliffs", [3, 4], "lighthouse"),
    45: ("riverland", "river", [1, 3], "broken_bridge"),
    46: ("toadstool", "toadstool", [1, 2], None),
    47: ("pass", "pass", [1, 2], "pass_walls"),
    48: ("mine", "mine", [2, 3], "mine_rails"),
    49: ("quarry", "quarry", [3, 4], "quarry_pit"),
    55: ("graveyard", "graveyard", [1, 2, 3], "chapel"),
    56: ("lake", "lake", [1, 2], "big_lake"),
    58: ("desert", "desert", [1, 2], None),
    59: ("temple", "temple", [2, 3, 4], "temple"),
    65: ("ashwood", "ash", [1, 3], None),
    67: ("caldera", "caldera", [1, 2], "caldera"),
    68: ("frozen", "frozen", [2, 3], "ice_lake"),
    69: ("blizzard", "blizzard", [3, 4], None),
    75: ("garden", "garden", [1, 4, 5], "garden"),
    76: ("mirror", "mirror", [4, 5], "mirror_lake"),
    77: ("grove", "grove", [2, 3, 4], None),
    78: ("hollow", "hollow", [3, 4], "witch_hut"),
    79: ("abyss", "abyss", [4, 5], "abyss_platform"),
    80: ("tower", "tower", [1, 4, 5], "tower"),
}

BOSSES = {79: ("Boss 11", 10, -10), 80: ("Boss 12", 9.5, -9.5)}


def features(m, name):
    if name is None:
        return
    if name == "sea_southwest":
        m.river([(0, 12), (5, 14), (9, 17), (11, 20)], 4.0)
        m.river([(0, 15), (7, 20)], 4.0)
        m.blob(4, 11.5, 1.6, "shallows", 1.0, only={"sand"})
    elif name == "docks":
        m.rect(5, 3, 15, 14, "water", force=True)
        m.rect(4, 9, 16, 9, "planks", force=True)
        m.rect(9, 3, 9, 14, "planks", force=True)
        m.rect(13, 5, 13, 9, "planks", force=True)
        m.rect(5, 12, 9, 12, "planks", force=True)
    elif name == "wrecks":
        m.blob(10, 9, 3.2, "water", 1.0)
        m.rect(8, 8, 12, 9, "planks", force=True)
        m.set(8, 8, "wall", force=True)
        m.set(12, 9, "wall", force=True)
    elif name == "lighthouse":
        m.rect(14, 13, 19, 19, "water", force=True)
        m.building(8, 7, 3, 3, roof="roof", wall="wall")
        m.rect(7, 10, 11, 11, "stone", force=True)
    elif name == "broken_bridge":
        m.river([(0, 9.5), (20, 10.5)], 2.2)
        m.rect(4, 9, 4, 11, "bridge", force=True)
        m.set(4, 10, "water", force=True)  # the broken one
    elif name == "pass_walls":
        m.rect(5, 3, 6, 15, "rock", force=True)
        m.rect(13, 5, 14, 17, "rock", force=True)
    elif name == "mine_rails":
        m.rect(3, 6, 16, 6, "planks", force=True)
        m.building(6, 11, 4, 2, roof="rock", wall="wall")
        m.building(12, 13, 3, 2, roof="rock", wall="wall")
    elif name == "quarry_pit":
        m.blob(10, 9, 3.0, "chasm", 1.0)
        m.blob(10, 9, 1.4, "stone", 1.0)
    elif name == "chapel":
        m.building(8, 4, 5, 3)
        for c in range(5, 16):
            m.set(c, 8, "fence")
        m.set(10, 8, "stone", force=True)
        m.set(11, 8, "stone", force=True)
    elif name == "big_lake":
        m.blob(10, 10, 4.5, "water", 1.0)
        m.blob(10, 10, 5.2, "shallows", 0.8, only={"grass"})
    elif name == "temple":
        m.rect(6, 6, 13, 12, "stone", force=True)
        for c, r in ((6, 6), (13, 6), (6, 12), (13, 12), (8, 6), (11, 6), (8, 12), (11, 12)):
            m.set(c, r, "pillar", force=True)
        m.building(8, 8, 4, 2, roof="wall", wall="wall")
    elif name == "caldera":
        m.blob(10, 10, 3.4, "lava", 1.0)
        m.blob(10, 10, 4.2, "rock", 0.6, only={"ash"})
    elif name == "ice_lake":
        m.blob(10, 9, 4.5, "ice", 1.0)
        m.scatter("water", 6, only={"ice"})
    elif name == "garden":
        m.rect(7, 7, 12, 12, "stone", force=True)
        m.rect(9, 9, 10, 10, "water", force=True)
        for c in range(5, 15):
            for r in (5, 14):
                if c not in (9, 10):
                    m.set(c, r, "fence")
    elif name == "mirror_lake":
        m.blob(9, 10, 4.0, "water", 1.0)
        m.blob(9, 10, 4.8, "shallows", 0.7, only={"grass"})
    elif name == "witch_hut":
        m.building(8, 5, 4, 3)
        m.blob(13, 13, 2.0, "water", 0.9)
    elif name == "abyss_platform":
        m.blob(10, 9, 4.0, "chasm", 1.0)
        m.rect(9, 9, 11, 11, "stone", force=True)
    elif name == "tower":
        m.rect(6, 6, 13, 13, "wall", force=True)
        m.rect(7, 7, 12, 12, "carpet", force=True)
        m.set(9, 13, "door", force=True)
        m.set(10, 13, "door", force=True)
        for c, r in ((7, 7), (12, 7), (7, 12), (12, 12)):
            m.set(c, r, "pillar", force=True)
        for c in range(6, 14):
            for r in range(6, 14):
                m.reserved.add((c, r))
    else:
        raise SystemExit(f"unknown feature {name}")


def act2_stage(stage):
    tileset, theme, zone_levels, feature = ACT2[stage]
    m = new_open_map(stage, tileset, theme)
    gates = PLAN[stage]
    # The start used for the reachability check: the first arrival point.
    m.start = next(iter(sorted(gates.items())))[1]
    features(m, feature)
    links = [m.gate(t, p) for t, p in sorted(gates.items())]
    if stage in BOSSES:
        name, x, y = BOSSES[stage]
        m.area(name, x - 0.5, y + 0.5, 1, 1)
        for c, r in footprint_cells(x, y, 0.5):
            m.keep_open(c, r)
        links.append(cell_of(x, y))
    hub = (9, 14) if stage == 80 else m.open_near(10, 10)
    m.keep_open(*hub)
    finish_open_map(m, hub, links, zone_levels, wide=stage not in (36,))
    return m


# ---------------------------------------------------------------------------------------
# Pictures for review
# ---------------------------------------------------------------------------------------

COLOURS = {
    "grass": (92, 160, 72), "path": (196, 168, 112), "dirt": (150, 112, 74), "sand": (226, 206, 140),
    "snow": (236, 240, 246), "ice": (170, 214, 236), "stone": (150, 150, 156), "floor": (112, 100, 92),
    "carpet": (150, 40, 52), "ash": (90, 84, 84), "brush": (70, 120, 56), "flowers": (200, 120, 170),
    "bridge": (140, 96, 52), "planks": (168, 124, 76), "shallows": (100, 170, 200),
    "door": (110, 70, 30), "water": (40, 90, 180), "lava": (230, 90, 20), "chasm": (16, 12, 24),
    "wall": (70, 66, 70), "tree": (30, 90, 40), "rock": (110, 100, 96), "roof": (160, 60, 50),
    "fence": (120, 84, 50), "crystal": (170, 120, 230), "pillar": (200, 196, 186),
    "grave": (180, 180, 190),
}


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def preview(m, path, s=16):
    W, H = m.w * s, m.h * s
    px = bytearray(W * H * 3)

    def put(x, y, col):
        if 0 <= x < W and 0 <= y < H:
            px[(y * W + x) * 3:(y * W + x) * 3 + 3] = bytes(col)

    for r in range(m.h):
        for c in range(m.w):
            col = COLOURS[m.get(c, r)]
            for y in range(s):
                for x in range(s):
                    edge = x == 0 or y == 0
                    put(c * s + x, r * s + y, tuple(max(0, v - 18) for v in col) if edge else col)
    for name, left, top, w, h, _ in m.areas:
        col = ((255, 230, 0) if name.startswith("GATE") else (255, 60, 60) if name.startswith("Boss")
               else (255, 255, 255) if name.startswith("ZONE") else (0, 255, 255))
        x0, y0 = int(left * s), int(-top * s)
        x1, y1 = int((left + w) * s) - 1, int((-top + h) * s) - 1
        for x in range(x0, x1 + 1):
            put(x, y0, col)
            put(x, y1, col)
        for y in range(y0, y1 + 1):
            put(x0, y, col)
            put(x1, y, col)
    for _, x, y in m.keys:
        for dx in range(-3, 4):
            for dy in range(-3, 4):
                put(int(x * s) + dx, int(-y * s) + dy, (255, 0, 255))
    for _, x, y in m.points:
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                put(int(x * s) + dx, int(-y * s) + dy, (255, 255, 255))
    write_png(path, W, H, px)


# ---------------------------------------------------------------------------------------

ROWS = read_table()
PLAN, LINES = gate_plan(ROWS)


def build(stage):
    if stage == 0:
        return town()
    if stage == 1:
        return corner_stage(1, "forest", "forest", "Boss 1", forest_stream)
    if stage == 2:
        return corner_stage(2, "crags", "crags", "Boss 2", crag_lava)
    if stage == 3:
        return corner_stage(3, "steppe", "steppe", "Boss 3", steppe_camp)
    if stage == 4:
        return corner_stage(4, "glacier", "glacier", "Boss 4", glacier_lake)
    if stage == 5:
        return corner_stage(5, "citadel", "citadel", "Boss 5", citadel_halls)
    if stage == 6:
        return murkhold_depths()
    if stage == 7:
        # The hidden stage rewards the visit: a chest now and then.
        return corner_stage(7, "cave", "cave", "Boss 7", cave_pools, chests=1)
    if stage == 8:
        return three_devils()
    if stage == 9:
        return maze()
    if stage == 10:
        return outpost()
    if stage == 81:
        return corner_stage(81, "dungeon", "dungeon", "Boss 18", dungeon_pits)
    return act2_stage(stage)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the files, write nothing")
    ap.add_argument("--preview", type=Path, help="also write PNG pictures into this folder")
    ap.add_argument("stages", nargs="*", type=int, help="only these stages")
    args = ap.parse_args()
    stages = args.stages or STAGES
    differ = []
    for stage in stages:
        m = build(stage)
        verify(m)
        text = m.text()
        path = OUT_DIR / f"stage_{stage}.map"
        if args.check:
            if not path.exists() or path.read_text() != text:
                differ.append(path.name)
        else:
            OUT_DIR.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        if args.preview:
            args.preview.mkdir(parents=True, exist_ok=True)
            preview(m, args.preview / f"stage_{stage}.png")
    if differ:
        print("differ from their drafts:", " ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
