"""Every name the game asks for exists in the shipped files, in a form the
game can load."""

import os
import unittest

from support import ASSETS, read_names

from PIL import Image

from asset_read import SHEETS, BitmapFont, load_sheet
from sheet_plist import parse_pair, parse_rect, read_sheet

KINDS = {"sheet", "frame", "file", "particle", "font", "sound"}


class NamesExist(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = read_names()
        cls.owner = {}
        cls.duplicates = []
        for sheet in SHEETS:
            for frame in read_sheet(os.path.join(ASSETS, sheet))["frames"]:
                if frame in cls.owner:
                    cls.duplicates.append((frame, cls.owner[frame], sheet))
                cls.owner[frame] = sheet

    def test_every_entry_has_a_known_kind_and_is_listed_once(self):
        seen = set()
        for kind, name, line in self.names:
            self.assertIn(kind, KINDS, "names.txt:%d: unknown kind %r" % (line, kind))
            self.assertNotIn((kind, name), seen, "names.txt:%d: %s listed twice" % (line, name))
            seen.add((kind, name))

    def test_sheets_are_the_registered_six(self):
        listed = sorted(n for k, n, _ in self.names if k == "sheet")
        self.assertEqual(listed, sorted(SHEETS))

    def test_each_frame_is_in_exactly_one_sheet(self):
        # The registry refuses a frame that two sheets define, and a name with
        # the trailing "1" is the trimmed twin of the plain frame.
        self.assertEqual(self.duplicates, [])
        missing = []
        for kind, name, line in self.names:
            if kind != "frame":
                continue
            plain = name[:-1] if name.endswith(".png1") else name
            if plain not in self.owner:
                missing.append("%s (names.txt:%d)" % (name, line))
        self.assertEqual(missing, [], "frames not in any sheet")

    def test_no_sheet_frame_ends_in_1(self):
        # A plain frame whose name ended in "1" would collide with a trimmed twin.
        self.assertEqual([f for f in self.owner if f.endswith("1")], [])

    def test_files_particles_fonts_and_sounds_exist(self):
        missing = [name for kind, name, _ in self.names
                   if kind in ("file", "particle", "font", "sound") and not os.path.isfile(os.path.join(ASSETS, name))]
        self.assertEqual(missing, [])

    def test_image_files_are_pngs(self):
        for kind, name, _ in self.names:
            if kind == "file":
                with self.subTest(name=name):
                    with Image.open(os.path.join(ASSETS, name)) as img:
                        self.assertEqual(img.format, "PNG")
                        self.assertEqual(img.mode, "RGBA")

    def test_sheets_are_format_2_with_frames_inside_their_texture(self):
        for sheet in SHEETS:
            with self.subTest(sheet=sheet):
                frames, texture, doc = load_sheet(ASSETS, sheet)
                meta = doc["metadata"]
                self.assertEqual(meta["format"], 2)
                self.assertEqual(meta["textureFileName"], sheet[:-len(".plist")] + ".png")
                self.assertEqual(parse_pair(meta["size"]), texture.size)
                for side in texture.size:
                    self.assertLessEqual(side, 2048)
                    self.assertEqual(side & (side - 1), 0, "texture side %d is not a power of two" % side)
                for name, d in doc["frames"].items():
                    x, y, w, h = parse_rect(d["frame"])
                    tw, th = (h, w) if d["rotated"] else (w, h)
                    self.assertTrue(0 <= x and x + tw <= texture.width and 0 <= y and y + th <= texture.height,
                                    "%s lies outside the texture" % name)
                    sx, sy, sw, sh = parse_rect(d["sourceColorRect"])
                    cw, ch = parse_pair(d["sourceSize"])
                    self.assertEqual((sw, sh), (w, h), name)
                    self.assertTrue(0 <= sx and sx + sw <= cw and 0 <= sy and sy + sh <= ch, name)
                    # offset: trimmed centre from the canvas centre, y up
                    self.assertEqual(parse_pair(d["offset"]), (sx + sw / 2 - cw / 2, ch / 2 - (sy + sh / 2)), name)

    def test_fonts_cover_what_the_game_writes(self):
        # counters "3/25", "+4", timers "04:59", "X6", "max+2", prices like "$0.99" or "1,99 €"
        needed = "0123456789/+:X$.,max \u00a3\u00a5\u20ac\u0440" + "".join(chr(c) for c in range(32, 127))
        for kind, name, _ in self.names:
            if kind != "font":
                continue
            with self.subTest(font=name):
                font = BitmapFont(os.path.join(ASSETS, name))
                self.assertEqual([c for c in needed if ord(c) not in font.chars], [])
                self.assertEqual([c for c in needed if c != " " and font.chars[ord(c)]["width"] == 0], [],
                                 "characters without a picture")
                for code, g in font.chars.items():
                    self.assertLessEqual(g["x"] + g["width"], font.page.width, chr(code))
                    self.assertLessEqual(g["y"] + g["height"], font.page.height, chr(code))
                    self.assertGreater(g["xadvance"], 0, chr(code))
                ink = font.render("0123456789").getchannel("A").getbbox()
                self.assertIsNotNone(ink)
                self.assertLessEqual(ink[3] - ink[1], font.line_height)


if __name__ == "__main__":
    unittest.main()
