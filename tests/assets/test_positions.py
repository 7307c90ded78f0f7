"""The sheets put every picture back where the artist drew it.

Each art page is rendered whole and compared with the page put together
from the packed frames, each trimmed picture placed by its recorded offset
and canvas size only: a wrong offset, a flipped axis, a mistaken rotation
or a frame packed from the wrong layer all show up as differing pixels."""

import os
import unittest

import support
from support import ASSETS, PAGES

from PIL import Image, ImageChops

from art_geometry import canvas_from_screen, screen_from_canvas
from art_pages import page_files, read_page
from asset_read import load_all
import sheets


@unittest.skipIf(support.missing_tools("rsvg-convert"), "needs rsvg-convert (scripts/setup)")
class PagesRecompose(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.frames = load_all(ASSETS)
        cls.files = {layer: name for name, layer in sheets.IMAGE_FILES.items()}

    def picture(self, layer):
        """The layer's trimmed picture and its top-left corner on its canvas, from the shipped files."""
        frame = self.frames.get(layer + ".png")
        if frame is not None:
            return frame.image, frame.top_left()
        img = Image.open(os.path.join(ASSETS, self.files[layer])).convert("RGBA")
        return img, (0, 0)

    def test_every_page_recomposes_from_the_sheets(self):
        from layer_render import render_page
        for path in page_files(PAGES):
            with self.subTest(page=os.path.basename(path)):
                _, layers = read_page(path)
                drawn = render_page(path)
                built = Image.new("RGBA", drawn.size, (0, 0, 0, 0))
                for layer in layers:
                    img, (x, y) = self.picture(layer.name)
                    self.assertEqual((x, y), (int(x), int(y)), "%s sits between pixels" % layer.name)
                    built.alpha_composite(img, (layer.canvas[0] + int(x), layer.canvas[1] + int(y)))
                diff = ImageChops.difference(drawn, built)
                hist = [sum(c) for c in zip(*(diff.getchannel(i).histogram() for i in range(4)))]
                bad = sum(hist[24:])
                self.assertLess(bad, drawn.width * drawn.height * 4 * 0.001,
                                "%d channel values differ by more than 24" % bad)
                mean = sum(i * n for i, n in enumerate(hist)) / float(drawn.width * drawn.height * 4)
                self.assertLess(mean, 0.5)


class CanvasMapping(unittest.TestCase):
    CASES = [((24, 0), (0, 0)), ((744, 1024), (768, 1280)), ((384, 512), (384, 640)), ((24, 1024), (0, 1280))]

    def test_content_rectangle_spans_the_design_screen(self):
        for canvas, screen in self.CASES:
            with self.subTest(canvas=canvas):
                self.assertEqual(tuple(round(v, 6) for v in screen_from_canvas(*canvas)), screen)
                self.assertEqual(tuple(round(v, 6) for v in canvas_from_screen(*screen)), canvas)

    def test_screen_layers_land_where_they_were_laid_out(self):
        # A picture the game puts at its recorded point must come out where the
        # page description placed it, within the few units its shadow moves the trim.
        frames = load_all(ASSETS)
        for path in page_files(PAGES):
            for layer in read_page(path)[1]:
                if layer.place != "screen":
                    continue
                with self.subTest(layer=layer.name):
                    x, y = screen_from_canvas(*frames[layer.name + ".png"].point())
                    self.assertLess(abs(x - layer.screen[0]), 12)
                    self.assertLess(abs(y - layer.screen[1]), 16)


if __name__ == "__main__":
    unittest.main()
