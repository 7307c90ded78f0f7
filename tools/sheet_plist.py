"""Sprite-sheet property lists, format 2.

Each frame records its place in the texture ("frame", the unrotated size),
whether it is stored turned ("rotated": turned 90 degrees clockwise in the
texture, so it covers h x w pixels there), the offset of the trimmed centre
from the canvas centre with y up ("offset"), the trimmed rectangle on the
canvas with y down ("sourceColorRect") and the canvas size ("sourceSize").
"""

import plistlib
import re

_NUM = r"\s*(-?\d+(?:\.\d+)?)\s*"
_PAIR = re.compile(r"^\{%s,%s\}$" % (_NUM, _NUM))
_RECT = re.compile(r"^\{\{%s,%s\},\{%s,%s\}\}$" % (_NUM, _NUM, _NUM, _NUM))


def _n(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def pair(a, b):
    return "{%s,%s}" % (_n(a), _n(b))


def rect(x, y, w, h):
    return "{{%s,%s},{%s,%s}}" % (_n(x), _n(y), _n(w), _n(h))


def parse_pair(s):
    m = _PAIR.match(s)
    if not m:
        raise ValueError("not a point or size: %r" % s)
    return float(m.group(1)), float(m.group(2))


def parse_rect(s):
    m = _RECT.match(s)
    if not m:
        raise ValueError("not a rectangle: %r" % s)
    return tuple(float(m.group(i)) for i in range(1, 5))


def plist_bytes(doc):
    """XML property list with sorted keys, without a document-type line."""
    data = plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=True)
    return b"\n".join(l for l in data.split(b"\n") if not l.startswith(b"<!DOCTYPE"))


def frame_entry(x, y, rotated, rendered):
    tw, th = rendered.trim[2], rendered.trim[3]
    ox, oy = rendered.offset()
    return {
        "frame": rect(x, y, tw, th),
        "offset": pair(ox, oy),
        "rotated": bool(rotated),
        "sourceColorRect": rect(*rendered.trim),
        "sourceSize": pair(rendered.canvas[2], rendered.canvas[3]),
    }


def sheet_bytes(frames, texture_name, size):
    doc = {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture_name,
            "textureFileName": texture_name,
            "size": pair(*size),
        },
    }
    return plist_bytes(doc)


def read_sheet(path):
    with open(path, "rb") as f:
        doc = plistlib.load(f)
    meta = doc.get("metadata", {})
    if meta.get("format") != 2:
        raise ValueError("%s: expected format 2, found %r" % (path, meta.get("format")))
    return doc
