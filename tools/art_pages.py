"""Art pages: layers on canvases, and the SVG files that hold them.

A page pNN is one SVG file.  Each layer is a <g id="pNN-MM"> carrying two
rectangles in page pixels (y down):
  data-canvas  the canvas the layer belongs to; its plain frame shows this
               whole rectangle, and its recorded point is measured from the
               rectangle's bottom-left corner;
  data-region  the part of the canvas the layer may paint (rendering and
               trimming look only there, which keeps big canvases cheap).
Screen layers share the page's screen canvas at the left of the page;
object layers (pieces, icons, map pieces) each have a small canvas of their
own in a tray to the right of it.
"""

import os
import xml.etree.ElementTree as ET

from art_geometry import canvas_from_screen
from svg_kit import Defs, fmt

SVG_NS = "http://www.w3.org/2000/svg"
TRAY_GAP = 32
TRAY_WIDTH = 1400


class Layer:
    def __init__(self, name, svg, w, h):
        self.name, self.svg, self.w, self.h = name, svg, w, h
        self.canvas = None      # (x, y, w, h) page pixels, y down
        self.centre = None      # where (0, 0) of the layer's drawing lands, page pixels
        self.screen = None      # design-screen centre when the layer stands on a screen
        self.parent = None      # the layer it is placed relative to, if any
        self.place = "object"   # how the game places it: screen, rel, canvas or object
        self.in_sheet = True


class Page:
    """One art page.  screen is the screen canvas size, or None for a page of objects only."""

    def __init__(self, num, screen=(768, 1280), title=""):
        self.num, self.screen_size, self.title = num, screen, title
        self.defs = Defs()
        self.layers = []
        self.by_name = {}
        self.objects = []

    def name(self, mm):
        return mm if isinstance(mm, str) else "p%d-%02d" % (self.num, mm)

    def _add(self, mm, svg, w, h):
        layer = Layer(self.name(mm), svg, w, h)
        if layer.name in self.by_name:
            raise ValueError("layer %s defined twice" % layer.name)
        self.layers.append(layer)
        self.by_name[layer.name] = layer
        return layer

    def _place_canvas_point(self, layer, cx, cy_up):
        w, h = self.screen_size
        layer.canvas = (0, 0, w, h)
        layer.centre = (cx, h - cy_up)

    def at_screen(self, mm, svg, size, at):
        """A layer the game places by its recorded point (through the content rectangle)."""
        layer = self._add(mm, svg, *size)
        layer.screen = at
        layer.place = "screen"
        self._place_canvas_point(layer, *canvas_from_screen(*at))
        return layer

    def rel(self, mm, svg, size, parent, dx, dy):
        """A layer the game places relative to another by their canvas distance (unscaled).

        parent is a layer of this page (its number or name) or a Layer of another page."""
        p = parent if isinstance(parent, Layer) else self.by_name[self.name(parent)]
        layer = self._add(mm, svg, *size)
        layer.parent = p.name
        layer.place = "rel"
        layer.canvas = p.canvas
        layer.centre = (p.centre[0] + dx, p.centre[1] - dy)
        if p.screen is not None:
            layer.screen = (p.screen[0] + dx, p.screen[1] + dy)
        return layer

    def at_canvas(self, mm, svg, size, at, screen=None):
        """A layer whose recorded point is used as it stands (canvas units, y up).

        screen is where the game shows it, when the game places it by other means
        (the review sheets put it there)."""
        layer = self._add(mm, svg, *size)
        self._place_canvas_point(layer, *at)
        layer.screen = screen
        layer.place = "canvas"
        return layer

    def obj(self, mm, svg, canvas):
        """A layer on a canvas of its own, drawn centred on it."""
        layer = self._add(mm, svg, *canvas)
        self.objects.append(layer)
        return layer

    def layout(self):
        """Assign tray places to the object layers; returns the page size."""
        x0 = self.screen_size[0] + TRAY_GAP if self.screen_size else 0
        x, y, row_h, right = x0, 0, 0, x0
        for layer in self.objects:
            w, h = layer.w, layer.h
            if x > x0 and x + w > x0 + TRAY_WIDTH:
                x, y, row_h = x0, y + row_h + TRAY_GAP, 0
            layer.canvas = (x, y, w, h)
            layer.centre = (x + w / 2.0, y + h / 2.0)
            x += w + TRAY_GAP
            row_h = max(row_h, h)
            right = max(right, x)
        tray_h = y + row_h
        width = max(self.screen_size[0] if self.screen_size else 0, right - TRAY_GAP)
        height = max(self.screen_size[1] if self.screen_size else 0, tray_h)
        return int(width), int(height)

    def svg(self):
        width, height = self.layout()
        # Each layer is clipped to its canvas, so the page shows exactly what ships.
        for layer in self.layers:
            c, (cx, cy) = layer.canvas, layer.centre
            self.defs.items["clip-" + layer.name] = (
                '<clipPath id="clip-%s"><rect x="%s" y="%s" width="%s" height="%s"/></clipPath>' % (
                    layer.name, fmt(c[0] - cx), fmt(c[1] - cy), fmt(c[2]), fmt(c[3])))
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<svg xmlns="%s" width="%d" height="%d" viewBox="0 0 %d %d">' % (
                   SVG_NS, width, height, width, height),
               '<title>Berrywick art page %d%s</title>' % (self.num, ": " + self.title if self.title else ""),
               self.defs.svg()]
        pad = 12
        for layer in self.layers:
            cx, cy = layer.centre
            c = layer.canvas
            rx0 = max(c[0], int(cx - layer.w / 2.0 - pad))
            ry0 = max(c[1], int(cy - layer.h / 2.0 - pad))
            rx1 = min(c[0] + c[2], int(cx + layer.w / 2.0 + pad + 1))
            ry1 = min(c[1] + c[3], int(cy + layer.h / 2.0 + pad + 1))
            if rx1 <= rx0 or ry1 <= ry0:
                raise ValueError("layer %s lies outside its canvas" % layer.name)
            out.append('<g id="%s" data-place="%s" data-canvas="%s" data-region="%d %d %d %d"%s '
                       'transform="translate(%s,%s)" clip-path="url(#clip-%s)">%s</g>' % (
                layer.name, layer.place, " ".join(fmt(v) for v in c), rx0, ry0, rx1 - rx0, ry1 - ry0,
                (' data-screen="%s %s"' % (fmt(layer.screen[0]), fmt(layer.screen[1])) if layer.screen else "")
                + (' data-parent="%s"' % layer.parent if layer.parent else ""),
                fmt(cx), fmt(cy), layer.name, layer.svg))
        out.append("</svg>")
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------- reading back

class SvgLayer:
    def __init__(self, name, place, canvas, region, screen, parent, element):
        self.name, self.place, self.canvas, self.region = name, place, canvas, region
        self.screen, self.parent, self.element = screen, parent, element


def read_page(path):
    """The layers of a page SVG file, in drawing order, and the parsed tree."""
    ET.register_namespace("", SVG_NS)
    tree = ET.parse(path)
    root = tree.getroot()
    layers = []
    for g in root.findall("{%s}g" % SVG_NS):
        name = g.get("id")
        if not name or g.get("data-canvas") is None:
            continue
        canvas = tuple(int(round(float(v))) for v in g.get("data-canvas").split())
        region = tuple(int(v) for v in g.get("data-region").split())
        screen = g.get("data-screen")
        screen = tuple(float(v) for v in screen.split()) if screen else None
        layers.append(SvgLayer(name, g.get("data-place"), canvas, region, screen, g.get("data-parent"), g))
    return tree, layers


def page_files(pages_dir):
    names = [n for n in os.listdir(pages_dir) if n.endswith(".svg")]
    return [os.path.join(pages_dir, n) for n in sorted(names, key=lambda n: (len(n), n))]
