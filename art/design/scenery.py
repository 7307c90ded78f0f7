"""Orchard scenery: backgrounds, trees, hills and the level map's valley."""

import math

from svg_kit import SKY, body, circle, darker, ellipse, flat, fmt, group, mix, path, rrect


def tree(defs, x, y, s=1.0, fruit_colour="#E5482F", crown="#5DBB4A"):
    t = body(defs, rrect(14, 46, 6, 0, 10), "#8A5A2B", outline="#5A3515", width=3, highlight=None)
    for cx, cy, r in [(-18, -22, 22), (18, -22, 22), (0, -38, 26), (0, -16, 24)]:
        t += body(defs, circle(r, cx, cy), crown, outline=darker(crown, 0.35), width=3, shadow=False)
    t += flat(ellipse(12, 7, -10, -46), "#FFFFFF", opacity=0.35)
    for fx, fy in [(-20, -18), (12, -34), (20, -12), (-4, -26), (4, -8)]:
        t += flat(circle(4.5, fx, fy), fruit_colour, stroke=darker(fruit_colour, 0.4), width=1.5)
    return group(t, x, y, scale=s)


def bush(defs, x, y, s=1.0, colour="#6CC04A"):
    b = "".join(body(defs, circle(r, cx, cy), colour, outline=darker(colour, 0.3), width=3, shadow=False)
                for cx, cy, r in [(-16, 0, 14), (16, 0, 14), (0, -8, 18)])
    return group(b, x, y, scale=s)


def cloud(x, y, s=1.0, opacity=0.85):
    c = "".join(flat(circle(r, cx, cy), "#FFFFFF", opacity=opacity)
                for cx, cy, r in [(-30, 6, 20), (0, -6, 28), (30, 6, 20), (0, 10, 18)])
    return group(c, x, y, scale=s)


def hill_path(w, base, amp, phase, period, steps=24, bottom=None):
    bottom = base + 2000 if bottom is None else bottom
    pts = []
    for i in range(steps + 1):
        x = w * i / steps
        pts.append((x, base - amp * math.sin(phase + 2 * math.pi * x / period)))
    d = "M0,%s " % fmt(bottom) + " ".join("L%s,%s" % (fmt(x), fmt(y)) for x, y in pts)
    return d + " L%s,%s Z" % (fmt(w), fmt(bottom))


def orchard_background(defs, w, h, variant=0):
    """A soft orchard: pale sky gradient, sun, clouds, rolling hills, trees.

    Drawn with its top-left corner at (-w/2, -h/2) so that it centres on (0, 0)."""
    s = '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (w, h, defs.vgrad("#8FD3FF", mix(SKY, "#FFFFFF", 0.6)))
    s += flat(circle(70, w * 0.8, h * 0.12), "#FFF3B0", opacity=0.9)
    s += flat(circle(100, w * 0.8, h * 0.12), "#FFF3B0", opacity=0.25)
    for cx, cy, sc in [(0.18, 0.10, 1.2), (0.55, 0.2, 0.9), (0.9, 0.32, 1.0), (0.3, 0.36, 0.7)]:
        s += cloud(w * cx, h * cy, sc)
    layers = [(0.52, 40, 0.5, 700, "#CDEBB0"), (0.62, 34, 2.0, 560, "#B5E08E"),
              (0.74, 26, 4.1, 620, "#9BD670"), (0.86, 18, 1.2, 520, "#86CB5C")]
    for i, (base, amp, ph, per, col) in enumerate(layers):
        s += flat(path(hill_path(w, h * base, amp, ph + variant, per, bottom=h)), col)
        if i == 1:
            for k in range(5):
                s += tree(defs, w * (0.08 + 0.22 * k + 0.05 * (variant % 2)), h * base - 10, 0.55,
                          crown="#7FC95E", fruit_colour=["#E5482F", "#FF7500", "#FFDC00"][k % 3])
        if i == 2:
            for k in range(3):
                s += tree(defs, w * (0.2 + 0.33 * k), h * base - 6, 0.9,
                          fruit_colour=["#FF7500", "#E5482F", "#FF42FF"][k % 3])
    for k in range(7):
        s += bush(defs, w * (0.05 + 0.15 * k), h * 0.93 + (k % 2) * 12, 1.1)
    s += flat(rrect(w, h * 0.06, 0, w / 2, h * 0.97), "#79C24F")
    return group(s, -w / 2, -h / 2)
