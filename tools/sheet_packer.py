"""MaxRects packing of trimmed frames into one texture.

Frames are placed largest first (ties broken by name, so the layout is the
same on every run) by best short-side fit.  A frame is turned by 90 degrees
only when it fits no other way.  The texture is the smallest power-of-two
size, up to the limit, that holds every frame.
"""

PADDING = 2


class PackError(Exception):
    pass


def _fits(free, w, h):
    return w <= free[2] and h <= free[3]


class MaxRects:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.free = [(0, 0, width, height)]

    def _best(self, w, h):
        best = None
        for f in self.free:
            if _fits(f, w, h):
                score = (min(f[2] - w, f[3] - h), max(f[2] - w, f[3] - h), f[1], f[0])
                if best is None or score < best[0]:
                    best = (score, f[0], f[1])
        return best

    def insert(self, w, h, allow_rotate):
        pw, ph = w + PADDING, h + PADDING
        best = self._best(pw, ph)
        rotated = False
        if best is None and allow_rotate:
            best = self._best(ph, pw)
            rotated = best is not None
        if best is None:
            return None
        x, y = best[1], best[2]
        used = (x, y, ph, pw) if rotated else (x, y, pw, ph)
        self._split(used)
        return x, y, rotated

    def _split(self, used):
        ux, uy, uw, uh = used
        out = []
        for f in self.free:
            fx, fy, fw, fh = f
            if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
                out.append(f)
                continue
            if ux > fx:
                out.append((fx, fy, ux - fx, fh))
            if ux + uw < fx + fw:
                out.append((ux + uw, fy, fx + fw - ux - uw, fh))
            if uy > fy:
                out.append((fx, fy, fw, uy - fy))
            if uy + uh < fy + fh:
                out.append((fx, uy + uh, fw, fy + fh - uy - uh))
        # drop rectangles contained in others
        out = sorted(set(out))
        self.free = [a for a in out if not any(
            a != b and a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]
            for b in out)]


def _sizes(limit):
    sizes = []
    s = 64
    while s <= limit:
        sizes.append(s)
        s *= 2
    pairs = [(w, h) for w in sizes for h in sizes]
    return sorted(pairs, key=lambda p: (p[0] * p[1], max(p), p[0]))


def pack(frames, limit=2048):
    """frames: list of (name, w, h).  Returns (width, height, {name: (x, y, rotated)})."""
    order = sorted(frames, key=lambda f: (-max(f[1], f[2]), -f[1] * f[2], f[0]))
    area = sum((w + PADDING) * (h + PADDING) for _, w, h in frames)
    for allow_rotate in (False, True):
        for width, height in _sizes(limit):
            if width * height < area:
                continue
            bins = MaxRects(width, height)
            placed = {}
            for name, w, h in order:
                spot = bins.insert(w, h, allow_rotate)
                if spot is None:
                    break
                placed[name] = spot
            else:
                return width, height, placed
    raise PackError("frames do not fit in a %d x %d texture (%d frames, %d pixels)" % (
        limit, limit, len(frames), area))
