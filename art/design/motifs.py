"""Berrywick's drawn motifs: fruit, hard shells, food, mire, badges, icons,
buttons and panels.  Each function takes the page's Defs and returns SVG
centred on (0, 0), y down, in design units."""

import math

from svg_kit import (CREAM, DARK_WOOD, GOLD, LEAF, OUTLINE, PIECE_RGB, RED, WOOD,
                     body, circle, curve, darker, ellipse, flat, fmt, group, heart, hex_of,
                     lighter, line, mix, path, poly, rounded_star, rrect, star_points, text)

WHITE = "#FFFFFF"


def piece_colour(t):
    return hex_of(PIECE_RGB[t])


def leaf(defs, x, y, ang, size=1.0, colour=LEAF):
    d = "M0,0 C6,-8 18,-10 26,-4 C18,4 6,6 0,0 Z"
    return group(body(defs, path(d), colour, width=3, shadow=False, highlight=None), x, y,
                 scale=size, rotate=ang)


# ---------------------------------------------------------------- fruit

def fruit(defs, t):
    c = piece_colour(t)
    if t == 1:   # strawberry: heart-shaped, seeds, leaf crown
        d = "M0,32 C-22,26 -33,4 -31,-10 C-29,-23 -14,-25 0,-19 C14,-25 29,-23 31,-10 C33,4 22,26 0,32 Z"
        s = body(defs, path(d), c, highlight=(-15, -8, 8, 5))
        seeds = [(-16, -6), (-4, -8), (9, -7), (20, -4), (-12, 6), (0, 4), (13, 6), (-6, 16), (7, 17), (0, 25)]
        s += "".join(flat(ellipse(1.8, 2.6, x, y), "#FFE27A") for x, y in seeds)
        crown = poly(star_points(5, 15, 6, 0, -21, rot=90))
        s += body(defs, crown, LEAF, width=3, shadow=False)
        s += line([(0, -26), (2, -34)], darker(LEAF), 4)
        return s
    if t == 2:   # grape bunch: triangle of round berries
        s = line([(0, -30), (3, -36)], DARK_WOOD, 4) + leaf(defs, 2, -32, -20, 0.7)
        berries = [(-19, -16), (0, -17), (19, -16), (-10, 2), (10, 2), (0, 20)]
        shadowed = "".join(flat(circle(12.5, x, y + 4), "#000000", opacity=0.2) for x, y in berries)
        s += group(shadowed, 0, 0)
        for x, y in berries:
            s += body(defs, circle(12.5, x, y), c, width=3, shadow=False, highlight=(x - 5, y - 5, 3.5, 2.2))
        return s
    if t == 3:   # frost berry: round with a five-point crown on top
        s = body(defs, circle(27, 0, 6), c, outline="#1E7F9A", highlight=(-11, -5, 8, 5))
        s += body(defs, rounded_star(5, 11, 5, 0, -20), mix(c, "#1E7F9A", 0.35), outline="#1E7F9A",
                  width=3, shadow=False)
        s += flat(circle(3, 0, -20), "#1E7F9A")
        s += flat(ellipse(5, 3, 12, 17), WHITE, opacity=0.35)
        return s
    if t == 4:   # chestnut: wide teardrop with a pale base
        d = "M0,-30 C12,-25 33,-8 33,10 C33,26 18,31 0,31 C-18,31 -33,26 -33,10 C-33,-8 -12,-25 0,-30 Z"
        s = body(defs, path(d), mix(c, "#8B4A12", 0.35), outline="#3B1C00", highlight=(-13, -6, 7, 4))
        s += flat(path("M-31,14 C-20,8 20,8 31,14 C29,26 17,31 0,31 C-17,31 -29,26 -31,14 Z"), "#F2D6A2",
                  stroke="#3B1C00", width=3)
        s += "".join(flat(circle(1.5, x, y), "#C9A46B") for x, y in [(-14, 20), (-4, 23), (6, 21), (16, 19), (0, 16)])
        return s
    if t == 5:   # orange: circle with a leaf on a short stem
        s = body(defs, circle(29, 0, 4), c, highlight=(-12, -7, 8, 5))
        s += "".join(flat(circle(1.3, x, y), darker(c, 0.15)) for x, y in
                     [(-10, 10), (2, 16), (12, 6), (-2, 0), (14, 18), (-14, 20), (4, -10), (18, -6)])
        s += line([(0, -24), (0, -31)], DARK_WOOD, 4) + leaf(defs, 1, -29, -25, 0.9)
        return s
    if t == 6:   # pear: tall outline
        d = ("M0,-28 C8,-28 10,-20 11,-12 C13,-3 27,5 27,18 C27,30 14,34 0,34 "
             "C-14,34 -27,30 -27,18 C-27,5 -13,-3 -11,-12 C-10,-20 -8,-28 0,-28 Z")
        s = body(defs, path(d), mix(c, "#9BDA3A", 0.4), outline="#0E5E00", highlight=(-11, 8, 6, 8))
        s += line([(0, -27), (3, -36)], DARK_WOOD, 4) + leaf(defs, 3, -33, -10, 0.8, "#2E9E3E")
        return s
    if t == 7:   # star fruit: five-point star
        s = body(defs, rounded_star(5, 35, 17, 0, 3), c, outline="#A07800", highlight=(-9, -8, 7, 4))
        for p in star_points(5, 22, 0, 0, 3)[::2]:
            s += line([(0, 3), p], mix(c, "#A07800", 0.45), 2.5, opacity=0.7)
        return s
    raise ValueError("no fruit for type %r" % t)


def hard_fruit(defs, t):
    """The same fruit locked in a cracked ice shell."""
    inner = group(fruit(defs, t), 0, 0, scale=0.82)
    shell = rrect(74, 74, 18)
    s = inner
    s += flat(shell, "#DFF5FF", opacity=0.45, stroke="#4D86B3", width=4)
    s += curve("M-36,-8 L-20,-4 L-14,-16 L-2,-12", WHITE, 3, opacity=0.9)
    s += curve("M36,10 L22,8 L16,20 L6,16", WHITE, 3, opacity=0.9)
    s += curve("M-8,36 L-4,24 L6,26", WHITE, 2.5, opacity=0.8)
    s += flat(ellipse(14, 6, -16, -26), WHITE, opacity=0.75)
    s += flat(circle(3, 22, -26), WHITE, opacity=0.8)
    s += flat(rrect(74, 74, 18), "none", stroke="#2F5F86", width=2)
    return s


# ---------------------------------------------------------------- food

def food(defs, t):
    """Baked goods, one per type, with the type's colour as accent."""
    c = piece_colour(t) if t in PIECE_RGB else "#8BC34A"
    dough = "#E9B670"
    if t == 1:   # cupcake with red frosting and a cherry
        s = body(defs, path("M-22,4 L22,4 L16,30 L-16,30 Z"), "#F4C88A", outline="#9A5B22", highlight=None)
        s += "".join(line([(x, 8), (x * 0.75, 28)], "#C98A45", 2.5) for x in (-12, -4, 4, 12))
        s += body(defs, path("M-28,6 C-30,-8 -18,-14 -12,-14 C-10,-26 10,-26 12,-14 C18,-14 30,-8 28,6 Z"), c,
                  shadow=False, highlight=(-12, -10, 6, 3))
        s += body(defs, circle(7, 2, -24), "#C8102E", width=3, shadow=False, highlight=(0, -26, 2, 1.5))
        return s
    if t == 2:   # ring doughnut with pink glaze and sprinkles
        ring = path("M-30,0 A30,26 0 1,0 30,0 A30,26 0 1,0 -30,0 Z M-10,0 A10,8 0 1,1 10,0 A10,8 0 1,1 -10,0 Z")
        s = '<g fill-rule="evenodd">%s</g>' % body(defs, ring, dough, outline="#9A5B22")
        glaze = path("M-27,-2 C-27,-22 27,-22 27,-2 C27,8 18,4 14,10 C10,16 4,8 0,12 C-6,16 -10,6 -16,10 "
                     "C-22,12 -27,8 -27,-2 Z M-11,-1 A11,8 0 1,0 11,-1 A11,8 0 1,0 -11,-1 Z")
        s += '<g fill-rule="evenodd">%s</g>' % body(defs, glaze, c, shadow=False, highlight=(-14, -12, 6, 3))
        for i, (x, y) in enumerate([(-18, -8), (-6, -16), (8, -14), (19, -6), (-20, 2), (18, 4)]):
            s += line([(x - 2, y), (x + 2, y + 2)], ["#FFFFFF", "#FFE27A", "#6BD3FF"][i % 3], 3)
        return s
    if t == 3:   # layer cake slice with frost-blue cream
        s = body(defs, rrect(62, 40, 8, 0, 10), "#F7D9A0", outline="#9A5B22", highlight=None)
        s += flat(rrect(58, 7, 3, 0, 8), lighter(c, 0.35))
        s += body(defs, path("M-31,-12 L31,-12 L31,-4 C26,2 22,-4 18,0 C14,4 10,-4 4,0 C-2,4 -6,-4 -12,0 "
                             "C-18,4 -22,-4 -26,0 C-28,2 -31,0 -31,-4 Z"), c, outline="#1E7F9A", shadow=False,
                  highlight=(-18, -9, 8, 2))
        s += body(defs, circle(9, 4, -21), mix(c, "#1E7F9A", 0.3), outline="#1E7F9A", width=3, shadow=False,
                  highlight=(1, -24, 2.5, 1.5))
        return s
    if t == 4:   # chocolate croissant
        d = "M-34,10 C-30,-6 -14,-20 0,-20 C14,-20 30,-6 34,10 C24,6 18,14 10,12 C4,16 -4,16 -10,12 C-18,14 -24,6 -34,10 Z"
        s = body(defs, path(d), "#E3A04A", outline="#6B3F1D", highlight=(-10, -12, 8, 3))
        s += "".join(curve(p, "#A0622A", 3) for p in ("M-14,-16 C-18,-4 -16,6 -12,12", "M0,-20 C-2,-6 0,6 0,14",
                                                        "M14,-16 C18,-4 16,6 12,12"))
        s += curve("M-26,4 C-16,-4 -8,6 0,-2 C8,6 16,-4 26,4", hex_of(PIECE_RGB[4]), 6)
        return s
    if t == 5:   # orange tart
        s = body(defs, path("M-32,2 L32,2 L26,24 L-26,24 Z"), dough, outline="#9A5B22")
        s += "".join(flat(circle(2, x, 13), "#C98A45") for x in (-18, -6, 6, 18))
        s += body(defs, ellipse(32, 12, 0, 0), c, shadow=False, highlight=(-14, -4, 7, 2.5))
        for a in range(0, 360, 60):
            r = math.radians(a)
            s += line([(0, -1), (20 * math.cos(r), -1 + 7 * math.sin(r))], lighter(c, 0.5), 2.5)
        s += leaf(defs, -2, -6, -30, 0.6)
        return s
    # muffin in pistachio green
    s = body(defs, path("M-22,2 L22,2 L17,30 L-17,30 Z"), "#F4C88A", outline="#9A5B22")
    s += body(defs, path("M-30,4 C-32,-14 -16,-24 0,-24 C16,-24 32,-14 30,4 Z"), c, outline=darker(c),
              shadow=False, highlight=(-12, -12, 7, 3))
    s += "".join(flat(circle(2.5, x, y), "#6B3F1D") for x, y in [(-14, -8), (2, -14), (14, -6), (-2, -2)])
    return s


def mire_tile(defs):
    """The mud under a fruit on a mire cell."""
    d = ("M-36,-30 C-24,-40 -6,-32 4,-38 C16,-42 34,-34 36,-22 C40,-10 34,2 38,14 C42,28 30,38 16,36 "
         "C4,40 -8,34 -20,38 C-34,40 -40,26 -36,14 C-40,2 -34,-10 -38,-18 C-39,-24 -38,-28 -36,-30 Z")
    s = body(defs, path(d), "#5B3A22", outline="#2A170A", highlight=(-18, -22, 9, 4))
    s += flat(ellipse(8, 4, 14, 18), "#FFFFFF", opacity=0.18)
    s += flat(circle(4, -14, 14), "#3C2412")
    return s


def mire_blob(defs, k):
    shapes = [
        "M-20,-12 C-14,-24 4,-24 12,-18 C22,-12 24,2 18,12 C12,22 -4,24 -14,18 C-24,12 -26,-2 -20,-12 Z",
        "M-22,-4 C-22,-18 -8,-22 4,-20 C18,-18 24,-6 20,6 C24,18 8,24 -4,20 C-16,22 -24,10 -22,-4 Z",
        "M-18,-18 C-6,-24 8,-16 16,-20 C24,-14 20,-2 24,8 C20,20 6,22 -2,18 C-14,24 -24,14 -20,2 C-26,-6 -24,-14 -18,-18 Z",
    ]
    s = body(defs, path(shapes[k]), "#6A4428", outline="#2A170A", highlight=(-8, -10, 6, 3))
    s += flat(circle(2.5, 9, -8), "#FFFFFF", opacity=0.5)
    return s


def highlight_cell(defs):
    s = flat(rrect(76, 76, 14), "#FFF6B0", opacity=0.45, stroke="#FFC531", width=5)
    s += flat(rrect(62, 62, 10), "none", stroke="#FFFFFF", width=3)
    return s


# ---------------------------------------------------------------- icons (drawn ~ 60 units)

def icon(defs, name, colour=WHITE, size=1.0):
    o = OUTLINE
    k = {
        "play": lambda: body(defs, poly([(-14, -20), (22, 0), (-14, 20)]), colour, outline=o, width=4, shadow=False),
        "close": lambda: line([(-13, -13), (13, 13)], o, 14) + line([(13, -13), (-13, 13)], o, 14)
        + line([(-13, -13), (13, 13)], colour, 7) + line([(13, -13), (-13, 13)], colour, 7),
        "star": lambda: body(defs, rounded_star(5, 24, 11), GOLD, outline="#B07800", shadow=False,
                             highlight=(-6, -8, 5, 3)),
        "heart": lambda: body(defs, heart(44, 40), "#F0445A", outline="#8A1424", shadow=False,
                              highlight=(-10, -8, 5, 3)),
        "coin": lambda: body(defs, circle(20), GOLD, outline="#A06A00", shadow=False, highlight=(-7, -8, 5, 3))
        + flat(circle(12), "none", stroke="#D89A10", width=3) + flat(rrect(5, 12, 2), "#D89A10"),
        "restart": lambda: curve("M14,-12 A18,18 0 1,0 18,6", o, 13) + curve("M14,-12 A18,18 0 1,0 18,6", colour, 7)
        + body(defs, poly([(6, -24), (24, -16), (8, -2)]), colour, outline=o, width=3, shadow=False),
        "map": lambda: body(defs, poly([(-24, -16), (-8, -22), (8, -16), (24, -22), (24, 18), (8, 24), (-8, 18), (-24, 24)]),
                            "#CDEFA5", outline=o, width=3, shadow=False)
        + line([(-8, -22), (-8, 18)], "#7CB342", 3) + line([(8, -16), (8, 24)], "#7CB342", 3)
        + curve("M-18,10 C-10,0 0,8 16,-10", RED, 3),
        "sound_on": lambda: body(defs, poly([(-22, -8), (-10, -8), (4, -20), (4, 20), (-10, 8), (-22, 8)]), colour,
                                 outline=o, width=3, shadow=False)
        + curve("M12,-8 C17,-3 17,3 12,8", o, 7) + curve("M12,-8 C17,-3 17,3 12,8", colour, 3.5)
        + curve("M18,-16 C27,-6 27,6 18,16", o, 7) + curve("M18,-16 C27,-6 27,6 18,16", colour, 3.5),
        "sound_off": lambda: body(defs, poly([(-22, -8), (-10, -8), (4, -20), (4, 20), (-10, 8), (-22, 8)]), colour,
                                  outline=o, width=3, shadow=False)
        + line([(11, -9), (25, 9)], o, 9) + line([(25, -9), (11, 9)], o, 9)
        + line([(11, -9), (25, 9)], RED, 4.5) + line([(25, -9), (11, 9)], RED, 4.5),
        "share": lambda: line([(-12, 0), (12, -13)], o, 9) + line([(-12, 0), (12, 13)], o, 9)
        + line([(-12, 0), (12, -13)], colour, 4) + line([(-12, 0), (12, 13)], colour, 4)
        + "".join(body(defs, circle(8, x, y), colour, outline=o, width=3, shadow=False)
                  for x, y in [(-12, 0), (12, -13), (12, 13)]),
        "more": lambda: "".join(body(defs, rrect(17, 17, 5, x, y), cc, outline=o, width=3, shadow=False)
                                for (x, y), cc in zip([(-10, -10), (10, -10), (-10, 10), (10, 10)],
                                                      [RED, GOLD, LEAF, "#42A5F5"])),
        "home": lambda: body(defs, poly([(-22, -2), (0, -22), (22, -2), (16, -2), (16, 20), (-16, 20), (-16, -2)]),
                             colour, outline=o, width=3, shadow=False)
        + flat(rrect(10, 14, 2, 0, 13), WOOD),
        "bag": lambda: curve("M-9,-10 C-9,-24 9,-24 9,-10", o, 5)
        + body(defs, rrect(38, 30, 8, 0, 4), "#FF8A3D", outline=o, width=3, shadow=False)
        + body(defs, rounded_star(5, 8, 4, 0, 5), GOLD, outline="#A06A00", width=2, shadow=False),
        "help": lambda: text("?", 44, fill=colour, stroke=o, width=7, cy=2),
        "lock": lambda: curve("M-9,-4 L-9,-12 C-9,-24 9,-24 9,-12 L9,-4", o, 6)
        + body(defs, rrect(30, 24, 6, 0, 6), "#FFC531", outline="#7A5200", width=3, shadow=False)
        + flat(circle(3.5, 0, 4), "#7A5200") + flat(rrect(3, 8, 1, 0, 9), "#7A5200"),
        "feet": lambda: "".join(body(defs, ellipse(7, 10, x, y), colour, outline=o, width=3, shadow=False)
                                + "".join(flat(circle(2.6, x + dx, y - 13 + dy), colour, stroke=o, width=2)
                                          for dx, dy in [(-5, 1), (0, -1), (5, 1)])
                                for x, y in [(-8, 6), (9, -4)]),
        "trophy": lambda: body(defs, path("M-14,-18 L14,-18 C14,0 8,8 0,8 C-8,8 -14,0 -14,-18 Z"), GOLD,
                               outline="#A06A00", width=3, shadow=False)
        + curve("M-14,-13 C-22,-13 -22,-2 -10,0", "#A06A00", 3) + curve("M14,-13 C22,-13 22,-2 10,0", "#A06A00", 3)
        + body(defs, rrect(18, 7, 2, 0, 16), WOOD, width=2, shadow=False) + line([(0, 8), (0, 13)], "#A06A00", 4),
        "skip": lambda: body(defs, poly([(-20, -14), (0, 0), (-20, 14)]), colour, outline=o, width=3, shadow=False)
        + body(defs, poly([(0, -14), (20, 0), (0, 14)]), colour, outline=o, width=3, shadow=False),
        "check": lambda: line([(-16, 0), (-4, 12), (18, -12)], o, 13) + line([(-16, 0), (-4, 12), (18, -12)], colour, 7),
        "clock": lambda: body(defs, circle(20), WHITE, outline=o, width=4, shadow=False)
        + line([(0, 0), (0, -12)], o, 4) + line([(0, 0), (9, 4)], o, 4),
        "plus": lambda: line([(-12, 0), (12, 0)], o, 13) + line([(0, -12), (0, 12)], o, 13)
        + line([(-12, 0), (12, 0)], colour, 7) + line([(0, -12), (0, 12)], colour, 7),
        "pause": lambda: body(defs, rrect(9, 28, 3, -7, 0), colour, outline=o, width=3, shadow=False)
        + body(defs, rrect(9, 28, 3, 7, 0), colour, outline=o, width=3, shadow=False),
        "flag": lambda: line([(-12, 20), (-12, -20)], DARK_WOOD, 4)
        + body(defs, path("M-12,-20 C0,-26 6,-14 18,-18 L18,2 C6,6 0,-6 -12,0 Z"), RED, width=3, shadow=False),
        "basket": lambda: body(defs, path("M-22,-4 L22,-4 L16,18 L-16,18 Z"), "#D99A4E", outline=DARK_WOOD, width=3,
                               shadow=False) + curve("M-16,-4 C-16,-24 16,-24 16,-4", DARK_WOOD, 4)
        + line([(-18, 6), (18, 6)], "#A0622A", 2.5),
        "down": lambda: body(defs, poly([(-8, -20), (8, -20), (8, 0), (18, 0), (0, 20), (-18, 0), (-8, 0)]),
                             LEAF, outline="#1B5E20", width=3, shadow=False),
    }[name]()
    return group(k, scale=size) if size != 1.0 else k


# ---------------------------------------------------------------- buttons, badges, panels

def pill(defs, w, h, colour, content="", lip=6):
    """A pill button with a darker lip below it (the 3D edge)."""
    s = body(defs, rrect(w, h, h / 2, 0, lip / 2.0), darker(colour, 0.35), outline=darker(colour, 0.55), grad=False)
    s += body(defs, rrect(w, h, h / 2, 0, -lip / 2.0), colour, outline=darker(colour, 0.55), shadow=False,
              highlight=(-w / 2 + h * 0.5, -lip / 2.0 - h * 0.22, h * 0.28, h * 0.12))
    return s + group(content, 0, -lip / 2.0)


def round_button(defs, r, colour, content="", lip=6):
    s = body(defs, circle(r, 0, lip / 2.0), darker(colour, 0.35), outline=darker(colour, 0.55), grad=False)
    s += body(defs, circle(r, 0, -lip / 2.0), colour, outline=darker(colour, 0.55), shadow=False,
              highlight=(-r * 0.45, -r * 0.5 - lip / 2.0, r * 0.3, r * 0.17))
    return s + group(content, 0, -lip / 2.0)


def badge(defs, r, rim, content="", face="#FFF4D6"):
    """A round badge with a bright rim (goal icons, props)."""
    s = body(defs, circle(r), rim, outline=darker(rim, 0.5), highlight=None)
    s += body(defs, circle(r - 9), face, outline=darker(rim, 0.25), width=3, shadow=False)
    s += content
    s += flat(ellipse(r * 0.35, r * 0.16, -r * 0.35, -r * 0.55), WHITE, opacity=0.6)
    return s


def plate(defs, w, h, colour=CREAM, rim=WOOD, r=None):
    """A small rounded label plate with a wooden rim."""
    r = h / 2.0 if r is None else r
    s = body(defs, rrect(w, h, r), rim, outline=DARK_WOOD, highlight=None)
    s += body(defs, rrect(w - 12, h - 12, max(2, r - 6)), colour, outline=darker(rim, 0.2), width=2, shadow=False)
    return s


def ribbon(defs, w, h=56, colour=RED, content=""):
    tail = 26
    left = path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        fmt(-w / 2 - tail), fmt(-h / 2 + 12), fmt(-w / 2 + 6), fmt(-h / 2 + 12), fmt(-w / 2 + 6), fmt(h / 2 + 12),
        fmt(-w / 2 - tail), fmt(h / 2 + 12), fmt(-w / 2 - tail + 14), fmt(12)))
    right = path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        fmt(w / 2 + tail), fmt(-h / 2 + 12), fmt(w / 2 - 6), fmt(-h / 2 + 12), fmt(w / 2 - 6), fmt(h / 2 + 12),
        fmt(w / 2 + tail), fmt(h / 2 + 12), fmt(w / 2 + tail - 14), fmt(12)))
    s = body(defs, left, darker(colour, 0.25), grad=False) + body(defs, right, darker(colour, 0.25), grad=False)
    s += body(defs, rrect(w, h, 12), colour, highlight=(-w / 2 + 30, -h / 2 + 12, 16, 5))
    return s + content


def card(defs, w, h, ribbon_w=None, ribbon_icon=None, ribbon_colour=RED):
    """A panel: cream card, wooden rim, ribbon title plate at the top."""
    s = body(defs, rrect(w, h, 44), WOOD, outline=DARK_WOOD, width=5, highlight=None, shadow_dy=8)
    s += body(defs, rrect(w - 32, h - 32, 32), CREAM, outline=darker(WOOD, 0.1), width=3, shadow=False)
    s += flat(rrect(w - 64, h - 120, 24, 0, 20), "#FBE7B8", opacity=0.7)
    if ribbon_w:
        s += group(ribbon(defs, ribbon_w, 60, ribbon_colour, ribbon_icon or ""), 0, -h / 2 + 4)
    return s


def star_slot(defs, r=30):
    return flat(rounded_star(5, r, r * 0.47), "#C9A46B", opacity=0.85, stroke="#8A5A2B", width=3)


def big_star(defs, r=34):
    return body(defs, rounded_star(5, r, r * 0.48), GOLD, outline="#B07800", width=4,
                highlight=(-r * 0.25, -r * 0.3, r * 0.18, r * 0.1))


def wreath(defs, r):
    """Two leafy branches curving up around a medal of radius r."""
    s = ""
    for side in (-1, 1):
        for i in range(6):
            deg = 250 - i * 22 if side < 0 else 290 + i * 22    # from the bottom up each side (y up)
            a = math.radians(deg)
            x, y = r * math.cos(a), -r * math.sin(a)
            s += group(body(defs, ellipse(11, 5.5), LEAF, outline="#2E7D32", width=2.5, shadow=False),
                       x, y, rotate=-(deg + 90 * side))
    return s


def coin_pile(defs, n):
    s = ""
    for i in range(n):
        x = (i % 3 - 1) * 16 + (i // 3) * 8
        y = -(i // 3) * 12 + (i % 2) * 3
        s += group(icon(defs, "coin"), x, y, scale=0.9)
    return s
