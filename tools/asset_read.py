"""Reading the shipped files back: sheet frames, recorded points, bitmap
fonts.  Used by the review sheets and the tests, so both see the files the
way the game will."""

import os

from PIL import Image

from sheet_plist import parse_pair, parse_rect, read_sheet

SHEETS = ("p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist")


class Frame:
    def __init__(self, sheet, name, image, offset, source):
        self.sheet, self.name, self.image = sheet, name, image
        self.offset, self.source = offset, source

    def point(self):
        """Where the trimmed centre lies on the canvas, from its bottom-left, y up."""
        return (self.offset[0] + self.source[0] * 0.5, self.offset[1] + self.source[1] * 0.5)

    def top_left(self):
        """Top-left corner of the trimmed picture on the canvas, y down."""
        px, py = self.point()
        w, h = self.image.size
        return (px - w / 2.0, self.source[1] - py - h / 2.0)

    def full(self):
        """The plain frame: the trimmed picture on its whole canvas."""
        img = Image.new("RGBA", (int(self.source[0]), int(self.source[1])), (0, 0, 0, 0))
        x, y = self.top_left()
        img.paste(self.image, (int(round(x)), int(round(y))))
        return img


def load_sheet(root, sheet):
    doc = read_sheet(os.path.join(root, sheet))
    meta = doc["metadata"]
    tex_name = meta.get("textureFileName") or os.path.splitext(sheet)[0] + ".png"
    texture = Image.open(os.path.join(root, os.path.dirname(sheet), tex_name)).convert("RGBA")
    frames = {}
    for name, d in doc["frames"].items():
        x, y, w, h = (int(v) for v in parse_rect(d["frame"]))
        if d["rotated"]:
            img = texture.crop((x, y, x + h, y + w)).transpose(Image.ROTATE_90)
        else:
            img = texture.crop((x, y, x + w, y + h))
        frames[name] = Frame(sheet, name, img, parse_pair(d["offset"]), parse_pair(d["sourceSize"]))
    return frames, texture, doc


def load_all(root):
    out = {}
    for sheet in SHEETS:
        frames, _, _ = load_sheet(root, sheet)
        out.update(frames)
    return out


class BitmapFont:
    def __init__(self, path):
        self.chars, self.kern = {}, {}
        folder = os.path.dirname(path)
        with open(path, encoding="ascii") as f:
            for line in f:
                tag, _, rest = line.strip().partition(" ")
                fields = {}
                for part in _split(rest):
                    k, _, v = part.partition("=")
                    fields[k] = v.strip('"')
                if tag == "common":
                    self.line_height, self.base = int(fields["lineHeight"]), int(fields["base"])
                    self.scale = (int(fields["scaleW"]), int(fields["scaleH"]))
                elif tag == "page":
                    self.page_file = os.path.join(folder, fields["file"])
                elif tag == "char":
                    self.chars[int(fields["id"])] = {k: int(v) for k, v in fields.items()}
                elif tag == "kerning":
                    self.kern[(int(fields["first"]), int(fields["second"]))] = int(fields["amount"])
        self.page = Image.open(self.page_file).convert("RGBA")

    def render(self, text, tint=(255, 255, 255)):
        width = sum(self.chars[ord(c)]["xadvance"] for c in text) + self.line_height
        img = Image.new("RGBA", (max(1, width), self.line_height), (0, 0, 0, 0))
        x = 0
        prev = None
        for c in text:
            g = self.chars[ord(c)]
            if prev is not None:
                x += self.kern.get((prev, ord(c)), 0)
            if g["width"]:
                glyph = self.page.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"]))
                img.alpha_composite(glyph, (max(0, x + g["xoffset"]), max(0, g["yoffset"])))
            x += g["xadvance"]
            prev = ord(c)
        img = img.crop((0, 0, max(1, x + 8), self.line_height))
        if tint != (255, 255, 255):
            r, g_, b, a = img.split()
            r = r.point(lambda v: v * tint[0] // 255)
            g_ = g_.point(lambda v: v * tint[1] // 255)
            b = b.point(lambda v: v * tint[2] // 255)
            img = Image.merge("RGBA", (r, g_, b, a))
        return img


def _split(rest):
    out, cur, quoted = [], "", False
    for ch in rest:
        if ch == '"':
            quoted = not quoted
        if ch == " " and not quoted:
            if cur:
                out.append(cur)
            cur = ""
        else:
            cur += ch
    if cur:
        out.append(cur)
    return out
