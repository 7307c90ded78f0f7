"""Every sound decodes, is mono at the recipe's rate, lasts what its recipe
says and is audible; the music loop joins without a step."""

import json
import os
import subprocess
import unittest

import support
from support import ASSETS, ROOT

RECIPE = os.path.join(ROOT, "art", "sounds", "sounds.json")
# An MP3 frame holds 576 samples at 22050 Hz; the encoder adds its delay and
# pads to whole frames, so an MP3 may run up to about three frames long.
MP3_SLACK = 3 * 576 / 22050.0


def soxi(path, flag):
    out = subprocess.run(["soxi", flag, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return out.stdout.decode().strip()


def samples(path):
    """Decoded 16-bit mono samples."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
    import array
    a = array.array("h")
    a.frombytes(raw)
    return a


@unittest.skipIf(support.missing_tools("sox", "soxi"), "needs sox with libsox-fmt-mp3 (scripts/setup)")
class Sounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(RECIPE, encoding="utf-8") as f:
            cls.recipe = json.load(f)

    def test_every_shipped_sound_has_a_recipe(self):
        shipped = sorted(os.listdir(os.path.join(ASSETS, "music")))
        self.assertEqual(shipped, sorted(self.recipe["sounds"]))

    def test_each_sound_decodes_with_its_promised_length(self):
        for name, sound in sorted(self.recipe["sounds"].items()):
            with self.subTest(sound=name):
                path = os.path.join(ASSETS, "music", name)
                self.assertEqual(soxi(path, "-c"), "1")
                self.assertEqual(int(soxi(path, "-r")), self.recipe["rate"])
                length = float(soxi(path, "-D"))
                if name.endswith(".mp3"):
                    self.assertGreaterEqual(length, sound["length"] - 0.001)
                    self.assertLessEqual(length, sound["length"] + MP3_SLACK)
                else:
                    self.assertAlmostEqual(length, sound["length"], delta=0.001)

    def test_sounds_are_audible_and_not_clipped(self):
        for name, sound in sorted(self.recipe["sounds"].items()):
            with self.subTest(sound=name):
                s = samples(os.path.join(ASSETS, "music", name))
                peak = max(abs(v) for v in s) if len(s) else 0
                if sound.get("silent"):
                    self.assertEqual(peak, 0)
                else:
                    self.assertGreater(peak, 8000, "too quiet")
                    self.assertLess(peak, 32700, "clipped")

    def test_loops_join_smoothly(self):
        for name, sound in sorted(self.recipe["sounds"].items()):
            if not sound.get("loop"):
                continue
            with self.subTest(sound=name):
                s = samples(os.path.join(ASSETS, "music", name))
                peak = max(abs(v) for v in s)
                # the jump from the last sample back to the first is no bigger than
                # the steps inside the music
                self.assertLess(abs(s[-1] - s[0]), 0.1 * peak)


if __name__ == "__main__":
    unittest.main()
