#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the onsets of the sounds in a raw recording, one a line, in ms.

Usage: sound-onsets.py FILE.raw   (16-bit little-endian mono at 22050 Hz)

A 5 ms frame louder than 3000 starts a sound; it ends after 150 ms under
300. Each line: onset and length, in milliseconds from the start.
"""
import struct
import sys

RATE, FRAME, LOUD, QUIET, GAP = 22050, 22050 // 200, 3000, 300, 30

data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
inside, start, last = False, 0, 0
for f in range(len(samples) // FRAME):
    peak = max(abs(s) for s in samples[f * FRAME:(f + 1) * FRAME])
    if not inside and peak > LOUD:
        inside, start, last = True, f * FRAME, f
        while abs(samples[start]) <= QUIET:
            start += 1
    elif inside and peak > QUIET:
        last = f
    elif inside and f - last > GAP:
        inside = False
        print("%.1f %.1f" % (start * 1000 / RATE, ((last + 1) * FRAME - start) * 1000 / RATE))
