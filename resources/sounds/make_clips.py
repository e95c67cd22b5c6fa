#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the sounds of auditory scanning as a C++ source of WAV images.

The scan buttons' names are spoken by espeak-ng from the captions of the
program's own language table (app/Language.cpp), so a caption changed there
is spoken as changed; the step's tick and the acceptance chime are
synthesised here. Every clip is 16-bit mono PCM at espeak-ng's 22050 Hz, so
the same bytes serve PlaySound on Windows and ALSA on Linux. The output
depends only on the inputs and espeak-ng's version.

Usage: make_clips.py ESPEAK_NG LANGUAGE_CPP OUTPUT_CPP
"""
import io
import math
import re
import struct
import subprocess
import sys
import wave

RATE = 22050
# The items' buttons in item order: Para 0, Acció 1 ... Baixa 5.
BUTTONS = ["SpeedButtonPara", "SpeedButtonDispara", "SpeedButtonEsquerra",
           "SpeedButtonDreta", "SpeedButtonPuja", "SpeedButtonBaixa"]
VOICES = ["ca", "es"]  # the columns of the language table, in this order
WORDS_PER_MINUTE = "190"  # a little brisker than espeak-ng's 175: steps are short
SILENCE = 400  # below this (of 32767) a sample is silence when trimming


def captions(language_cpp):
    """{button: (catalan, spanish)} from the language table's rows."""
    text = open(language_cpp, encoding="utf-8").read()
    found = {}
    row = re.compile(r'Target::ComponentCaption,\s*"(SpeedButton\w+)",\s*'
                     r'"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"')
    for match in row.finditer(text):
        def plain(literal):
            decoded = re.sub(r"\\u([0-9a-fA-F]{4})",
                             lambda m: chr(int(m.group(1), 16)), literal)
            return decoded.replace("&", "")
        found[match.group(1)] = (plain(match.group(2)), plain(match.group(3)))
    missing = [b for b in BUTTONS if b not in found]
    if missing:
        sys.exit("make_clips.py: no caption rows for " + ", ".join(missing) +
                 " in " + language_cpp)
    return found


def spoken(espeak, voice, words):
    """espeak-ng's samples for `words`, silence trimmed at both ends."""
    out = subprocess.run([espeak, "-v", voice, "-s", WORDS_PER_MINUTE, "--stdout", words],
                         check=True, capture_output=True).stdout
    with wave.open(io.BytesIO(out)) as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            sys.exit("make_clips.py: espeak-ng did not give 16-bit mono at %d Hz" % RATE)
        frames = w.readframes(w.getnframes())
    samples = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    loud = [i for i, s in enumerate(samples) if abs(s) > SILENCE]
    if not loud:
        sys.exit("make_clips.py: espeak-ng said nothing for " + words)
    return samples[loud[0]:loud[-1] + 1]


def tone(parts):
    """Sine pieces (Hz, ms, peak 0..1), each with a 3 ms rise and a decay."""
    samples = []
    for hz, ms, peak in parts:
        n = RATE * ms // 1000
        rise = RATE * 3 // 1000
        for i in range(n):
            envelope = min(1.0, i / rise) * math.exp(-3.0 * i / n)
            samples.append(round(32767 * peak * envelope * math.sin(2 * math.pi * hz * i / RATE)))
    return samples


def silence(ms):
    return [0] * (RATE * ms // 1000)


def wav_image(samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<I", len(fmt)) + fmt +
            b"data" + struct.pack("<I", len(data)) + data)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    espeak, language_cpp, output = sys.argv[1:]
    names = captions(language_cpp)

    # A short, bright click for a step; a rising two-note chime for a
    # selection, unlike any step's sound.
    tick = tone([(2000, 25, 0.6)])
    clips = [("pas", "", tick), ("accepta", "", tone([(660, 70, 0.5), (990, 110, 0.5)]))]
    for column, voice in enumerate(VOICES):
        for item, button in enumerate(BUTTONS):
            words = names[button][column]
            said = spoken(espeak, voice, words)
            clips.append(("veu-%s-%d" % (voice, item), words, said))
            # Both options on: the tick, then the name, as one clip.
            clips.append(("pas-veu-%s-%d" % (voice, item), words,
                          tick + silence(15) + said))

    out = ["// Made by resources/sounds/make_clips.py: do not edit.",
           '#include "resources/Sounds.h"', "", "namespace sounds {", "namespace {"]
    for index, (name, words, samples) in enumerate(clips):
        image = wav_image(samples)
        out.append("// %s" % name)
        out.append("alignas(4) const unsigned char kClip%d[] = {" % index)
        for start in range(0, len(image), 24):
            out.append("  " + ",".join(str(b) for b in image[start:start + 24]) + ",")
        out.append("};")
    out.append("}  // namespace")
    out.append("const Clip kClips[] = {")
    for index, (name, words, samples) in enumerate(clips):
        ms = (len(samples) * 1000 + RATE - 1) // RATE
        literal = "".join(c if ord(c) < 128 else "\\u%04x" % ord(c) for c in words)
        out.append('  {"%s", "%s", kClip%d, sizeof kClip%d, %d},' %
                   (name, literal, index, index, ms))
    out.append("};")
    out.append("const std::size_t kClipCount = sizeof kClips / sizeof kClips[0];")
    out.append("}  // namespace sounds")
    with open(output, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
