#!/usr/bin/env python3
# Regenerate Marrowfen's bitmaps and program icon (standard library only, same bytes every run):
#   python3 tools/draw_pictures.py              writes into src/ui/res/
#   python3 tools/draw_pictures.py --out DIR    writes into DIR instead
"""Draws every picture of the main window and the About window.

Shapes are signed distance functions in picture pixels (x right, y down). A
canvas samples them on a finer grid, so edges and outlines come out smooth
once the grid is box-filtered down to the real size.

Each picture is drawn at 100, 125, 150 and 200 per cent of its size (name.bmp,
name_125.bmp, ...), from the same shapes, so that it stays sharp at those DPIs;
pictures.rc lists them under the resource ids src/ui/picture_scale.h expects.
"""

import argparse
import math
import os
import struct

# Palette: deep teal brand colour, a warm amber accent, gentle dark outlines.
WHITE = (255, 255, 255)
INK = (28, 66, 72)
TEAL = (20, 118, 124)
TEAL_L = (104, 184, 178)
TEAL_P = (218, 240, 237)
AMBER = (238, 152, 50)
AMBER_L = (250, 206, 136)
GREY = (150, 162, 166)
GREY_L = (226, 232, 233)
CLEAR = None  # transparent (only meaningful on icon canvases)


# --------------------------------------------------------------------------
# Shapes


class Shape:
    bb = (0.0, 0.0, 0.0, 0.0)

    def d(self, x, y):
        raise NotImplementedError


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.bb = (cx - r, cy - r, cx + r, cy + r)

    def d(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.bb = (cx - rx, cy - ry, cx + rx, cy + ry)

    def d(self, x, y):
        px, py = x - self.cx, y - self.cy
        k0 = math.hypot(px / self.rx, py / self.ry)
        k1 = math.hypot(px / (self.rx * self.rx), py / (self.ry * self.ry))
        if k1 == 0.0:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1


class RRect(Shape):
    """Rectangle with rounded corners; r is one radius or (tl, tr, br, bl)."""

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.r = r if isinstance(r, tuple) else (r, r, r, r)
        self.bb = (x0, y0, x1, y1)

    def d(self, x, y):
        px, py = x - self.cx, y - self.cy
        tl, tr, br, bl = self.r
        if px > 0:
            r = br if py > 0 else tr
        else:
            r = bl if py > 0 else tl
        qx = abs(px) - self.hx + r
        qy = abs(py) - self.hy + r
        return min(max(qx, qy), 0.0) + math.hypot(max(qx, 0.0), max(qy, 0.0)) - r


def _seg_dist(x, y, ax, ay, bx, by):
    ex, ey = bx - ax, by - ay
    wx, wy = x - ax, y - ay
    ee = ex * ex + ey * ey
    t = 0.0 if ee == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ee))
    return math.hypot(wx - ex * t, wy - ey * t)


class Line(Shape):
    """Polyline of the given width with round caps and joins."""

    def __init__(self, pts, w):
        self.pts, self.h = pts, w / 2
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.bb = (min(xs) - self.h, min(ys) - self.h, max(xs) + self.h, max(ys) + self.h)

    def d(self, x, y):
        pts = self.pts
        best = min(_seg_dist(x, y, *pts[i], *pts[i + 1]) for i in range(len(pts) - 1))
        return best - self.h


class Arc(Shape):
    """Circular arc stroke, angles in degrees counter-clockwise from +x, round caps."""

    def __init__(self, cx, cy, r, a0, a1, w):
        self.cx, self.cy, self.r, self.h = cx, cy, r, w / 2
        self.a0, self.sweep = a0, a1 - a0
        self.p0 = (cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0)))
        self.p1 = (cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1)))
        e = r + self.h
        self.bb = (cx - e, cy - e, cx + e, cy + e)

    def d(self, x, y):
        dx, dy = x - self.cx, self.cy - y
        ang = math.degrees(math.atan2(dy, dx))
        if (ang - self.a0) % 360.0 <= self.sweep:
            dist = abs(math.hypot(dx, dy) - self.r)
        else:
            dist = min(
                math.hypot(x - self.p0[0], y - self.p0[1]),
                math.hypot(x - self.p1[0], y - self.p1[1]),
            )
        return dist - self.h


class Poly(Shape):
    def __init__(self, pts):
        self.pts = pts
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.bb = (min(xs), min(ys), max(xs), max(ys))

    def d(self, x, y):
        v = self.pts
        n = len(v)
        best = (x - v[0][0]) ** 2 + (y - v[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            ex, ey = v[j][0] - v[i][0], v[j][1] - v[i][1]
            wx, wy = x - v[i][0], y - v[i][1]
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1, c2, c3 = y >= v[i][1], y < v[j][1], ex * wy > ey * wx
            if (c1 and c2 and c3) or not (c1 or c2 or c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best)


class Union(Shape):
    def __init__(self, *parts):
        self.parts = parts
        self.bb = (
            min(p.bb[0] for p in parts),
            min(p.bb[1] for p in parts),
            max(p.bb[2] for p in parts),
            max(p.bb[3] for p in parts),
        )

    def d(self, x, y):
        return min(p.d(x, y) for p in self.parts)


class Sub(Shape):
    def __init__(self, a, b):
        self.a, self.b, self.bb = a, b, a.bb

    def d(self, x, y):
        return max(self.a.d(x, y), -self.b.d(x, y))


class Inter(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bb = (
            max(a.bb[0], b.bb[0]),
            max(a.bb[1], b.bb[1]),
            min(a.bb[2], b.bb[2]),
            min(a.bb[3], b.bb[3]),
        )

    def d(self, x, y):
        return max(self.a.d(x, y), self.b.d(x, y))


class Stroke(Shape):
    """The outline of a shape as a band of the given width centred on its edge."""

    def __init__(self, s, w):
        self.s, self.h = s, w / 2
        self.bb = (s.bb[0] - self.h, s.bb[1] - self.h, s.bb[2] + self.h, s.bb[3] + self.h)

    def d(self, x, y):
        return abs(self.s.d(x, y)) - self.h


# --------------------------------------------------------------------------
# Canvas


def scaled(size, percent):
    """A size at a scale, rounded as the program rounds twips to pixels."""
    return (size * percent * 2 + 100) // 200


class Canvas:
    # The scale the pictures are drawn at, in per cent; the shapes keep their 100 per cent units.
    percent = 100

    def __init__(self, w, h, bg=WHITE, ss=6):
        self.w, self.h, self.ss = scaled(w, self.percent), scaled(h, self.percent), ss
        self.sx, self.sy = self.w / w, self.h / h  # picture pixels per shape unit
        self.W, self.H = self.w * ss, self.h * ss
        self.px = [self._rgba(bg)] * (self.W * self.H)

    @staticmethod
    def _rgba(c):
        return (0, 0, 0, 0) if c is None else (c[0], c[1], c[2], 255)

    def paint(self, shape, fill, line=None, lw=1.0):
        """Fill a shape; with `line`, its outermost `lw` pixels take that colour."""
        fill, ss = self._rgba(fill), self.ss
        line = self._rgba(line) if line is not None else fill
        x0, y0, x1, y1 = shape.bb
        fx, fy = ss * self.sx, ss * self.sy  # fine-grid cells per shape unit
        i0, i1 = max(0, math.floor((x0 - 1) * fx)), min(self.W, math.ceil((x1 + 1) * fx))
        j0, j1 = max(0, math.floor((y0 - 1) * fy)), min(self.H, math.ceil((y1 + 1) * fy))
        px, W, d = self.px, self.W, shape.d
        for j in range(j0, j1):
            y = (j + 0.5) / fy
            row = j * W
            for i in range(i0, i1):
                v = d((i + 0.5) / fx, y)
                if v <= 0.0:
                    px[row + i] = line if v > -lw else fill

    def pixels(self):
        """Box-filters the fine grid down to RGBA pixels of the real size."""
        ss, W, n = self.ss, self.W, self.ss * self.ss
        out = []
        for y in range(self.h):
            for x in range(self.w):
                r = g = b = a = 0
                for j in range(y * ss, y * ss + ss):
                    base = j * W + x * ss
                    for p in self.px[base : base + ss]:
                        pa = p[3]
                        r += p[0] * pa
                        g += p[1] * pa
                        b += p[2] * pa
                        a += pa
                if a == 0:
                    out.append((0, 0, 0, 0))
                else:
                    out.append(((r + a // 2) // a, (g + a // 2) // a, (b + a // 2) // a, (a + n // 2) // n))
        return out


# --------------------------------------------------------------------------
# File writers


def _rle8_row(indices):
    """One row in BI_RLE8 runs: a repeated index as (count, index), anything else in absolute
    runs (0, count, indices..., padded to a whole word) of at least three indices."""
    out = bytearray()
    i, n = 0, len(indices)
    while i < n:
        j = i
        while j < n and j - i < 255 and indices[j] == indices[i]:
            j += 1
        if j - i >= 2 or n - i < 3:
            out += bytes((j - i, indices[i]))
            i = j
            continue
        k = i  # the literal stretch ends where three equal indices begin
        while k < n and k - i < 255 and not (k + 2 < n and indices[k] == indices[k + 1] == indices[k + 2]):
            k += 1
        if k - i < 3:
            for t in range(i, k):
                out += bytes((1, indices[t]))
        else:
            out += bytes((0, k - i)) + bytes(indices[i:k])
            if (k - i) & 1:
                out += b"\0"
        i = k
    return out


def bmp8_rle(w, h, pixels):
    """Bottom-up BMP with an 8-bit palette of exactly the colours used, run-length encoded
    (BI_RLE8): the pictures are flat drawings of a few dozen colours, so this keeps every
    pixel as drawn at about a seventh of the 24-bit size. Windows decodes it in LoadImage."""
    palette, index = [], {}
    for r, g, b, _ in pixels:
        if (r, g, b) not in index:
            index[(r, g, b)] = len(palette)
            palette.append((r, g, b))
    if len(palette) > 256:
        raise SystemExit(f"a picture of {w}x{h} has {len(palette)} colours, more than a palette holds")
    body = bytearray()
    for y in range(h - 1, -1, -1):
        body += _rle8_row([index[p[:3]] for p in pixels[y * w : (y + 1) * w]]) + b"\0\0"
    body[-2:] = b"\0\1"  # the last end of line is the end of the bitmap
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(body), 3780, 3780, len(palette), 0)
    offset = 14 + len(info) + len(table)
    head = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return head + info + table + bytes(body)


def decode_bmp8_rle(data):
    """The RGB rows, top first, of a file bmp8_rle wrote (for checking the encoder)."""
    offset, = struct.unpack_from("<I", data, 10)
    w, h = struct.unpack_from("<ii", data, 18)
    colours, = struct.unpack_from("<I", data, 46)
    palette = [tuple(data[54 + 4 * i + 2 - c] for c in range(3)) for i in range(colours)]
    rows, row, at = [], [], offset
    while True:
        count, value = data[at], data[at + 1]
        at += 2
        if count > 0:
            row += [palette[value]] * count
        elif value in (0, 1):
            rows.append(row)
            row = []
            if value == 1:
                break
        else:
            row += [palette[i] for i in data[at : at + value]]
            at += value + (value & 1)
    assert len(rows) == h and all(len(r) == w for r in rows)
    return rows[::-1]


def _and_mask(size, opaque):
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(stride)
        for x in range(size):
            if not opaque[y * size + x]:
                row[x >> 3] |= 0x80 >> (x & 7)
        out += row
    return bytes(out)


def ico_dib32(size, pixels):
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixels[y * size + x]
            xor += bytes((b, g, r, a))
    mask = _and_mask(size, [p[3] > 0 for p in pixels])
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + mask


def _palette(colours):
    """Index 0 is black (under the transparent mask); then the most used colours."""
    counts = {}
    for c in colours:
        counts[c] = counts.get(c, 0) + 1
    ranked = sorted(counts, key=lambda c: (-counts[c], c))
    pal = [(0, 0, 0)] + [c for c in ranked if c != (0, 0, 0)][:255]
    return pal + [(0, 0, 0)] * (256 - len(pal))


def ico_dib8(size, pixels):
    opaque = [p[3] >= 128 for p in pixels]
    used = [p[:3] for p, o in zip(pixels, opaque) if o]
    pal = _palette(used)
    index = {}
    xor = bytearray()
    stride = (size + 3) & ~3
    for y in range(size - 1, -1, -1):
        row = bytearray(stride)
        for x in range(size):
            k = y * size + x
            if not opaque[k]:
                continue
            c = pixels[k][:3]
            if c not in index:
                index[c] = min(
                    range(1, 256),
                    key=lambda i: ((pal[i][0] - c[0]) ** 2 + (pal[i][1] - c[1]) ** 2 + (pal[i][2] - c[2]) ** 2, i),
                )
            row[x] = index[c]
        xor += row
    mask = _and_mask(size, opaque)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
    return info + table + bytes(xor) + mask


def ico(images):
    """images: list of (size, bit count, DIB bytes)."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, bits, dib in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(dib), offset + len(data))
        data += dib
    return head + entries + data


# --------------------------------------------------------------------------
# Pictures


def steam(x, y_top, y_bot, amp, w):
    pts = []
    n = 12
    for k in range(n + 1):
        t = k / n
        pts.append((x + amp * math.sin(t * 2 * math.pi), y_bot - t * (y_bot - y_top)))
    return Line(pts, w)


def cup(c, body, rb, handle, saucer, rs, wisps, reed, lw):
    """The Marrowfen cup: teal mug with a fen reed on its side, on a saucer."""
    for x, y0, y1, amp, w in wisps:
        c.paint(steam(x, y0, y1, amp, w), AMBER)
    hx, hy, hr, hw = handle
    c.paint(Arc(hx, hy, hr, -90, 90, hw), TEAL, INK, lw)
    x0, y0, x1, y1 = body
    c.paint(RRect(x0, y0, x1, y1, (lw, lw, rb, rb)), TEAL, INK, lw)
    if reed:
        # two cattails of the fen, the taller one in front
        cx, top, bot, rw = reed
        tall = bot - top
        for dx, t0, lean in ((rw * 1.0, top + tall * 0.3, 0.12), (-rw * 0.45, top, -0.08)):
            x = cx + dx

            def at(y):  # point on the stalk at height y, leaning away from the base
                return (x + lean * (bot - y), y)

            c.paint(Line([at(bot), at(t0)], rw * 0.38), TEAL_P)
            c.paint(Line([at(t0 + tall * 0.1 + rw / 2), at(t0 + tall * 0.45 - rw / 2)], rw), AMBER)
    sx0, sy0, sx1, sy1 = saucer
    c.paint(RRect(sx0, sy0, sx1, sy1, rs), TEAL_L, INK, lw)


def draw_logo():
    c = Canvas(43, 28)
    cup(
        c,
        body=(11, 8.5, 29, 24.5),
        rb=5,
        handle=(29, 15.5, 4.2, 3.4),
        saucer=(5, 23.5, 38, 27),
        rs=1.75,
        wisps=[(16.5, 0.8, 7, 1.0, 1.8), (22.5, 0.8, 7, 1.0, 1.8)],
        reed=(19, 11.5, 22, 2.6),
        lw=1.1,
    )
    return c


ICON_CUPS = {
    48: dict(
        body=(9, 14, 33, 41), rb=7, handle=(33, 25.5, 6.8, 5), saucer=(3, 39.5, 45, 45), rs=2.75,
        wisps=[(17, 2, 11, 1.8, 2.6), (25, 2, 11, 1.8, 2.6)], reed=(19.5, 18.5, 36.5, 4), lw=1.5,
    ),
    32: dict(
        body=(6, 10, 22, 28), rb=5, handle=(22, 17.5, 4.5, 3.4), saucer=(2, 26.5, 30, 30.5), rs=2,
        wisps=[(11.5, 1, 7.5, 1.1, 1.9), (16.5, 1, 7.5, 1.1, 1.9)], reed=(13.5, 13, 25, 2.8), lw=1.0,
    ),
    24: dict(
        body=(4, 7, 17, 20), rb=3.5, handle=(17, 12.5, 3.3, 2.8), saucer=(1, 19, 23, 22.5), rs=1.5,
        wisps=[(8.5, 1, 5.5, 0.8, 1.5), (12.5, 1, 5.5, 0.8, 1.5)], reed=None, lw=1.0,
    ),
    16: dict(
        body=(2, 4, 11, 14), rb=2.5, handle=(11, 8.5, 2.6, 2.4), saucer=(0, 13, 16, 16), rs=1.2,
        wisps=[(4.5, 0.5, 2.5, 0, 1), (8.5, 0.5, 2.5, 0, 1)], reed=None, lw=1.0,
    ),
}


def draw_icon(size):
    c = Canvas(size, size, bg=CLEAR, ss=8)
    cup(c, **ICON_CUPS[size])
    return c


# Glyphs of the title: a rounded geometric sans built from strokes.
def glyphs(text, x, base, xh, cap, w, gap):
    h = w / 2
    k = xh / 20  # glyph widths below are drawn for an x-height of 20
    shapes = []
    top = base - xh + h  # centre line of strokes at the x-height
    bot = base - h
    for ch in text:
        if ch == "M":
            wd = 25 * k
            l, r = x + h, x + wd - h
            shapes.append(Line([(l, bot), (l, base - cap + h), (x + wd / 2, base - cap * 0.38), (r, base - cap + h), (r, bot)], w))
        elif ch == "a":
            wd = xh
            rr = xh / 2 - h
            shapes.append(Arc(x + h + rr, base - xh / 2, rr, 0, 360, w))
            shapes.append(Line([(x + wd - h, top), (x + wd - h, bot)], w))
        elif ch == "o":
            wd = xh
            rr = xh / 2 - h
            shapes.append(Arc(x + h + rr, base - xh / 2, rr, 0, 360, w))
        elif ch == "e":
            wd = xh
            rr = xh / 2 - h
            cx, cy = x + h + rr, base - xh / 2
            shapes.append(Arc(cx, cy, rr, 0, 315, w))
            shapes.append(Line([(x + h, cy), (x + wd - h, cy)], w * 0.9))
        elif ch == "r":
            wd = 12 * k
            rr = 6.5 * k
            shapes.append(Line([(x + h, top + 2), (x + h, bot)], w))
            shapes.append(Arc(x + h + rr, top + rr, rr, 62, 180, w))
            shapes.append(Line([(x + h, top), (x + h, top + rr)], w))
        elif ch == "n":
            wd = 17 * k
            rr = (wd - w) / 2
            shapes.append(Line([(x + h, top), (x + h, bot)], w))
            shapes.append(Arc(x + h + rr, top + rr, rr, 0, 180, w))
            shapes.append(Line([(x + wd - h, top + rr), (x + wd - h, bot)], w))
        elif ch == "w":
            wd = 27 * k
            shapes.append(
                Line([(x + h, top), (x + wd * 0.27, bot), (x + wd / 2, top + 3), (x + wd * 0.73, bot), (x + wd - h, top)], w)
            )
        elif ch == "f":
            wd = 11 * k
            sx = x + h + 1.5
            rr = 5 * k
            shapes.append(Line([(sx, bot), (sx, base - cap + h + rr)], w))
            shapes.append(Arc(sx + rr, base - cap + h + rr, rr, 45, 180, w))
            shapes.append(Line([(x, top), (x + wd - 0.5, top)], w * 0.9))
        else:
            raise ValueError(ch)
        x += wd + gap
    return shapes, x - gap


def draw_banner():
    c = Canvas(233, 39)
    shapes, end = glyphs("Marrowfen", 4, 32, 21, 28, 4.4, 3.8)
    c.paint(Union(*shapes), TEAL)
    # A ripple of fen water under the word, in the warm accent.
    pts = [(4 + k * 1.0, 36.4 + 0.8 * math.sin(k * 2 * math.pi / 22)) for k in range(int(end - 4) + 1)]
    c.paint(Line(pts, 1.5), AMBER)
    return c


def draw_computer():
    c = Canvas(49, 52)
    c.paint(Poly([(20, 36), (29, 36), (31, 44), (18, 44)]), GREY, INK, 1.3)
    c.paint(RRect(12, 42.5, 37, 47.5, 2.5), TEAL_L, INK, 1.3)
    c.paint(RRect(4, 7, 45, 38, 3.5), TEAL, INK, 1.3)
    c.paint(RRect(8, 11, 41, 32, 1.5), TEAL_P)
    # a small settings window on the screen
    c.paint(RRect(12, 14, 32, 29, 1.5), WHITE, TEAL_L, 1.0)
    c.paint(RRect(12, 14, 32, 18, (1.5, 1.5, 0, 0)), TEAL_L)
    for yy, on in ((21.5, True), (25.5, False)):
        c.paint(RRect(14.5, yy - 1.3, 21.5, yy + 1.3, 1.3), AMBER if on else GREY_L)
        c.paint(Circle(20.2 if on else 15.8, yy, 1.0), WHITE)
        c.paint(Line([(24, yy), (29.5, yy)], 1.2), GREY_L)
    c.paint(Circle(24.5, 35, 1.1), AMBER)
    return c


def draw_user():
    c = Canvas(49, 52)
    c.paint(RRect(7, 30, 42, 49, (15, 15, 3, 3)), TEAL, INK, 1.3)
    c.paint(Poly([(19.5, 31.3), (29.5, 31.3), (24.5, 37.5)]), AMBER)  # collar
    c.paint(Circle(24.5, 17, 10), TEAL_L, INK, 1.3)
    return c


def draw_ie():
    c = Canvas(49, 52)
    # browser window
    c.paint(RRect(2, 5, 40, 38, 3), TEAL, INK, 1.3)
    c.paint(RRect(3.5, 12, 38.5, 36.5, (0, 0, 1.8, 1.8)), WHITE)
    for k, col in enumerate((AMBER, TEAL_P, TEAL_P)):
        c.paint(Circle(6.8 + k * 3.6, 8.5, 1.25), col)
    c.paint(RRect(17, 7, 36.5, 10, 1.5), TEAL_P)
    for yy, x1 in ((16, 30), (20, 22), (24, 18)):
        c.paint(Line([(7, yy), (x1, yy)], 1.6), (206, 216, 218))
    # globe
    gx, gy, gr = 33, 36, 12.5
    ball = Circle(gx, gy, gr)
    c.paint(Circle(gx, gy, gr + 1.5), WHITE)
    c.paint(ball, TEAL, INK, 1.3)
    inner = Circle(gx, gy, gr - 1.3)
    grid = Union(
        Stroke(Ellipse(gx, gy, gr * 0.45, gr - 1.0), 1.1),
        Line([(gx, gy - gr), (gx, gy + gr)], 1.1),
        Line([(gx - gr, gy), (gx + gr, gy)], 1.1),
        Line([(gx - gr, gy - gr * 0.52), (gx + gr, gy - gr * 0.52)], 1.0),
        Line([(gx - gr, gy + gr * 0.52), (gx + gr, gy + gr * 0.52)], 1.0),
    )
    c.paint(Inter(grid, inner), TEAL_P)
    return c


def draw_settings():
    c = Canvas(22, 22)
    cx, cy = 11, 11
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        pts = []
        for along, across in ((6.0, -2.2), (10.2, -1.7), (10.2, 1.7), (6.0, 2.2)):
            pts.append((cx + ux * along + vx * across, cy + uy * along + vy * across))
        teeth.append(Poly(pts))
    gear = Sub(Union(Circle(cx, cy, 7.6), *teeth), Circle(cx, cy, 3.0))
    c.paint(gear, TEAL, INK, 1.0)
    c.paint(Stroke(Circle(cx, cy, 4.2), 1.0), TEAL_L)
    return c


def draw_misc():
    c = Canvas(22, 22)
    c.paint(Sub(RRect(6.5, 2.5, 15.5, 9.5, 2.5), RRect(8.5, 4.5, 13.5, 9.5, 1)), GREY, INK, 1.0)
    c.paint(RRect(1.5, 7.5, 20.5, 19.5, 2), TEAL, INK, 1.0)
    c.paint(Line([(2.5, 12), (19.5, 12)], 1.0), INK)
    c.paint(RRect(9, 10, 13, 14.5, 1), AMBER, INK, 0.9)
    return c


def draw_access():
    c = Canvas(22, 22)
    c.paint(RRect(1, 11.5, 16, 21, (6.5, 6.5, 1, 1)), TEAL, INK, 1.0)
    c.paint(Circle(8.5, 6.5, 4.5), TEAL_L, INK, 1.0)
    # padlock
    c.paint(Union(Arc(16.5, 13.5, 2.6, 0, 180, 3.4), Line([(13.9, 13.5), (13.9, 15)], 3.4), Line([(19.1, 13.5), (19.1, 15)], 3.4)), INK)
    c.paint(Union(Arc(16.5, 13.5, 2.6, 0, 180, 1.4), Line([(13.9, 13.5), (13.9, 15)], 1.4), Line([(19.1, 13.5), (19.1, 15)], 1.4)), GREY)
    c.paint(RRect(11.5, 14.5, 21.5, 21.5, 1.2), AMBER, INK, 1.0)
    c.paint(Circle(16.5, 17.3, 1.1), INK)
    c.paint(Line([(16.5, 17.5), (16.5, 19.3)], 1.0), INK)
    return c


def draw_cpl():
    c = Canvas(22, 22)
    c.paint(RRect(1, 2, 21, 20, 2), TEAL, INK, 1.0)
    c.paint(RRect(2, 6, 20, 19, (0, 0, 1.2, 1.2)), WHITE)
    c.paint(Circle(4, 4, 0.9), AMBER)
    for yy, on in ((9.5, True), (15.2, False)):
        c.paint(RRect(3.5, yy - 2.3, 12, yy + 2.3, 2.3), AMBER if on else GREY)
        c.paint(Circle(9.7 if on else 5.8, yy, 1.45), WHITE)
        c.paint(Line([(14, yy), (18, yy)], 1.4), GREY)
    return c


def tangent_point(cx, cy, r, px, py, side):
    dx, dy = px - cx, py - cy
    dist = math.hypot(dx, dy)
    base = math.atan2(dy, dx)
    off = math.acos(r / dist)
    a = base + side * off
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def heart(cx, top, width):
    r = width * 0.26
    lx, rx, cy = cx - width * 0.23, cx + width * 0.23, top + r
    tip = (cx, top + width * 0.86)
    tl = min(tangent_point(lx, cy, r, *tip, s) for s in (-1, 1))
    tr = max(tangent_point(rx, cy, r, *tip, s) for s in (-1, 1))
    return Union(Circle(lx, cy, r), Circle(rx, cy, r), Poly([tip, tl, (lx, cy), (rx, cy), tr]))


def draw_donate():
    c = Canvas(48, 48)
    c.paint(Circle(24, 24, 22), TEAL, INK, 1.4)
    c.paint(Stroke(Circle(24, 24, 18.5), 1.2), TEAL_L)
    c.paint(heart(24, 13.5, 24), AMBER, INK, 1.3)
    c.paint(Line([(17.5, 20.5), (18.6, 18.4)], 1.8), AMBER_L)
    return c


# --------------------------------------------------------------------------


# Each picture, its resource id (src/ui/resource.h) and how it is drawn.
PICTURES = [
    ("logo", "IDB_LOGO", draw_logo),
    ("banner", "IDB_BANNER", draw_banner),
    ("group_computer", "IDB_COMPUTER", draw_computer),
    ("group_user", "IDB_USER", draw_user),
    ("group_ie", "IDB_IE", draw_ie),
    ("strip_settings", "IDB_SETTINGS", draw_settings),
    ("strip_misc", "IDB_MISC", draw_misc),
    ("strip_access", "IDB_ACCESS", draw_access),
    ("strip_cpl", "IDB_CPL", draw_cpl),
    ("donate", "IDB_DONATE", draw_donate),
]
# The scales, in the order of their steps (src/ui/picture_scale.h: id + 1000 * step).
SCALES = (100, 125, 150, 200)


def file_name(name, percent):
    return f"{name}.bmp" if percent == 100 else f"{name}_{percent}.bmp"


def resource_script():
    lines = ["// Written by tools/draw_pictures.py: every picture at every scale.\n"]
    for step, percent in enumerate(SCALES):
        for name, symbol, _ in PICTURES:
            ident = symbol if step == 0 else f"({symbol} + {1000 * step})"
            lines.append(f'{ident} BITMAP "res/{file_name(name, percent)}"\n')
    return "".join(lines).encode()


def build():
    files = {}
    for percent in SCALES:
        Canvas.percent = percent
        for name, _, draw in PICTURES:
            c = draw()
            pixels = c.pixels()
            data = bmp8_rle(c.w, c.h, pixels)
            assert decode_bmp8_rle(data) == [[p[:3] for p in pixels[y * c.w : (y + 1) * c.w]] for y in range(c.h)]
            files[file_name(name, percent)] = data
    Canvas.percent = 100
    files["pictures.rc"] = resource_script()
    icons = {size: draw_icon(size).pixels() for size in (48, 32, 24, 16)}
    images = [(s, 8, ico_dib8(s, icons[s])) for s in (48, 32, 24, 16)]
    images += [(s, 32, ico_dib32(s, icons[s])) for s in (48, 32, 24, 16)]
    files["marrowfen.ico"] = ico(images)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Draw Marrowfen's bitmaps and program icon.")
    ap.add_argument("--out", default=os.path.join(here, "..", "src", "ui", "res"), help="output directory")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, data in build().items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
