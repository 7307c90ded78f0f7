"""The level map: a tall valley with a winding path and 200 level stops.

The map layer is 1128 x 8000 design units; its four picture pieces are
drawn at 1/1.6 scale (the game scales them by 1.6) and stand at heights 0,
1995, 3995 and 6000.  The level stops (p28) are recorded in map-layer units.
"""

import math

from motifs import badge, big_star, icon, round_button, star_slot
from scenery import bush, cloud, tree
from svg_kit import CREAM, OUTLINE, RED, body, circle, curve, darker, ellipse, flat, fmt, group, mix, path

MAP_W, MAP_H = 1128, 8000
PIECE_SCALE = 1.6
PIECE_BASES = (0, 1995, 3995, 6000)
PIECE_W, PIECE_H = 680, 1254          # canvas units; 1088 x 2006 on the map
STOPS = 200

# Seasons up the valley: meadow, orchard, berry wood, snowy peaks.
GROUND = ["#A8DC7A", "#8FD067", "#7DBE6A", "#DCEFF5"]
GROUND_DARK = ["#86C45A", "#72B94E", "#5EA653", "#B9D9E6"]


def path_point(u):
    """Centre line of the path at u in [0, 1] (map units, y up)."""
    y = 150 + u * (MAP_H - 330)
    x = 384 + 290 * math.sin(u * 2 * math.pi * 18.5) * (0.92 + 0.08 * math.sin(u * 7.0))
    return x, y


def stops():
    """200 stops along the path, each the same straight-line distance from the
    one before (so the stops stay apart in the bends too)."""
    samples = [path_point(i / 20000.0) for i in range(20001)]

    def walk(step):
        out = [samples[0]]
        for p in samples[1:]:
            if math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) >= step:
                out.append(p)
        return out

    lo, hi = 10.0, 400.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if len(walk(mid)) >= STOPS:
            lo = mid
        else:
            hi = mid
    return [(round(x), round(y)) for x, y in walk(lo)[:STOPS]]


def piece(defs, k):
    base = PIECE_BASES[k]
    w, h = PIECE_W, PIECE_H

    def to_local(mx, my):   # map units -> piece canvas, y down
        return mx / PIECE_SCALE, h - (my - base) / PIECE_SCALE

    s = '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (w, h, defs.vgrad(GROUND[k], mix(GROUND[k], GROUND_DARK[k], 0.5)))
    # gentle ground patches
    for i in range(14):
        x = (i * 211 + 97 * k) % w
        y = (i * 389 + 53 * k) % h
        s += flat(ellipse(80 + (i % 3) * 30, 40, x, y), GROUND_DARK[k], opacity=0.35)
    # a stream in the first two pieces
    if k < 2:
        d = "M%s,%d C%s,%d %s,%d %s,%d" % (fmt(600 - 40 * k), h + 20, fmt(520), int(h * 0.66), fmt(660), int(h * 0.33), fmt(580), -20)
        s += curve(d, "#7FD0F5", 38) + curve(d, "#B5E7FF", 14, opacity=0.8)
    # the path
    pts = [to_local(*path_point(i / 1200.0)) for i in range(1201)]
    pts = [(x, y) for x, y in pts if -60 <= y <= h + 60]
    if pts:
        d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts)
        s += curve(d, "#C9A46B", 50) + curve(d, "#EED9A8", 38) + curve(d, "#F7E9C6", 10, opacity=0.6)
    # flowers along both edges of the path
    petals = ["#FF8FB1", "#FFFFFF", "#FFD54A", "#B39DDB"]
    for i in range(0, 3000, 9):
        (ax, ay), (bx, by) = path_point(i / 3000.0), path_point((i + 1) / 3000.0)
        if not base - 60 <= ay <= base + h * PIECE_SCALE + 60:
            continue
        n = math.hypot(bx - ax, by - ay) or 1.0
        side = 1 if (i // 9) % 2 else -1
        fx, fy = to_local(ax - (by - ay) / n * 62 * side, ay + (bx - ax) / n * 62 * side)
        col = petals[(i // 9) % len(petals)]
        fl = "".join(flat(circle(3.2, 4 * math.cos(math.radians(a)), 4 * math.sin(math.radians(a))), col)
                     for a in range(0, 360, 72))
        s += group(fl + flat(circle(2.2), "#F9A825"), fx, fy)
    # scenery, kept off the path
    crowns = ["#5DBB4A", "#4FAE44", "#3E9C52", "#3C8A5A"]
    fruit = ["#E5482F", "#FF7500", "#FF42FF", "#FFFFFF"]
    near = [path_point(i / 3000.0) for i in range(3001)]
    near = [p for p in near if base - 200 <= p[1] <= base + h * PIECE_SCALE + 200]
    spots = []
    for i in range(90):
        x = (i * 137 + 41 * k) % (w - 60) + 30
        y = (i * 271 + 83 * k) % (h - 80) + 40
        mx, my = x * PIECE_SCALE, base + (h - y) * PIECE_SCALE
        if any(math.hypot(mx - px, my - py) < 125 for px, py in near):
            continue
        spots.append((y, x, i))
    for y, x, i in sorted(spots):
        if k == 3 and i % 3 == 0:
            s += group(body(defs, path("M-40,30 L0,-40 L40,30 Z"), "#9FB8C8", outline="#5F7A8C", width=3, highlight=None)
                       + flat(path("M-14,-16 L0,-40 L14,-16 L6,-10 L0,-18 L-6,-10 Z"), "#FFFFFF"), x, y)
        elif i % 4 == 0:
            s += bush(defs, x, y, 0.9, colour=crowns[k])
        else:
            s += tree(defs, x, y, 0.8 + 0.2 * (i % 3), fruit_colour=fruit[k], crown=crowns[k])
    if k == 3:
        for cx, cy in [(120, 200), (480, 120), (300, 420)]:
            s += cloud(cx, cy, 1.2, 0.7)
    return group(s, -w / 2, -h / 2)


def node(defs, boss, locked):
    rim = "#9E9E9E" if locked else (RED if boss else "#43B649")
    face = "#E0E0E0" if locked else CREAM
    s = badge(defs, 40, rim, "", face=face)
    if boss:
        s += flat(circle(14, 0, -14), darker(rim, 0.2), opacity=0.8)
        s += flat(circle(3, -5, -16), "#FFFFFF") + flat(circle(3, 5, -16), "#FFFFFF")
    if locked:
        s += group(icon(defs, "lock", size=0.7), 24, 24)
    return s


def add_pages(page):
    p = page(26, title="map buttons and stars")
    d = p.defs
    cols = ["#3D9BE9", "#FF9A1F", "#1FB5A8", "#A05BD6", "#43B649"]
    for n, ic in enumerate(["home", "bag", "share", "more", "help"]):
        p.at_screen(n + 1, round_button(d, 50, cols[n], icon(d, ic, size=1.25)), (120, 120), (76.8 + 153.6 * n, 60))
    for n in range(4):
        s = ""
        for i, x in enumerate((-30, 0, 30)):
            s += group(big_star(d, 15) if i < n else star_slot(d, 14), x, 6 if i != 1 else 0)
        p.obj(6 + n, s, (104, 44))
    p = page(27, screen=None, title="map pieces and level stops")
    for k in range(4):
        p.obj(k + 1, piece(p.defs, k), (PIECE_W, PIECE_H))
    for mm, boss, locked in [(5, False, False), (6, False, True), (7, True, False), (8, True, True)]:
        p.obj(mm, node(p.defs, boss, locked), (96, 96))
    p = page(28, screen=(MAP_W, MAP_H), title="level stop positions")
    for n, (x, y) in enumerate(stops()):
        p.at_canvas(n + 1, flat(circle(5), "#FFFFFF", stroke=OUTLINE, width=2), (12, 12), (x, y))
