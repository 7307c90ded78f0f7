"""Small SVG vocabulary for the house style.

Every body is a flat shape with one soft vertical gradient, a 4-unit outline
in a darker shade of its fill, one white highlight blob on the upper left and
a soft drop shadow below.  Shapes are written centred on (0, 0) with y down
(SVG convention); the page builder translates them to their canvas place.
Gradients and filters are collected in a Defs object, one per page, so that
every layer of the page can be rendered on its own with the same defs.
"""

import math

CREAM = "#FFF4D6"
WOOD = "#B5733C"
DARK_WOOD = "#6B3F1D"
LEAF = "#4CAF50"
SKY = "#BDE6FF"
GOLD = "#FFC531"
RED = "#E5482F"
OUTLINE = "#3A2412"

# Piece colours by type (1..7); effects are tinted with these, so each
# fruit's main colour is the same.
PIECE_RGB = {
    1: (238, 59, 44), 2: (255, 66, 255), 3: (60, 255, 255), 4: (101, 50, 0),
    5: (255, 117, 0), 6: (22, 187, 0), 7: (255, 220, 0),
}


def hex_of(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def rgb_of(colour):
    if isinstance(colour, tuple):
        return colour
    c = colour.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    a, b = rgb_of(a), rgb_of(b)
    return hex_of(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def darker(c, t=0.45):
    return mix(c, "#1E0F05", t)


def lighter(c, t=0.45):
    return mix(c, "#FFFFFF", t)


def fmt(v):
    """Numbers in SVG text: short, and the same on every run."""
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


class Defs:
    """Gradients and filters of one page, deduplicated by id."""

    def __init__(self):
        self.items = {}

    def vgrad(self, top, bottom):
        gid = "g%s%s" % (hex_of(rgb_of(top))[1:], hex_of(rgb_of(bottom))[1:])
        if gid not in self.items:
            self.items[gid] = (
                '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                '</linearGradient>' % (gid, hex_of(rgb_of(top)), hex_of(rgb_of(bottom))))
        return "url(#%s)" % gid

    def rgrad(self, inner, outer, inner_opacity=1.0, outer_opacity=1.0):
        gid = "r%s%s%02d%02d" % (hex_of(rgb_of(inner))[1:], hex_of(rgb_of(outer))[1:],
                                 int(inner_opacity * 99), int(outer_opacity * 99))
        if gid not in self.items:
            self.items[gid] = (
                '<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">'
                '<stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                '<stop offset="1" stop-color="%s" stop-opacity="%s"/></radialGradient>'
                % (gid, hex_of(rgb_of(inner)), fmt(inner_opacity),
                   hex_of(rgb_of(outer)), fmt(outer_opacity)))
        return "url(#%s)" % gid

    def blur(self, amount):
        fid = "b%d" % int(amount * 10)
        if fid not in self.items:
            self.items[fid] = (
                '<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
                '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(amount)))
        return "url(#%s)" % fid

    def svg(self):
        return "<defs>%s</defs>" % "".join(self.items[k] for k in sorted(self.items))


# ---------------------------------------------------------------- shapes
# A shape is a function attrs -> element text, so that the same outline can
# be drawn as shadow, body and outline.

def circle(r, cx=0, cy=0):
    return lambda a: '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), a)


def ellipse(rx, ry, cx=0, cy=0):
    return lambda a: '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), a)


def rrect(w, h, r, cx=0, cy=0):
    return lambda a: '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        fmt(cx - w / 2), fmt(cy - h / 2), fmt(w), fmt(h), fmt(min(r, w / 2, h / 2)), a)


def path(d):
    return lambda a: '<path d="%s" %s/>' % (d, a)


def poly(points):
    pts = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return lambda a: '<polygon points="%s" %s/>' % (pts, a)


def star_points(n, r_out, r_in, cx=0, cy=0, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        ang = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def rounded_star(n, r_out, r_in, cx=0, cy=0, rot=-90):
    """A star with rounded tips, as a path of quadratic curves."""
    pts = star_points(n, r_out, r_in, cx, cy, rot)
    mids = [((pts[i][0] + pts[(i + 1) % len(pts)][0]) / 2,
             (pts[i][1] + pts[(i + 1) % len(pts)][1]) / 2) for i in range(len(pts))]
    d = "M%s,%s" % (fmt(mids[-1][0]), fmt(mids[-1][1]))
    for i in range(len(pts)):
        d += " Q%s,%s %s,%s" % (fmt(pts[i][0]), fmt(pts[i][1]), fmt(mids[i][0]), fmt(mids[i][1]))
    return path(d + " Z")


def heart(w, h, cx=0, cy=0):
    x0, y0 = cx, cy
    d = ("M{x},{b} C{l2},{m1} {l},{m0} {l},{t1} C{l},{t0} {lm},{t} {x},{t2} "
         "C{rm},{t} {r},{t0} {r},{t1} C{r},{m0} {r2},{m1} {x},{b} Z").format(
        x=fmt(x0), b=fmt(y0 + h * 0.5), l=fmt(x0 - w / 2), r=fmt(x0 + w / 2),
        l2=fmt(x0 - w * 0.2), r2=fmt(x0 + w * 0.2), m1=fmt(y0 + h * 0.3), m0=fmt(y0 + h * 0.05),
        t1=fmt(y0 - h * 0.18), t0=fmt(y0 - h * 0.45), lm=fmt(x0 - w * 0.22), rm=fmt(x0 + w * 0.22),
        t=fmt(y0 - h * 0.5), t2=fmt(y0 - h * 0.25))
    return path(d)


# ---------------------------------------------------------------- styled bodies

def body(defs, shape, fill, outline=None, width=4, grad=True, shadow=True,
         highlight=None, shadow_dy=4, opacity=None):
    """The house body: shadow, gradient fill, dark outline, highlight blob.

    highlight is (cx, cy, rx, ry) of the white blob, or None for no blob.
    """
    outline = outline or darker(fill)
    out = []
    if shadow:
        out.append('<g transform="translate(0,%s)">%s</g>' % (
            fmt(shadow_dy), shape('fill="#000000" fill-opacity="0.22" filter="%s"' % defs.blur(2.5))))
    paint = defs.vgrad(lighter(fill, 0.30), darker(fill, 0.12)) if grad else fill
    op = ' opacity="%s"' % fmt(opacity) if opacity is not None else ""
    out.append(shape('fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s'
                     % (paint, outline, fmt(width), op)))
    if highlight:
        hx, hy, hrx, hry = highlight
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" fill-opacity="0.55" '
                   'transform="rotate(-30 %s %s)"/>' % (fmt(hx), fmt(hy), fmt(hrx), fmt(hry), fmt(hx), fmt(hy)))
    return "".join(out)


def flat(shape, fill, opacity=None, stroke=None, width=0):
    a = 'fill="%s"' % fill
    if opacity is not None:
        a += ' fill-opacity="%s"' % fmt(opacity)
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(width))
    return shape(a)


def line(points, colour, width, opacity=None, cap="round"):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    op = ' stroke-opacity="%s"' % fmt(opacity) if opacity is not None else ""
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"%s/>' % (
        d, colour, fmt(width), cap, op)


def curve(d, colour, width, opacity=None):
    op = ' stroke-opacity="%s"' % fmt(opacity) if opacity is not None else ""
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"%s/>' % (
        d, colour, fmt(width), op)


def group(content, dx=0, dy=0, scale=None, rotate=None, opacity=None):
    t = []
    if dx or dy:
        t.append("translate(%s,%s)" % (fmt(dx), fmt(dy)))
    if rotate:
        t.append("rotate(%s)" % fmt(rotate))
    if scale is not None and scale != 1:
        if isinstance(scale, tuple):
            t.append("scale(%s,%s)" % (fmt(scale[0]), fmt(scale[1])))
        else:
            t.append("scale(%s)" % fmt(scale))
    attrs = ' transform="%s"' % " ".join(t) if t else ""
    if opacity is not None:
        attrs += ' opacity="%s"' % fmt(opacity)
    return "<g%s>%s</g>" % (attrs, content)


def text(s, size, fill="#FFFFFF", stroke=OUTLINE, width=6, cx=0, cy=0, weight="bold"):
    """A word mark in DejaVu Sans Bold with an outline (used only for the logo)."""
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    common = ('x="%s" y="%s" font-family="DejaVu Sans" font-weight="%s" font-size="%s" '
              'text-anchor="middle" dominant-baseline="central"' % (fmt(cx), fmt(cy), weight, fmt(size)))
    return ('<text %s fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>'
            '<text %s fill="%s">%s</text>' % (common, stroke, fmt(width), esc, common, fill, esc))
