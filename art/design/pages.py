"""Berrywick's art pages.

Screen layers are placed where the game shows them: `at_screen` takes the
design-screen centre (y up, 768 x 1280) of a picture the game puts at its
recorded point; `rel` takes the screen offset from the picture the game
places it against.  Object layers (pieces, icons) sit on small canvases of
their own.
"""

from art_pages import Page
from motifs import (badge, leaf, big_star, card, coin_pile, food, fruit, hard_fruit, highlight_cell, icon,
                    mire_blob, mire_tile, pill, plate, ribbon, round_button, star_slot, wreath)
from scenery import orchard_background
from svg_kit import (CREAM, DARK_WOOD, GOLD, LEAF, OUTLINE, RED, WOOD, body, circle, curve, darker,
                     ellipse, flat, group, line, path, poly, rounded_star, rrect, text)
import bosses
import level_map

GREEN = "#43B649"
BLUE = "#3D9BE9"
ORANGE = "#FF9A1F"
PURPLE = "#A05BD6"
TEAL = "#1FB5A8"

# Props 0..5: square blast, cross blast, colour blast, shell breaker,
# number doubler, reshuffle; 6: the bonus gift of goal-icon pieces.
PROP_RIMS = [RED, BLUE, PURPLE, ORANGE, GREEN, TEAL, GOLD]


def prop_picture(defs, k):
    o = OUTLINE
    if k == 0:   # bomb: clears the 3 x 3 square
        s = body(defs, circle(20, -2, 5), "#44475A", outline="#15161E", highlight=(-10, -4, 6, 3))
        s += body(defs, rrect(12, 9, 2, 9, -14), "#8A8FA8", outline="#15161E", width=3, shadow=False)
        s += curve("M12,-18 C16,-26 22,-24 24,-30", DARK_WOOD, 3.5)
        s += flat(rounded_star(6, 8, 3.5, 25, -31), GOLD, stroke="#E5482F", width=2)
        return s
    if k == 1:   # four arrows: clears row and column
        s = ""
        for ang in (0, 90, 180, 270):
            arrow = poly([(-4, -4), (-4, -16), (-10, -16), (0, -27), (10, -16), (4, -16), (4, -4)])
            s += group(body(defs, arrow, "#FFD54A", outline="#8A5A00", width=3, shadow=False), rotate=ang)
        return s + body(defs, circle(7), "#FFFFFF", outline=o, width=3, shadow=False)
    if k == 2:   # rainbow ball: clears a colour
        s = body(defs, circle(24), "#FFFFFF", outline=o, highlight=None)
        cols = ["#EE3B2C", "#FF7500", "#FFDC00", "#16BB00", "#3CC8FF", "#FF42FF"]
        for i, c in enumerate(cols):
            s += group(flat(path("M0,0 L0,-22 A22,22 0 0,1 19,-11 Z"), c), rotate=60 * i)
        s += flat(circle(8), "#FFFFFF") + flat(ellipse(7, 4, -9, -12), "#FFFFFF", opacity=0.7)
        return s + flat(circle(24), "none", stroke=o, width=3)
    if k == 3:   # hammer: breaks shells
        s = group(body(defs, rrect(8, 40, 3, 0, 8), "#C98A45", outline=DARK_WOOD, width=3, shadow=False), rotate=35)
        s += group(body(defs, rrect(34, 16, 4, 0, -14), "#9AA3B5", outline="#2E3440", width=3, shadow=False,
                        highlight=(-8, -18, 5, 2)), rotate=35)
        return s
    if k == 4:   # double chevron: doubles numbers
        s = ""
        for dy in (8, -8):
            s += body(defs, poly([(-18, dy + 8), (0, dy - 10), (18, dy + 8), (10, dy + 14), (0, dy + 4), (-10, dy + 14)]),
                      "#7ED957", outline="#1B5E20", width=3, shadow=False)
        return s + flat(rounded_star(4, 7, 2.5, 18, -18), "#FFFFFF")
    if k == 5:   # two chasing arrows: reshuffle
        s = curve("M-18,6 A19,19 0 0,1 14,-14", o, 11) + curve("M-18,6 A19,19 0 0,1 14,-14", "#4DD0E1", 6)
        s += curve("M18,-6 A19,19 0 0,1 -14,14", o, 11) + curve("M18,-6 A19,19 0 0,1 -14,14", "#4DD0E1", 6)
        s += body(defs, poly([(8, -24), (24, -12), (8, -4)]), "#4DD0E1", outline=o, width=3, shadow=False)
        s += body(defs, poly([(-8, 24), (-24, 12), (-8, 4)]), "#4DD0E1", outline=o, width=3, shadow=False)
        return s
    # gift box
    s = body(defs, rrect(36, 28, 5, 0, 8), "#E5482F", outline="#7A1A0E", width=3, shadow=False)
    s += body(defs, rrect(42, 11, 4, 0, -9), "#F05A40", outline="#7A1A0E", width=3, shadow=False)
    s += flat(rrect(8, 38, 1, 0, 3), GOLD)
    s += curve("M0,-14 C-10,-26 -20,-16 0,-14 C20,-16 10,-26 0,-14", GOLD, 4)
    return s


def prop_badge(defs, k, r=46):
    return badge(defs, r, PROP_RIMS[k], group(prop_picture(defs, k), scale=r / 42.0))


def build():
    pages = {}

    def page(num, **kw):
        p = Page(num, **kw)
        pages[num] = p
        return p

    # ---- p1: main menu
    p = page(1, title="main menu")
    d = p.defs
    p.at_canvas(1, orchard_background(d, 768, 1280), (768, 1280), (384, 640))
    logo = flat(ellipse(290, 120, 0, 10), "#FFFFFF", opacity=0.35)
    logo += text("Berrywick", 112, fill="#FFE27A", stroke="#7A2E0E", width=16, cy=10)
    logo += text("Berrywick", 112, fill=d.vgrad("#FFF1A8", "#FF9A1F"), stroke="none", width=0, cy=10)
    for t, x, y, s in [(1, -290, -95, 1.2), (5, 285, -100, 1.1), (7, 0, -112, 1.0), (2, -200, 105, 0.9),
                       (3, 210, 100, 0.9), (6, -66, 118, 0.8), (4, 70, 120, 0.8)]:
        logo += group(fruit(d, t), x, y, scale=s)
    p.at_screen(2, logo, (720, 360), (384, 900))
    p.at_screen(3, pill(d, 320, 124, GREEN, icon(d, "play", size=1.5)), (340, 150), (384, 560))
    p.at_screen(4, round_button(d, 56, BLUE, icon(d, "share", size=1.3)), (130, 130), (250, 370))
    p.at_screen(5, round_button(d, 56, ORANGE, icon(d, "more", size=1.3)), (130, 130), (518, 370))

    # ---- p2: the shared panel, stars, pre-level items
    p = page(2, title="panel, stars, pre-level")
    d = p.defs
    p.at_screen(2, card(d, 640, 820, ribbon_w=300), (720, 880), (384, 640))
    p.rel(1, round_button(d, 36, RED, icon(d, "close", size=1.0), lip=4), (84, 84), 2, 296, 392)
    bar = body(d, rrect(400, 92, 46), WOOD, outline=DARK_WOOD, highlight=None)
    bar += body(d, rrect(380, 72, 36), "#8A5A2B", outline=DARK_WOOD, width=2, shadow=False, grad=False)
    for x, y in [(-120, 4), (0, -12), (120, 4)]:
        bar += group(star_slot(d, 34), x, y)
    p.rel(3, bar, (420, 110), 2, 0, 270)
    for k, (x, y, r) in enumerate([(-120, 266, 40), (0, 282, 46), (120, 266, 40)]):
        p.rel(4 + k, big_star(d, r), (2 * r + 12, 2 * r + 12), 2, x, y)
    lvl = wreath(d, 62) + badge(d, 54, GOLD, "")
    p.rel(7, lvl, (160, 160), 2, -197, 130)
    p.rel(8, pill(d, 300, 110, GREEN, icon(d, "play", size=1.3)), (320, 130), 2, 0, -300)
    emblems = {9: icon(d, "flag"), 10: icon(d, "down"), 11: group(mire_blob(d, 0), scale=0.8), 12: icon(d, "trophy")}
    accents = {9: "#E8F5C8", 10: "#FCE3C0", 11: "#E4D3C2", 12: "#F9D0CB"}
    for mm in (9, 10, 11, 12):
        box = body(d, rrect(560, 150, 30), accents[mm], outline=darker(WOOD, 0.1), width=4, highlight=None)
        box += flat(rrect(536, 126, 22), "none", stroke="#FFFFFF", width=3)
        box += group(body(d, circle(26), "#FFFFFF", outline=WOOD, width=3, shadow=False) + group(emblems[mm], scale=0.8),
                     -250, -52)
        p.rel(mm, box, (580, 190), 2, 0, -150)

    # ---- p3: goal-icon pieces and prop icons
    p = page(3, screen=None, title="props and goal icons")
    for k in range(7):
        p.obj(k + 1, prop_badge(p.defs, k), (104, 104))

    # ---- p4: the game screen
    p = page(4, title="game screen")
    d = p.defs
    tray = ""
    for y in range(9):
        for x in range(9):
            tray += '<rect x="%d" y="%d" width="80" height="80" fill="%s"/>' % (
                x * 80 - 360, y * 80 - 360, "#FFF4D6" if (x + y) % 2 == 0 else "#F6E2B3")
    tray = '<clipPath id="trayclip"><rect x="-360" y="-360" width="720" height="720" rx="18"/></clipPath>' \
           '<g clip-path="url(#trayclip)">%s</g>' % tray
    # The game puts the board picture, the bottom strip and the prop buttons in
    # place itself; on the canvas they only need to fit, and the pause button
    # keeps its distance from the board.
    board = p.at_canvas(2, tray, (720, 720), (384, 372), screen=(384, 440))
    strip = body(d, rrect(768, 96, 0), WOOD, outline=DARK_WOOD, highlight=None, shadow=False)
    strip += flat(rrect(768, 12, 0, 0, -42), "#D8955A")
    strip += "".join(flat(circle(3, x, 30), DARK_WOOD, opacity=0.5) for x in range(-360, 380, 120))
    p.at_canvas(3, strip, (768, 96), (384, 48), screen=(384, 48))

    def prop_button(k):
        s = body(d, rrect(104, 84, 22), "#FFF4D6", outline=DARK_WOOD, highlight=None)
        s += flat(rrect(92, 72, 16), "none", stroke="#E7C98F", width=3)
        return s + group(prop_picture(d, k), 0, 0, scale=1.05)
    p.at_canvas(1, prop_button(0), (110, 92), (64, 56), screen=(64, 40))
    for k in range(6):
        p.at_canvas(4 + k, prop_button(k), (110, 92), (64 + 120 * k, 56), screen=(64 + 120 * k, 40))
    status = lambda ic: (plate(d, 220, 70, CREAM) + group(body(d, circle(30), "#FFFFFF", outline=DARK_WOOD, width=3)
                                                          + icon(d, ic, size=0.95), -92, 0)
                         + group(round_button(d, 16, GREEN, icon(d, "plus", size=0.6), lip=2), 92, 0))
    p.at_screen(10, status("heart"), (260, 96), (136, 1210))
    p.at_screen(11, status("coin"), (260, 96), (632, 1210))
    # On screen the game moves the pause button to 0.7 of the way from the board's
    # top to the status bar (y 923 on the design screen) before placing the head-up
    # pictures against it; it stands there on the canvas too.
    pause = p.rel(12, round_button(d, 38, ORANGE, icon(d, "pause", size=1.0), lip=4), (90, 90), board, 316, 483)
    score = plate(d, 300, 76, CREAM)
    score += "".join(group(star_slot(d, 17), x, 0) for x in (50, 92, 134))
    score += group(icon(d, "trophy", size=0.8), -118, 0)
    p.rel(13, score, (320, 96), pause, -245, -43)
    for k, x in enumerate((50, 92, 134)):
        p.rel(14 + k, big_star(d, 19), (50, 50), 13, x, 0)
    p.obj(17, body(d, circle(46), "#FFFFFF", outline="#E7C98F", width=4, highlight=None)
          + flat(circle(38), "#FFF4D6"), (104, 104))
    hand = path("M-30,-46 C-24,-52 -16,-48 -16,-40 L-14,-8 C-10,-12 -2,-12 2,-6 C6,-10 14,-10 18,-2 "
                "C22,-6 30,-4 32,4 L34,24 C34,42 22,56 4,56 C-14,56 -24,46 -28,32 L-40,0 "
                "C-44,-8 -36,-14 -30,-6 L-34,-40 C-34,-44 -32,-46 -30,-46 Z")
    # The game anchors the hand at (0.2, 0.8) of its picture: the fingertip is put there.
    hand_pic = body(d, hand, "#FFE0C2", outline="#8A5A3B", highlight=(-24, -30, 4, 8))
    hand_pic += flat(rrect(70, 16, 6, 0, 62), "#3D9BE9", stroke="#1F5E96", width=3)
    p.obj("pshou", group(hand_pic, -13, 2), (120, 160))

    # ---- p5 .. p8: HUD panels and goal panels
    p = page(5, title="level, moves and clear-count goal")
    d = p.defs
    p.at_screen(2, ribbon(d, 200, 60, RED), (280, 90), (384, 1212))
    moves = plate(d, 230, 80, CREAM) + group(icon(d, "feet", colour="#FFFFFF", size=0.9), -82, 0)
    p.at_screen(3, moves, (250, 100), (130, 880))

    def goal_panel(d, accent, emblem):
        s = body(d, rrect(640, 140, 34), WOOD, outline=DARK_WOOD, highlight=None)
        s += body(d, rrect(616, 116, 26), accent, outline=darker(WOOD, 0.1), width=3, shadow=False)
        s += group(body(d, circle(30), "#FFFFFF", outline=WOOD, width=3, shadow=False) + emblem, -276, 0)
        return s
    p.at_screen(1, goal_panel(d, "#FFF4D6", icon(d, "flag", size=0.9)), (660, 160), (384, 1045))
    p = page(6, title="colour-collect goal")
    p.at_screen(1, goal_panel(p.defs, "#F3E6FF", icon(p.defs, "basket", size=0.9)), (660, 160), (384, 1045))
    p.at_screen(2, body(p.defs, rrect(120, 34, 17), GOLD, outline="#A06A00", highlight=(-40, -6, 10, 3))
                + group(icon(p.defs, "star", size=0.5), 0, 0), (140, 50), (384, 1122))
    p = page(7, title="food-drop goal")
    p.at_screen(1, goal_panel(p.defs, "#FCE3C0", icon(p.defs, "down", size=0.9)), (660, 160), (384, 1045))
    p = page(8, title="mire goal")
    p.at_screen(1, goal_panel(p.defs, "#E4D3C2", group(mire_blob(p.defs, 1), scale=0.8)), (660, 160), (384, 1045))

    # ---- p9: boss level HUD and the boss's stand and health bar
    p = page(9, title="boss level")
    d = p.defs
    p4 = pages[4]
    p.rel(2, ribbon(d, 200, 60, PURPLE), (280, 90), p4.by_name["p4-12"], -316, 289)
    p.rel(3, plate(d, 230, 80, CREAM) + group(icon(d, "feet", size=0.9), -82, 0), (250, 100),
          p4.by_name["p4-12"], -570, -43)
    stage = body(d, ellipse(170, 70), "#9BD670", outline="#4E8A2E", highlight=None)
    stage += flat(ellipse(150, 50, 0, -8), "#B5E08E")
    p.at_screen(1, stage, (360, 160), (250, 1040))
    weak = plate(d, 300, 90, "#FDE2E0") + group(icon(d, "heart", size=0.8), -118, 0)
    p.at_screen(4, weak, (320, 110), (560, 1060))
    p.at_screen(5, flat(ellipse(88, 20), "#000000", opacity=0.28) + flat(ellipse(64, 12), "#000000", opacity=0.2),
                (190, 50), (250, 990))
    frame = body(d, rrect(212, 36, 18), "#FFF4D6", outline=DARK_WOOD, highlight=None)
    frame += flat(rrect(198, 24, 12), "#6B3F1D", opacity=0.6)
    p.at_screen(6, frame, (230, 50), (250, 1170))
    p.at_screen(7, flat(rrect(196, 22, 11), d.vgrad("#FF8A7A", "#D8261A"))
                + flat(rrect(180, 6, 3, 0, -5), "#FFFFFF", opacity=0.45), (200, 26), (250, 1170))

    # ---- p10 .. p12: pieces
    p = page(10, screen=None, title="fruit")
    for t in range(1, 8):
        p.obj(t, fruit(p.defs, t), (80, 80))
    p = page(11, screen=None, title="hard fruit")
    for t in range(1, 8):
        p.obj(t, hard_fruit(p.defs, t), (80, 80))
    p = page(12, screen=None, title="food, mire, highlight")
    for t in range(1, 7):
        p.obj(t, food(p.defs, t), (80, 80))
    p.obj(7, mire_tile(p.defs), (80, 80))
    p.obj(8, highlight_cell(p.defs), (80, 80))
    for k in range(3):
        p.obj(9 + k, mire_blob(p.defs, k), (56, 56))

    # ---- p13, p14: bosses and wound marks
    bosses.add_pages(page)

    # ---- p15: pause panel (on the shared panel)
    p2 = pages[2].by_name["p2-02"]
    p = page(15, title="pause")
    d = p.defs
    p.rel(1, round_button(d, 44, GOLD, icon(d, "pause", size=1.2), lip=4), (110, 110), p2, 0, 412)
    for mm, (x, y), col, ic in [(2, (-130, 200), GREEN, "restart"), (3, (130, 200), BLUE, "map"),
                                (4, (-130, 10), ORANGE, "sound_on"), (5, (-130, 10), "#9E9E9E", "sound_off"),
                                (6, (130, 10), TEAL, "share"), (7, (0, -180), PURPLE, "more")]:
        p.rel(mm, round_button(d, 70, col, icon(d, ic, size=1.7)), (160, 160), p2, x, y)

    # ---- p16: level passed
    p = page(16, title="level passed")
    d = p.defs
    happy = body(d, circle(56), "#FFB74D", outline="#A0522D", highlight=(-20, -24, 9, 6))
    happy += curve("M-26,-8 C-22,-16 -14,-16 -10,-8", OUTLINE, 5) + curve("M10,-8 C14,-16 22,-16 26,-8", OUTLINE, 5)
    happy += body(d, path("M-24,10 C-14,34 14,34 24,10 Z"), "#C0392B", outline=OUTLINE, width=4, shadow=False)
    happy += flat(ellipse(8, 5, -34, 6), "#FF7A8A", opacity=0.6) + flat(ellipse(8, 5, 34, 6), "#FF7A8A", opacity=0.6)
    happy += leaf(d, 4, -54, -35, 1.0)
    t = group(happy, -130, -88)
    t += group(wreath(d, 50) + badge(d, 44, LEAF, ""), 130, -88)
    for y, ic in [(17, "trophy"), (98, "coin")]:
        t += group(plate(d, 300, 64, "#FFFFFF"), 60, y) + group(icon(d, ic, size=0.9), -60, y)
    p.rel(1, t, (500, 330), p2, 0, 40)
    p.rel(2, pill(d, 220, 100, BLUE, icon(d, "restart", size=1.2)), (240, 120), p2, -130, -240)
    p.rel(3, pill(d, 220, 100, GREEN, icon(d, "play", size=1.2)), (240, 120), p2, 130, -240)

    # ---- p17: small panel, continue offer
    p = page(17, title="small panel and continue offer")
    d = p.defs
    p.at_screen(2, card(d, 560, 560, ribbon_w=260, ribbon_colour=BLUE), (640, 620), (384, 640))
    p.rel(1, round_button(d, 36, RED, icon(d, "close"), lip=4), (84, 84), 2, 256, 262)
    offer = group(badge(d, 80, GOLD, group(icon(d, "feet", colour="#FFFFFF", size=2.6), 0, 4)), -30, 0)
    offer += group(round_button(d, 34, GREEN, icon(d, "plus"), lip=3), 70, -50)
    p.rel(3, offer, (300, 200), 2, 0, 60)
    price_pill = lambda col, ic: pill(d, 300, 100, col, group(icon(d, ic, size=1.0), -100, 0)
                                      + group(icon(d, "coin", size=0.8), 40, 0))
    p.rel(4, price_pill(GREEN, "play"), (320, 120), 2, 0, -150)

    # ---- p18: level failed
    p = page(18, title="level failed")
    d = p.defs
    sad = body(d, circle(62), "#FFB74D", outline="#A0522D", highlight=(-22, -26, 10, 6))
    sad += flat(circle(6, -20, -10), OUTLINE) + flat(circle(6, 20, -10), OUTLINE)
    sad += curve("M-22,28 C-10,14 10,14 22,28", OUTLINE, 6)
    sad += flat(ellipse(5, 9, 30, 6), "#6BC7FF")
    t = group(sad, 0, -60) + group(plate(d, 300, 64, "#FFFFFF"), 0, 57) + group(icon(d, "trophy", size=0.9), -120, 57)
    p.rel(1, t, (340, 260), p2, 0, 60)
    p.rel(2, pill(d, 200, 100, BLUE, icon(d, "restart", size=1.2)), (220, 120), p2, -190, -240)
    skip = pill(d, 300, 100, ORANGE, group(icon(d, "skip", size=1.0), -90, 0) + group(icon(d, "coin", size=0.8), 60, 0))
    p.rel(3, skip, (320, 120), p2, 110, -240)

    # ---- p19: gold shop
    p = page(19, title="gold shop")
    d = p.defs
    rows = [200, 60, -80, -220]
    chest = body(d, rrect(150, 80, 14, 0, 10), WOOD, outline=DARK_WOOD, highlight=None)
    chest += body(d, path("M-75,-6 C-75,-40 75,-40 75,-6 Z"), "#D08A4A", outline=DARK_WOOD, shadow=False)
    chest += group(coin_pile(d, 5), 0, -34) + flat(rrect(22, 22, 4, 0, 0), GOLD, stroke="#A06A00", width=3)
    pic = group(chest, 0, -300)
    for i, y in enumerate(rows):
        pic += group(coin_pile(d, 2 + 2 * i), -220, -y)
    p.rel(1, pic, (560, 860), p2, 0, 0)
    for i, y in enumerate(rows):
        p.rel(2 + i, pill(d, 220, 90, GREEN, ""), (240, 110), p2, 150, y)

    # ---- p20: unlocking a prop
    p = page(20, title="unlock a prop")
    d = p.defs
    p17 = pages[17].by_name["p17-02"]
    locked = flat(circle(70), "#FFFFFF", opacity=0.6, stroke="#C9A46B", width=4)
    locked += line([(-60, -40), (60, 40)], "#9E9E9E", 8) + line([(60, -40), (-60, 40)], "#9E9E9E", 8)
    locked += group(icon(d, "lock", size=2.2), 0, 6)
    p.rel(1, locked, (220, 200), p17, 0, 90)
    # The price label sits right of centre (+85): lock and coin keep to the left of it.
    p.rel(2, pill(d, 280, 100, GREEN, group(icon(d, "lock", size=0.8), -95, 0) + group(icon(d, "coin", size=0.8), -35, 0)),
          (300, 120), p17, 0, -150)
    rays = ""
    for k in range(12):
        rays += group(flat(path("M0,0 L-14,-120 L14,-120 Z"), GOLD, opacity=0.55), rotate=30 * k)
    rays += flat(circle(64), "#FFFFFF", opacity=0.7)
    p.rel(3, rays, (260, 260), p17, 0, 50)
    p.rel(4, pill(d, 220, 100, GREEN, icon(d, "check", size=1.1)), (240, 120), p17, 120, -150)

    # ---- p21: lives page (same geometry as the small panel so its close button fits)
    p = page(21, title="lives")
    d = p.defs
    p.at_screen(1, card(d, 560, 560, ribbon_w=260, ribbon_icon=icon(d, "heart", size=0.9), ribbon_colour="#F0445A"),
                (640, 620), (384, 640))
    box = plate(d, 380, 110, "#FFFFFF") + group(icon(d, "clock", size=1.3), -145, 0)
    p.rel(2, box, (400, 130), 1, 0, 60)
    p.rel(3, pill(d, 300, 100, "#F0445A", group(icon(d, "heart", size=0.9), -20, 0)
                  + group(icon(d, "plus", size=0.7), 30, 0)), (320, 120), 1, 0, -150)

    # ---- p22: more lives offer
    p = page(22, title="more lives")
    d = p.defs
    hearts = "".join(group(icon(d, "heart", size=s), x, y) for x, y, s in [(-70, -120, 1.0), (70, -120, 1.0), (0, -140, 1.4)])
    hearts += group(icon(d, "heart", size=1.1), -170, 10) + group(icon(d, "heart", size=1.1), -170, 150)
    p.rel(1, hearts, (400, 380), p17, 0, 20)
    p.rel(2, pill(d, 240, 100, GREEN, group(icon(d, "coin", size=0.8), -80, 0)), (260, 120), p17, 120, 10)
    p.rel(3, pill(d, 240, 100, GREEN, group(icon(d, "coin", size=0.8), -80, 0)), (260, 120), p17, 120, -130)

    # ---- p23: the list of props
    p = page(23, title="prop list")
    d = p.defs
    p.rel(1, round_button(d, 50, ORANGE, icon(d, "bag", size=1.4), lip=4), (120, 120), p2, 0, 300)
    for k, (x, y) in enumerate([(-180, 110), (0, 110), (180, 110), (-180, -160), (0, -160), (180, -160)]):
        p.rel(2 + k, prop_badge(d, k, 70), (160, 160), p2, x, y)

    # ---- p24: one prop and its packs
    p = page(24, title="prop packs")
    d = p.defs
    for k in range(6):
        s = flat(rrect(540, 560, 28), "#FBE7B8", stroke="#E0BE82", width=4)
        # The game puts each pack's button and size 348, 208 and 68 units above the picture's
        # bottom edge (the trimmed picture is 564 tall): the rows are centred on those lines.
        s += group(prop_badge(d, k, 62), 0, -200)
        for y in (-66, 74, 214):
            s += flat(rrect(500, 110, 22, 0, y), "#FFFFFF", opacity=0.8, stroke="#E7C98F", width=3)
            s += group(prop_badge(d, k, 30), -200, y)
        p.rel(1 + k, s, (560, 580), p2, 0, 30)
    p.rel(7, pill(d, 200, 90, GREEN, group(icon(d, "coin", size=0.7), -62, 0)), (220, 110), p2, 130, 98)

    # ---- p25: help
    p = page(25, title="help")
    d = p.defs
    p.at_canvas(1, orchard_background(d, 768, 1280, variant=1), (768, 1280), (384, 640))
    a = flat(rrect(620, 420, 36), "#FFF4D6", stroke=WOOD, width=6)
    for i, t in enumerate((1, 1, 5, 1)):
        a += group(fruit(d, t), -180 + 120 * i, -40, scale=1.3)
    a += curve("M60,-110 C90,-150 150,-150 180,-110", RED, 8) + body(d, poly([(180, -130), (196, -96), (162, -100)]), RED,
                                                                    shadow=False)
    a += group(flat(rrect(500, 8, 4), "#E7C98F"), 0, 60)
    for i in range(3):
        a += group(fruit(d, 1), -120 + 120 * i, 130, scale=1.1)
    a += group(icon(d, "check", colour="#7ED957", size=1.4), 220, 130)
    p.obj(2, a, (640, 440))
    b = flat(rrect(620, 420, 36), "#FFF4D6", stroke=WOOD, width=6)
    b += group(prop_badge(d, 0, 56), -200, -90) + curve("M-140,-90 C-60,-140 20,-120 60,-70", BLUE, 8)
    cells = "".join('<rect x="%d" y="%d" width="60" height="60" fill="%s"/>' % (
        x * 60, y * 60, "#FFF4D6" if (x + y) % 2 == 0 else "#F6E2B3") for x in range(3) for y in range(3))
    b += group(cells + flat(rrect(180, 180, 10, 90, 90), "none", stroke=GOLD, width=6), 60, -170)
    b += group(badge(d, 46, GOLD, group(icon(d, "flag"), 0, 0)), -200, 110)
    b += "".join(group(big_star(d, 30), x, 110) for x in (-60, 30, 120))
    p.obj(3, b, (640, 440))
    p.obj(4, pill(d, 220, 100, BLUE, icon(d, "home", size=1.2)), (240, 120))

    # ---- p26 .. p28: level map
    level_map.add_pages(page)
    return [pages[k] for k in sorted(pages)]
