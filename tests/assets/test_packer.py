"""The sheet packer keeps frames apart, inside the texture and in the same
place on every run."""

import random
import unittest

import support  # noqa: F401  (puts tools/ on the path)
from sheet_packer import PADDING, PackError, pack


def overlaps(a, b):
    return not (a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1])


class Packer(unittest.TestCase):
    def check(self, frames, limit=2048):
        w, h, places = pack(frames, limit)
        self.assertEqual(set(places), {f[0] for f in frames})
        rects = []
        for name, fw, fh in frames:
            x, y, rotated = places[name]
            rw, rh = (fh, fw) if rotated else (fw, fh)
            self.assertTrue(x >= 0 and y >= 0 and x + rw <= w and y + rh <= h, name)
            rects.append((x, y, rw + PADDING, rh + PADDING))
        for i in range(len(rects)):
            for j in range(i + 1, len(rects)):
                self.assertFalse(overlaps(rects[i], rects[j]), (frames[i][0], frames[j][0]))
        return w, h, places

    CASES = {
        "one frame": [("a", 10, 10)],
        "equal squares": [("s%02d" % i, 60, 60) for i in range(40)],
        "mixed": [("m%03d" % i, random.Random(i).randint(4, 300), random.Random(i + 99).randint(4, 300))
                  for i in range(120)],
        "tall and wide": [("t", 30, 1900), ("w", 1900, 30), ("x", 500, 500)],
    }

    def test_cases_pack_without_overlap(self):
        for label, frames in self.CASES.items():
            with self.subTest(case=label):
                self.check(frames)

    def test_texture_is_the_smallest_power_of_two_that_fits(self):
        w, h, _ = self.check([("a", 100, 100)])
        self.assertEqual((w, h), (128, 128))
        w, h, _ = self.check([("a", 200, 60), ("b", 200, 60)])
        self.assertEqual(w * h, 256 * 128)

    def test_same_input_same_layout(self):
        frames = self.CASES["mixed"]
        self.assertEqual(pack(frames), pack(list(reversed(frames))))

    def test_frames_turn_only_when_they_must(self):
        _, _, places = self.check(self.CASES["mixed"])
        self.assertFalse(any(r for _, _, r in places.values()))
        # three tall frames side by side and a fourth that fits only lying down
        tall = [("t%d" % i, 680, 1254) for i in range(4)]
        _, _, places = self.check(tall)
        self.assertEqual(sum(1 for _, _, r in places.values() if r), 1)

    def test_too_much_is_refused(self):
        with self.assertRaises(PackError):
            pack([("big", 3000, 10)])
        with self.assertRaises(PackError):
            pack([("q%d" % i, 1100, 1100) for i in range(4)])


if __name__ == "__main__":
    unittest.main()
