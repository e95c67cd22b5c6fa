#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes quirvenc.ico, the Windows program's icon, from the smiling face
that draw_pictures.py draws for the credits box (and the splash).

The face is made of shapes, so each size is drawn afresh from them rather
than stretched from the 32x32 picture: four samples a pixel each way, averaged
into smooth edges with alpha. Sizes 16 to 64 are 32-bit DIB images (what
every Windows reads), 256 a PNG image (Vista and later).

    python3 resources/windows/make_icon.py
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
import draw_pictures  # noqa: E402

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SAMPLES = 4


class ScaledCanvas(draw_pictures.Canvas):
    """A canvas that takes the 32x32 picture's coordinates and draws them
    `scale` times larger: every shape goes through fill()."""

    scale = 1.0

    def __init__(self, width, height, background=None):
        super().__init__(round(width * self.scale), round(height * self.scale), background)

    def fill(self, inside, colour, box=None):
        s = self.scale
        x0, y0, x1, y1 = box or (0, 0, self.width / s, self.height / s)
        super().fill(lambda x, y: inside(x / s, y / s), colour,
                     (x0 * s - 1, y0 * s - 1, x1 * s + 1, y1 * s + 1))


def face_rgba(size):
    """The face at size x size as rows of (r, g, b, a)."""
    ScaledCanvas.scale = size * SAMPLES / 32.0
    original = draw_pictures.Canvas
    draw_pictures.Canvas = ScaledCanvas
    try:
        big = draw_pictures.icona_cara()
    finally:
        draw_pictures.Canvas = original
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = big.pixels[y * SAMPLES + sy][x * SAMPLES + sx]
                    if colour is None:
                        continue
                    r += int(colour[1:3], 16)
                    g += int(colour[3:5], 16)
                    b += int(colour[5:7], 16)
                    a += 1
            row.append((r // a, g // a, b // a, a * 255 // SAMPLES ** 2) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(rows):
    """A 32-bit icon image: header, BGRA pixels bottom-up, AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_ico(path):
    images = [(size, png(face_rgba(size)) if size >= 256 else dib(face_rgba(size)))
              for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_ico(os.path.join(HERE, "quirvenc.ico"))
