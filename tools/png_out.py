"""PNG files that are the same bytes on every run: no text or profile
chunks carried over from the source image, fixed compression."""

from PIL import Image


def save_png(img, path):
    if img.mode not in ("RGBA", "L"):
        img = img.convert("RGBA")
    clean = Image.new(img.mode, img.size)
    clean.paste(img)
    clean.save(path, format="PNG", optimize=False, compress_level=9)
