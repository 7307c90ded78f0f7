"""Each particle template parses and describes a system the engine can run."""

import base64
import gzip
import io
import os
import plistlib
import unittest

from support import ASSETS, read_names

from PIL import Image

NUMBERS = ["maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance",
           "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
           "tangentialAccelVariance", "particleLifespan", "particleLifespanVariance",
           "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
           "sourcePositionVariancex", "sourcePositionVariancey", "rotationStart", "rotationEnd",
           "maxRadius", "minRadius", "rotatePerSecond", "blendFuncSource", "blendFuncDestination"]
COLOURS = [p + c for p in ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
           for c in ("Red", "Green", "Blue", "Alpha")]
BLEND = {0, 1, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307}


class ParticleTemplates(unittest.TestCase):
    def templates(self):
        names = [n for k, n, _ in read_names() if k == "particle"]
        self.assertEqual(len(names), 13)
        for name in names:
            with open(os.path.join(ASSETS, name), "rb") as f:
                yield name, plistlib.load(f)

    def test_templates_parse_with_sane_values(self):
        for name, t in self.templates():
            with self.subTest(template=name):
                for key in NUMBERS + COLOURS:
                    self.assertIsInstance(t.get(key), (int, float), key)
                for key in COLOURS:
                    self.assertTrue(0 <= t[key] <= 1, key)
                self.assertIn(t["emitterType"], (0, 1))
                self.assertGreater(t["maxParticles"], 0)
                self.assertGreater(t["particleLifespan"], 0)
                self.assertTrue(t["duration"] == -1 or t["duration"] > 0)
                self.assertIn(t["blendFuncSource"], BLEND)
                self.assertIn(t["blendFuncDestination"], BLEND)
                if t["emitterType"] == 1:
                    self.assertGreater(t["maxRadius"], 0)

    def test_textures_load_from_file_and_from_embedded_data(self):
        for name, t in self.templates():
            with self.subTest(template=name):
                path = os.path.join(ASSETS, os.path.dirname(name), t["textureFileName"])
                with open(path, "rb") as f:
                    on_disk = f.read()
                embedded = gzip.decompress(base64.b64decode(t["textureImageData"]))
                self.assertEqual(embedded, on_disk)
                img = Image.open(io.BytesIO(embedded))
                self.assertEqual(img.mode, "RGBA")
                self.assertIsNotNone(img.getchannel("A").getbbox())


if __name__ == "__main__":
    unittest.main()
