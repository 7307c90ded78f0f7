"""Rendering art-page layers with librsvg and trimming them.

Each layer is rendered alone over its region (the page's defs plus that one
group), then trimmed to its painted pixels.  Trimmed sizes are made even so
that the offset from the canvas centre is a whole number.
"""

import copy
import io
import os
import shutil
import subprocess
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

from art_pages import SVG_NS, page_files, read_page

RSVG = "rsvg-convert"


class RenderError(Exception):
    pass


def require_rsvg():
    if shutil.which(RSVG) is None:
        raise RenderError("rsvg-convert not found: install librsvg2-bin (scripts/setup)")


def _svg_for(root, layer, region):
    x, y, w, h = region
    svg = ET.Element("{%s}svg" % SVG_NS, {
        "width": str(w), "height": str(h), "viewBox": "%d %d %d %d" % (x, y, w, h)})
    defs = root.find("{%s}defs" % SVG_NS)
    if defs is not None:
        svg.append(defs)
    svg.append(layer)
    return ET.tostring(svg, encoding="unicode")


def rsvg_png(svg_text):
    proc = subprocess.run([RSVG, "--format=png"], input=svg_text.encode("utf-8"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise RenderError("rsvg-convert failed: %s" % proc.stderr.decode("utf-8", "replace").strip())
    return Image.open(io.BytesIO(proc.stdout)).convert("RGBA")


class Rendered:
    """One layer, rendered and trimmed.

    canvas: (x, y, w, h) of its canvas on the page; trim: (x, y, w, h) of the
    trimmed picture inside the canvas (y down); image: the trimmed pixels."""

    def __init__(self, page, name, canvas, trim, image, layer):
        self.page, self.name, self.canvas, self.trim, self.image = page, name, canvas, trim, image
        self.place, self.screen, self.parent = layer.place, layer.screen, layer.parent

    def offset(self):
        """Offset of the trimmed centre from the canvas centre, y up."""
        cw, ch = self.canvas[2], self.canvas[3]
        x, y, w, h = self.trim
        return (x + w // 2 - cw // 2, ch // 2 - (y + h // 2))

    def full_canvas(self):
        img = Image.new("RGBA", (self.canvas[2], self.canvas[3]), (0, 0, 0, 0))
        img.paste(self.image, (self.trim[0], self.trim[1]))
        return img


def _even_span(lo, hi, limit):
    """Grow [lo, hi) by one pixel when its length is odd, staying inside [0, limit)."""
    if (hi - lo) % 2:
        if hi < limit:
            hi += 1
        elif lo > 0:
            lo -= 1
    return lo, hi


def render_layer(page_num, root, layer):
    rx, ry, rw, rh = layer.region
    cx, cy, cw, ch = layer.canvas
    if cw % 2 or ch % 2:
        raise RenderError("%s: canvas %dx%d must have even sides" % (layer.name, cw, ch))
    img = rsvg_png(_svg_for(root, copy.deepcopy(layer.element), layer.region))
    if img.size != (rw, rh):
        raise RenderError("%s: rendered %s, expected %dx%d" % (layer.name, img.size, rw, rh))
    box = img.getchannel("A").getbbox()
    if box is None:
        raise RenderError("%s paints nothing" % layer.name)
    touches = [(box[0] == 0 and rx > cx), (box[1] == 0 and ry > cy),
               (box[2] == rw and rx + rw < cx + cw), (box[3] == rh and ry + rh < cy + ch)]
    if any(touches):
        raise RenderError("%s paints past its declared size; enlarge it in the art description" % layer.name)
    # trimmed rectangle in canvas coordinates
    x0, y0 = rx - cx + box[0], ry - cy + box[1]
    x1, y1 = rx - cx + box[2], ry - cy + box[3]
    x0, x1 = _even_span(x0, x1, cw)
    y0, y1 = _even_span(y0, y1, ch)
    full = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
    full.paste(img, (rx - cx - x0, ry - cy - y0))
    return Rendered(page_num, layer.name, layer.canvas, (x0, y0, x1 - x0, y1 - y0), full, layer)


def render_pages(pages_dir, jobs=None):
    """All layers of all pages: {name: Rendered}, rendered in parallel."""
    require_rsvg()
    work = []
    for path in page_files(pages_dir):
        num = int(os.path.basename(path)[1:-4])
        tree, layers = read_page(path)
        for layer in layers:
            work.append((num, tree.getroot(), layer))
    jobs = jobs or max(2, os.cpu_count() or 2)
    def attempt(w):
        try:
            return render_layer(*w)
        except RenderError as e:
            return e
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(attempt, work))
    errors = [str(r) for r in results if isinstance(r, RenderError)]
    if errors:
        raise RenderError("\n".join(errors))
    out = {}
    for r in results:
        if r.name in out:
            raise RenderError("layer %s appears on two pages" % r.name)
        out[r.name] = r
    return out


def render_page(path):
    """The whole page as one picture (for checking the packed sheets against it)."""
    require_rsvg()
    with open(path, encoding="utf-8") as f:
        return rsvg_png(f.read())
