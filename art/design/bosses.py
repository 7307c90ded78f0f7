"""The orchard pests that guard boss levels (p13) and their wound marks (p14)."""

from svg_kit import (OUTLINE, body, circle, curve, darker, ellipse, flat, group, lighter, line, path,
                     poly, rounded_star, rrect)

BODY_COLOURS = ["#7CC242", "#A05BD6", "#FF8A3D", "#3D9BE9", "#E5482F", "#F5C518", "#1FB5A8", "#D65B9A"]
MOODS = ["grumpy", "cross", "smug", "sleepy", "furious"]
ACCESSORIES = ["none", "crown", "horns", "cap", "bow"]


def face(defs, mood):
    s = ""
    eye_y = -8
    for side in (-1, 1):
        x = 22 * side
        if mood == "sleepy":
            s += curve("M%d,%d C%d,%d %d,%d %d,%d" % (x - 11, eye_y, x - 5, eye_y + 7, x + 5, eye_y + 7, x + 11, eye_y),
                       OUTLINE, 5)
        else:
            s += body(defs, ellipse(13, 15, x, eye_y), "#FFFFFF", outline=OUTLINE, width=3, shadow=False)
            s += flat(circle(6.5, x + 3 * side * (-1 if mood == "smug" else 1) * 0.5, eye_y + 3), OUTLINE)
            s += flat(circle(2.2, x + 1, eye_y), "#FFFFFF")
        tilt = {"grumpy": 8, "cross": 12, "smug": -4, "sleepy": 0, "furious": 16}[mood]
        inner = (x - 12 * side, eye_y - 18 + tilt * 0.5)     # the end towards the nose
        outer = (x + 13 * side, eye_y - 24 - tilt * 0.3)
        s += line([inner, outer], OUTLINE, 6)
    mouth = {
        "grumpy": "M-18,30 C-8,22 8,22 18,30",
        "cross": "M-16,28 L16,28",
        "smug": "M-18,24 C-6,34 10,32 20,20",
        "sleepy": "M-8,28 C-4,32 4,32 8,28",
        "furious": "M-20,32 C-8,18 8,18 20,32",
    }[mood]
    s += curve(mouth, OUTLINE, 6)
    if mood == "furious":
        s += flat(poly([(-10, 25), (-5, 25), (-7.5, 31)]), "#FFFFFF") + flat(poly([(5, 25), (10, 25), (7.5, 31)]), "#FFFFFF")
    s += flat(ellipse(9, 5, -36, 16), "#FF7A8A", opacity=0.55) + flat(ellipse(9, 5, 36, 16), "#FF7A8A", opacity=0.55)
    return s


def accessory(defs, kind, colour):
    if kind == "crown":
        return body(defs, poly([(-26, -52), (-30, -82), (-14, -66), (0, -88), (14, -66), (30, -82), (26, -52)]),
                    "#FFC531", outline="#A06A00", width=4, shadow=False, highlight=(-12, -70, 5, 3))
    if kind == "horns":
        return "".join(body(defs, path("M%d,-50 C%d,-70 %d,-86 %d,-92 C%d,-78 %d,-64 %d,-48 Z" % (
            18 * s, 22 * s, 34 * s, 44 * s, 40 * s, 34 * s, 30 * s)), "#FFF4D6", outline="#8A6A3B", width=4,
            shadow=False) for s in (-1, 1))
    if kind == "cap":
        return body(defs, path("M-40,-52 C-40,-92 40,-92 40,-52 Z"), "#3D9BE9", outline="#1F5E96", width=4,
                    shadow=False) + body(defs, rrect(60, 12, 6, 34, -52), "#1F5E96", width=3, shadow=False)
    if kind == "bow":
        return body(defs, path("M0,-62 L-30,-80 L-30,-46 Z M0,-62 L30,-80 L30,-46 Z"), "#FF5FA2",
                    outline="#A0245E", width=4, shadow=False) + body(defs, circle(8, 0, -62), "#FF5FA2",
                                                                     outline="#A0245E", width=3, shadow=False)
    # antennae
    return "".join(curve("M%d,-48 C%d,-70 %d,-80 %d,-86" % (14 * s, 18 * s, 30 * s, 34 * s), darker(colour, 0.5), 5)
                   + body(defs, circle(8, 34 * s, -88), lighter(colour, 0.2), width=3, shadow=False) for s in (-1, 1))


def boss(defs, k):
    colour = BODY_COLOURS[k % len(BODY_COLOURS)]
    mood = MOODS[k % len(MOODS)]
    acc = ACCESSORIES[(k // len(BODY_COLOURS)) % len(ACCESSORIES)]
    s = ""
    for i, (x, y, r) in enumerate([(62, 58, 24), (40, 66, 28), (14, 70, 30)]):
        s += body(defs, circle(r, x, y), colour if i % 2 else lighter(colour, 0.15), highlight=(x - 8, y - 10, 6, 3))
        s += flat(ellipse(6, 10, x - 6, y + r - 4), darker(colour, 0.4))
    s += body(defs, circle(56, -14, 10), colour, outline=darker(colour, 0.5), width=5, highlight=(-40, -18, 12, 7))
    s += group(face(defs, mood), -14, 10)
    s += group(accessory(defs, acc, colour), -14, 10)
    return s


def wound(defs, k):
    light = "#FFFFFF"
    if k == 0:   # plaster cross
        return (group(body(defs, rrect(40, 12, 5), light, outline=OUTLINE, width=3), rotate=45)
                + group(body(defs, rrect(40, 12, 5), light, outline=OUTLINE, width=3, shadow=False), rotate=-45))
    if k == 1:   # bump
        return body(defs, circle(14), light, outline=OUTLINE, width=3, highlight=(-5, -6, 4, 2.5))
    if k == 2:   # dizzy star
        return body(defs, rounded_star(5, 18, 8), light, outline=OUTLINE, width=3)
    if k == 3:   # swirl
        return curve("M0,0 C6,-2 6,8 0,8 C-8,8 -10,-4 -2,-8 C8,-12 16,0 12,10", light, 5) + \
            curve("M0,0 C6,-2 6,8 0,8 C-8,8 -10,-4 -2,-8 C8,-12 16,0 12,10", OUTLINE, 1.5)
    if k == 4:   # band-aid strip
        return group(body(defs, rrect(42, 16, 8), light, outline=OUTLINE, width=3)
                     + flat(rrect(12, 10, 2), "#D9D9D9"), rotate=-20)
    if k == 5:   # stitches
        return line([(-16, 0), (16, 0)], OUTLINE, 4) + "".join(line([(x, -7), (x, 7)], OUTLINE, 4) for x in (-10, 0, 10))
    if k == 6:   # bruise ring
        return flat(circle(14), light, opacity=0.8, stroke=OUTLINE, width=3) + flat(circle(6), "#D9D9D9")
    return body(defs, path("M0,-16 C8,-6 12,2 12,8 C12,14 6,18 0,18 C-6,18 -12,14 -12,8 C-12,2 -8,-6 0,-16 Z"),
                light, outline=OUTLINE, width=3, highlight=(-4, 2, 3, 4))   # sweat drop


def add_pages(page):
    p = page(13, screen=None, title="bosses")
    for k in range(40):
        p.obj(k + 1, boss(p.defs, k), (200, 200))
    p = page(14, screen=None, title="wound marks")
    for k in range(8):
        p.obj(k + 1, wound(p.defs, k), (48, 48))
