#!/usr/bin/env python3
"""Draws the privacy-policy button (a dark rounded plate with "Privacy Policy" in white) as a
PNG and writes it, in the framework's shifted Base64 (V2), to ZuPrivacyPolicyPicture.h.
Run it again after changing the picture or the framework's shift step and base."""
import base64
import os
import struct
import zlib

STEP, BASE = 3, 7  # the framework's shifted-Base64 step and base (ZuData.cpp)
SCALE = 3
TEXT = "Privacy Policy"
GLYPHS = {  # 5 x 7, one string per row, "#" is ink
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "c": [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    "y": [".....", "#...#", "#...#", ".####", "....#", "#...#", ".###."],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    " ": ["....."] * 7,
}
PAD_X, PAD_Y = 20, 10


def draw():
    text_w = len(TEXT) * 6 * SCALE - SCALE
    text_h = 7 * SCALE
    w, h = text_w + 2 * PAD_X, text_h + 2 * PAD_Y
    radius = h // 2
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            # Rounded ends: inside when within the radius of the nearest end centre.
            cx = min(max(x, radius), w - 1 - radius)
            if (x - cx) ** 2 + (y - radius + 0.5) ** 2 <= radius * radius:
                px[y][x] = (24, 24, 32, 170)
    for i, ch in enumerate(TEXT):
        rows = GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell != "#":
                    continue
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        x = PAD_X + (i * 6 + gx) * SCALE + sx
                        y = PAD_Y + gy * SCALE + sy
                        px[y][x] = (255, 255, 255, 255)
    return w, h, px


def png(w, h, px):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shifted_base64_v2(data):
    return base64.b64encode(bytes((b + STEP * i + BASE) % 256 for i, b in enumerate(data))).decode("ascii")


def main():
    w, h, px = draw()
    text = shifted_base64_v2(png(w, h, px))
    lines = [text[i:i + 96] for i in range(0, len(text), 96)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ZuPrivacyPolicyPicture.h")
    with open(out, "w", encoding="ascii") as f:
        f.write("#pragma once\n// The privacy-policy button's picture (%d x %d PNG), in shifted Base64 (V2).\n" % (w, h))
        f.write("// Made by make_privacy_picture.py; do not edit.\n")
        f.write("constexpr int kZuPrivacyPolicyPictureWidth = %d;\n" % w)
        f.write("constexpr int kZuPrivacyPolicyPictureHeight = %d;\n" % h)
        f.write("constexpr const char kZuPrivacyPolicyPicture[] =\n")
        for line in lines:
            f.write('    "%s"\n' % line)
        f.write("    ;\n")


if __name__ == "__main__":
    main()
