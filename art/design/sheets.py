"""Which art page goes into which sprite sheet, and which layers also ship
as plain image files.

Sheets are grouped by the screen that needs them, so that a screen loads
few textures: the menus, the level map, the shared panels, the shops, the
pieces and the game screen.
"""

SHEETS = {
    "menu.plist": [1],
    "map.plist": [26, 27, 28],
    "p1.plist": [2, 15, 16, 17, 18, 25],
    "p2.plist": [19, 20, 21, 22, 23, 24],
    "p3.plist": [3, 10, 11, 12, 13, 14],
    "p4.plist": [4, 5, 6, 7, 8, 9],
}

# Layers shown from their own image file rather than from a sheet.
FILE_ONLY = {"p25-01"}

# Image files: shipped name -> layer.  Each is the layer's whole canvas.
IMAGE_FILES = {
    "p25-01.png": "p25-01",
    "pshou.png": "pshou",
}
# Particle textures of the goal trails and mire splashes, one per piece type.
for _t in range(1, 8):
    IMAGE_FILES["part/p10-%02d.png" % _t] = "p10-%02d" % _t
