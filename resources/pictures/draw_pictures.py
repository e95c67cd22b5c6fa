#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws every picture the windows show and writes them as XPM files.

The pictures are plain shapes (capsules, ellipses, polygons, a 5x7 letter
font) on a transparent background, so they can be read here and redrawn by
running this script from any folder:

    python3 resources/pictures/draw_pictures.py

Each .xpm file is C++ text: an array of strings that resources/Pictures.cpp
includes. The program's icon (the smiling face) is also written as PNG files
in the hicolor theme's sizes, under resources/icons/, for the desktop. The reader there takes one or two characters per pixel and colours
"#RRGGBB" or "None".
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    """A picture as a grid of colours; None is transparent."""

    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, inside, colour, box=None):
        """Colours every pixel whose centre satisfies inside(x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)) + 1)):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour,
                  (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  colour, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def ring(self, cx, cy, rx, ry, thickness, colour):
        def inside(x, y):
            outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
            irx, iry = rx - thickness, ry - thickness
            inner = irx > 0 and iry > 0 and \
                ((x - cx) / irx) ** 2 + ((y - cy) / iry) ** 2 < 1.0
            return outer and not inner
        self.fill(inside, colour, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def capsule(self, ax, ay, bx, by, width, colour):
        """A thick line with round ends."""
        r = width / 2.0

        def inside(x, y):
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx, ay + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= r * r
        self.fill(inside, colour,
                  (min(ax, bx) - r - 1, min(ay, by) - r - 1, max(ax, bx) + r + 1, max(ay, by) + r + 1))

    def polyline(self, points, width, colour):
        for a, b in zip(points, points[1:]):
            self.capsule(a[0], a[1], b[0], b[1], width, colour)

    def arc(self, cx, cy, rx, ry, start_deg, end_deg, width, colour, steps=24):
        points = []
        for i in range(steps + 1):
            a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
            points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.polyline(points, width, colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            crossings = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    crossings = not crossings
                j = i
            return crossings
        self.fill(inside, colour, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def repaint(self, x0, y0, x1, y1, old, new):
        """Within the rectangle, only the pixels of colour `old` become `new`."""
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            for x in range(max(0, int(x0)), min(self.width, int(x1))):
                if self.pixels[y][x] == old:
                    self.pixels[y][x] = new

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
        self.fill(inside, colour, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def text(self, x, y, words, scale, colour):
        """Capital letters of the 5x7 font below, `scale` pixels per dot."""
        for ch in words:
            glyph = FONT[ch]
            for row, line in enumerate(glyph):
                for col, dot in enumerate(line):
                    if dot == "#":
                        self.rect(x + col * scale, y + (row - 2) * scale,
                                  x + (col + 1) * scale, y + (row - 1) * scale, colour)
            x += 6 * scale

    def mirror_x(self):
        for row in self.pixels:
            row.reverse()

    def transpose(self):
        c = Canvas(self.height, self.width)
        c.pixels = [[self.pixels[x][y] for x in range(self.width)] for y in range(self.height)]
        return c

    def write_xpm(self, name):
        colours = []
        for row in self.pixels:
            for colour in row:
                if colour not in colours:
                    colours.append(colour)
        # blank stands for transparent, so the shapes show in the text
        symbols = "".join(chr(c) for c in range(35, 127) if chr(c) not in '\\?')
        opaque = [colour for colour in colours if colour is not None]
        per_pixel = 1 if len(opaque) <= len(symbols) else 2
        if per_pixel == 1:
            codes = iter(symbols)
        else:
            codes = iter(a + b for a in symbols for b in symbols)
        keys = [" " * per_pixel if colour is None else next(codes) for colour in colours]
        key_of = dict(zip(colours, keys))
        ident = name.replace("-", "_") + "_xpm"
        lines = ["/* XPM */", f"/* Drawn by draw_pictures.py; do not edit by hand. */",
                 f"static const char* const {ident}[] = {{",
                 f'    "{self.width} {self.height} {len(colours)} {per_pixel}",']
        for colour in colours:
            lines.append(f'    "{key_of[colour]} c {colour or "None"}",')
        for row in self.pixels:
            lines.append('    "' + "".join(key_of[c] for c in row) + '",')
        lines.append("};")
        with open(os.path.join(HERE, name + ".xpm"), "w") as out:
            out.write("\n".join(lines) + "\n")


# 5x7 capitals; two rows above each letter hold its accent, if any.
_LETTERS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    " ": ["....."] * 7,
}
FONT = {ch: [".....", "....."] + rows for ch, rows in _LETTERS.items()}
FONT["\u00c9"] = ["...#.", "..#.."] + _LETTERS["E"]  # É
FONT["\u00cd"] = ["...#.", "..#.."] + _LETTERS["I"]  # Í


def text_width(words, scale):
    return 6 * scale * len(words) - scale


# --- the main window's buttons: 16 colours at most, transparent around -------

def para():
    """A red open hand raised palm forward: the "stop" gesture."""
    c = Canvas(24, 32)
    outline, red, light = "#700000", "#D81818", "#F06060"
    # Each finger is outlined on its own, so the outlines part them; the palm
    # goes over their bases.
    fingers = [(6.5, 16, 6.0), (10.5, 16, 2.5), (14.5, 16, 3.5), (18.5, 17, 7.0)]
    for x, base, tip in fingers:
        c.capsule(x, base, x, tip, 5.6, outline)
        c.capsule(x, base, x, tip, 3.6, red)
    c.capsule(7.0, 25.0, 1.5, 17.5, 5.8, outline)
    c.rounded_rect(4.5, 14, 22.5, 31.5, 4.5, outline)
    c.capsule(7.0, 25.0, 1.5, 17.5, 3.8, red)
    c.rounded_rect(5.5, 15, 21.5, 30.5, 3.5, red)
    for x, base, tip in fingers:  # the bases run on into the palm
        c.capsule(x, base, x, 13.5, 3.6, red)
    # the thumb's crease, so it reads as a palm and not a mitten
    c.arc(4.5, 21, 4.5, 6, -60, 20, 1.0, light)
    return c


def accio():
    """A blue cartoon creature with two white eyes, ringed by motion strokes."""
    c = Canvas(30, 28)
    cyan, dark, blue, white, black = "#00D8F0", "#001C78", "#2050E0", "#FFFFFF", "#000000"
    # motion strokes on both sides and above
    c.arc(15, 14, 13.5, 12.5, 150, 210, 1.6, cyan)
    c.arc(15, 14, 13.5, 12.5, -30, 30, 1.6, cyan)
    c.arc(15, 14, 13.5, 12.5, 240, 300, 1.6, cyan)
    c.arc(15, 14, 11.2, 10.2, 160, 200, 1.2, cyan)
    c.arc(15, 14, 11.2, 10.2, -20, 20, 1.2, cyan)
    # body, feet and antennae
    c.capsule(11, 20, 9, 24, 3.5, dark)
    c.capsule(19, 20, 21, 24, 3.5, dark)
    c.capsule(12, 8, 10, 4, 1.5, dark)
    c.capsule(18, 8, 20, 4, 1.5, dark)
    c.ellipse(10, 4, 1.6, 1.6, blue)
    c.ellipse(20, 4, 1.6, 1.6, blue)
    c.ellipse(15, 15, 8.2, 7.7, dark)
    c.ellipse(15, 15, 7.0, 6.5, blue)
    # eyes
    for x in (12, 18):
        c.ellipse(x, 13, 2.6, 3.0, white)
        c.ellipse(x + 0.6, 13.6, 1.1, 1.4, black)
    c.arc(15, 17, 3, 1.6, 20, 160, 1.0, dark)
    return c


def arrow_right():
    """A solid black arrow pointing right, 32x32."""
    c = Canvas(32, 32)
    c.polygon([(3, 12), (17, 12), (17, 4), (29, 16), (17, 28), (17, 20), (3, 20)], "#000000")
    return c


def arrow(direction):
    c = arrow_right()
    if direction == "esquerra":
        c.mirror_x()
    elif direction in ("puja", "baixa"):
        c = c.transpose()  # points down
        if direction == "puja":
            c.pixels.reverse()
    return c


# --- the level dialog's buttons and the OK button ---------------------------

def tancar():
    """Close: a red cross."""
    c = Canvas(16, 16)
    for colour, width in (("#700000", 4.2), ("#E02020", 2.4)):
        c.capsule(3.5, 3.5, 12.5, 12.5, width, colour)
        c.capsule(12.5, 3.5, 3.5, 12.5, width, colour)
    return c


def microfon():
    """A microphone on its stand."""
    c = Canvas(16, 16)
    dark, grey, light = "#303030", "#808080", "#D0D0D0"
    c.arc(8, 6.5, 4.5, 4.5, 0, 180, 1.2, dark)
    c.capsule(8, 11, 8, 13.5, 1.2, dark)
    c.capsule(4.5, 14, 11.5, 14, 1.4, dark)
    c.capsule(8, 3, 8, 7, 5.4, dark)
    c.capsule(8, 3, 8, 7, 3.4, grey)
    c.capsule(7.5, 3, 7.5, 5, 1.0, light)
    return c


def ok():
    """A green tick."""
    c = Canvas(16, 16)
    c.polyline([(2.5, 8.5), (6.5, 12.5), (13.5, 3.5)], 3.2, "#006000")
    c.polyline([(2.5, 8.5), (6.5, 12.5), (13.5, 3.5)], 1.6, "#20B020")
    return c


# --- the credits box's icons, logos and photograph ----------------------------

def icona_ratoli():
    """A computer mouse with its cable."""
    c = Canvas(32, 32)
    dark, body, shade, button = "#202020", "#F4F4F4", "#B8B8C8", "#D8D8E8"
    c.polyline([(16, 9), (16, 5), (20, 2), (26, 3), (29, 1)], 1.5, dark)
    c.rounded_rect(7, 8, 25, 31, 8.5, dark)
    c.rounded_rect(8.2, 9.2, 23.8, 29.8, 7.5, body)
    c.repaint(8, 9, 24, 18, body, button)
    c.capsule(16, 9, 16, 18, 1.0, dark)
    c.capsule(8.5, 18.5, 23.5, 18.5, 1.0, dark)
    c.capsule(16, 11, 16, 15, 2.2, shade)
    c.arc(16, 22, 6, 6, 30, 150, 1.2, shade)
    return c


def icona_cara(scale=1):
    """A smiling face; also the program's icon, drawn at any size."""
    s = scale
    c = Canvas(round(32 * s), round(32 * s))
    dark, yellow, cheek = "#604000", "#FFD820", "#FF9060"
    c.ellipse(16 * s, 16 * s, 15 * s, 15 * s, dark)
    c.ellipse(16 * s, 16 * s, 13.6 * s, 13.6 * s, yellow)
    c.ellipse(11.5 * s, 12.5 * s, 1.8 * s, 2.8 * s, dark)
    c.ellipse(20.5 * s, 12.5 * s, 1.8 * s, 2.8 * s, dark)
    c.ellipse(8 * s, 19 * s, 2.2 * s, 1.5 * s, cheek)
    c.ellipse(24 * s, 19 * s, 2.2 * s, 1.5 * s, cheek)
    c.arc(16 * s, 17 * s, 8 * s, 6.5 * s, 20, 160, 2.0 * s, dark, steps=round(24 * s))
    return c


def logo_projecte():
    """The wider project's logo: a big switch and the project's name."""
    c = Canvas(226, 131)
    c.rounded_rect(1, 1, 224, 129, 16, "#1E3C8C")
    c.rounded_rect(4, 4, 221, 126, 13, "#FFF6D0")
    # the single switch that plays the games
    c.ellipse(46, 72, 34, 12, "#404040")
    c.ellipse(46, 62, 33, 28, "#900000")
    c.ellipse(46, 58, 30, 25, "#E02828")
    c.ellipse(37, 48, 10, 6, "#F49090")
    # rays: the switch reaches everything
    for angle in (200, 235, 270, 305, 340):
        a = math.radians(angle)
        c.capsule(46 + 38 * math.cos(a), 58 + 34 * math.sin(a),
                  46 + 44 * math.cos(a), 58 + 40 * math.sin(a), 3, "#F0A000")
    c.text(96, 24, "JOCS", 5, "#1E3C8C")
    c.text(98, 68, "PER A", 3, "#E02828")
    c.text(96, 96, "TOTHOM", 3, "#1E3C8C")
    return c


def logo_autor():
    """The maker's logo: a monogram in a circle and the maker's name."""
    c = Canvas(226, 131)
    green, dark, white, grey = "#1E8C3C", "#0A3C18", "#FFFFFF", "#505050"
    c.rounded_rect(1, 1, 224, 129, 16, dark)
    c.rounded_rect(4, 4, 221, 126, 13, "#E8F6E8")
    c.ellipse(56, 65, 48, 48, dark)
    c.ellipse(56, 65, 44, 44, green)
    c.ring(56, 65, 38, 38, 2, white)
    c.text(56 - text_width("MV", 5) // 2, 48, "MV", 5, white)
    c.text(112, 18, "MART\u00cd", 3, dark)
    c.text(112, 50, "VENC\u00c9", 3, dark)
    c.capsule(112, 80, 212, 80, 2, green)
    c.text(112, 92, "PROGRAMES", 2, grey)
    c.text(112, 110, "LLIURES", 2, grey)
    return c


def fotografia():
    """A stylised portrait, head and shoulders, in front of a window."""
    w, h = 172, 338
    c = Canvas(w, h)
    # background: a wall in bands of light, and a window behind
    bands = ["#C8D8E8", "#BCCEE0", "#B0C4D8", "#A4BAD0", "#98B0C8", "#8CA6C0"]
    for i, colour in enumerate(bands):
        c.rect(0, i * h / len(bands), w, (i + 1) * h / len(bands), colour)
    c.rect(96, 24, 160, 118, "#6A5030")
    c.rect(100, 28, 156, 114, "#E8F4FF")
    c.rect(126, 28, 130, 114, "#6A5030")
    c.rect(100, 69, 156, 73, "#6A5030")
    skin, shadow, hair, shirt, shirt_dark = "#F0C8A0", "#D8A880", "#4A2E1A", "#2E6E4E", "#1E4E36"
    # body and arms
    c.polygon([(10, h), (18, 232), (44, 204), (128, 204), (154, 232), (162, h)], shirt_dark)
    c.polygon([(20, h), (26, 236), (48, 210), (124, 210), (146, 236), (152, h)], shirt)
    c.polygon([(70, 204), (86, 234), (102, 204)], "#F4F4F4")  # collar
    c.capsule(52, 250, 58, h, 3, shirt_dark)
    c.capsule(120, 250, 114, h, 3, shirt_dark)
    # neck
    c.rect(72, 168, 100, 210, shadow)
    c.polygon([(72, 196), (86, 216), (100, 196)], skin)
    # head, ears and hair
    c.ellipse(48, 130, 7, 12, shadow)
    c.ellipse(124, 130, 7, 12, shadow)
    c.ellipse(86, 124, 38, 52, skin)
    c.polygon([(46, 128), (48, 88), (64, 70), (86, 64), (110, 70), (124, 88), (126, 128),
               (118, 104), (104, 92), (80, 96), (58, 104)], hair)
    c.ellipse(86, 80, 38, 20, hair)
    # face
    for x in (72, 100):
        c.capsule(x - 8, 112, x + 8, 110, 3, hair)  # eyebrows
        c.ellipse(x, 122, 7, 4.5, "#FFFFFF")
        c.ellipse(x, 122, 3.5, 3.8, "#3A6AA0")
        c.ellipse(x, 122, 1.6, 1.8, "#101010")
    c.polyline([(86, 124), (82, 144), (88, 146)], 2, shadow)  # nose
    c.arc(86, 150, 14, 9, 15, 165, 3, "#A03838")  # smile
    c.ellipse(66, 146, 6, 3.5, "#F4B098")
    c.ellipse(106, 146, 6, 3.5, "#F4B098")
    # a plain frame, as printed photographs have
    for x0, y0, x1, y1 in ((0, 0, w, 3), (0, h - 4, w, h), (0, 0, 3, h), (w - 4, 0, w, h)):
        c.rect(x0, y0, x1, y1, "#FFFFFF")
    return c


PICTURES = {
    "para": para,
    "accio": accio,
    "esquerra": lambda: arrow("esquerra"),
    "dreta": lambda: arrow("dreta"),
    "puja": lambda: arrow("puja"),
    "baixa": lambda: arrow("baixa"),
    "tancar": tancar,
    "microfon": microfon,
    "ok": ok,
    "icona-ratoli": icona_ratoli,
    "icona-cara": icona_cara,
    "logo-projecte": logo_projecte,
    "logo-autor": logo_autor,
    "fotografia": fotografia,
}

# --- the program's icon for the desktop: PNGs in the hicolor theme's sizes ----

ICON_NAME = "cat.quirvenc.Quirvenc"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SUPERSAMPLING = 4  # drawn this many times larger, then averaged: smooth edges


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_icon_png(size, path):
    big = icona_cara(size * SUPERSAMPLING / 32)
    n = SUPERSAMPLING
    rows = []
    for y in range(size):
        row = bytearray(b"\0")  # filter type: none
        for x in range(size):
            r = g = b = a = 0
            for dy in range(n):
                for dx in range(n):
                    colour = big.pixels[y * n + dy][x * n + dx]
                    if colour is not None:
                        r += int(colour[1:3], 16)
                        g += int(colour[3:5], 16)
                        b += int(colour[5:7], 16)
                        a += 1
            if a:  # colour averaged over the covered samples, alpha by coverage
                row += bytes((round(r / a), round(g / a), round(b / a),
                              round(255 * a / (n * n))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
           png_chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + png_chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def write_icons():
    theme = os.path.join(HERE, "..", "icons", "hicolor")
    for size in ICON_SIZES:
        write_icon_png(size, os.path.join(theme, f"{size}x{size}", "apps", ICON_NAME + ".png"))


if __name__ == "__main__":
    for name, draw in PICTURES.items():
        draw().write_xpm(name)
    write_icons()
