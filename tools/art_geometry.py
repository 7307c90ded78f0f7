"""Where art-canvas points land on the 768 x 1280 design screen.

A screen page is drawn on a canvas of the design size.  Pictures that the
game places by their recorded canvas point go through the content rectangle
(24, 0, 720, 1024), stretched over the whole design screen; pictures placed
relative to another picture keep their canvas distance unscaled.  Both
directions of that mapping live here so that the art description, the
packer and the review tools agree.
"""

DESIGN_W, DESIGN_H = 768, 1280
CONTENT_X, CONTENT_Y, CONTENT_W, CONTENT_H = 24.0, 0.0, 720.0, 1024.0
SCREEN_CANVAS = (DESIGN_W, DESIGN_H)


def screen_from_canvas(x, y):
    """Canvas point (y up from the bottom-left) to design-screen point."""
    return ((x - CONTENT_X) * DESIGN_W / CONTENT_W,
            (y - CONTENT_Y) * DESIGN_H / CONTENT_H)


def canvas_from_screen(sx, sy):
    """Design-screen point to the canvas point that maps onto it."""
    return (CONTENT_X + sx * CONTENT_W / DESIGN_W,
            CONTENT_Y + sy * CONTENT_H / DESIGN_H)
