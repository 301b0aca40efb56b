#!/usr/bin/env python3
"""Writes the expected pixels of BlendEffectTest.cpp beside it (kExpected).

Each row blends the test's six backdrop pixels with its six source pixels in one mode, computed in
double precision from the W3C compositing formulas and, for the modes that text lacks, from the
definitions photo editors use (written beside the kernel), then rounded to nearest.

    blend_expected.py            prints the rows
    blend_expected.py --check    compares them with the table in the test and fails on a difference
"""
import math
import re
import sys
from pathlib import Path

# Premultiplied B, G, R, A, as in the test.
BACKDROP = [(40, 120, 200, 255), (20, 60, 100, 128), (255, 128, 0, 255),
            (0, 0, 0, 0), (10, 200, 250, 255), (60, 30, 90, 200)]
SOURCE = [(180, 60, 30, 255), (90, 30, 15, 128), (0, 0, 0, 0),
          (64, 32, 16, 64), (200, 200, 200, 200), (100, 0, 50, 100)]


def burn(b, s):
    if b >= 1:
        return 1.0
    if s <= 0:
        return 0.0
    return 1 - min(1.0, (1 - b) / s)


def dodge(b, s):
    if b <= 0:
        return 0.0
    if s >= 1:
        return 1.0
    return min(1.0, b / (1 - s))


def screen(b, s):
    return b + s - b * s


def hard_light(b, s):
    return b * 2 * s if s <= 0.5 else screen(b, 2 * s - 1)


def soft_light(b, s):
    if s <= 0.5:
        return b - (1 - 2 * s) * b * (1 - b)
    d = ((16 * b - 12) * b + 4) * b if b <= 0.25 else math.sqrt(b)
    return b + (2 * s - 1) * (d - b)


SEPARABLE = {
    "Multiply": lambda b, s: b * s,
    "Screen": screen,
    "Darken": min,
    "Lighten": max,
    "ColorBurn": burn,
    "LinearBurn": lambda b, s: max(0.0, b + s - 1),
    "ColorDodge": dodge,
    "LinearDodge": lambda b, s: min(1.0, b + s),
    "Overlay": lambda b, s: hard_light(s, b),
    "SoftLight": soft_light,
    "HardLight": hard_light,
    "VividLight": lambda b, s: burn(b, 2 * s) if s <= 0.5 else dodge(b, 2 * s - 1),
    "LinearLight": lambda b, s: min(1.0, max(0.0, b + 2 * s - 1)),
    "PinLight": lambda b, s: min(b, 2 * s) if s <= 0.5 else max(b, 2 * s - 1),
    # Exact fractions may sum to 1 with a rounding error: compare with a margin.
    "HardMix": lambda b, s: 1.0 if b + s >= 1 - 1e-12 else 0.0,
    "Difference": lambda b, s: abs(b - s),
    "Exclusion": lambda b, s: b + s - 2 * b * s,
}


def lum(c):
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]


def clip_color(c):
    l, n, x = lum(c), min(c), max(c)
    out = []
    for v in c:
        if n < 0:
            v = l + (v - l) * l / (l - n)
        if x > 1:
            v = l + (v - l) * (1 - l) / (x - l)
        out.append(v)
    return out


def set_lum(c, l):
    d = l - lum(c)
    return clip_color([v + d for v in c])


def sat(c):
    return max(c) - min(c)


def set_sat(c, s):
    n, x = min(c), max(c)
    return [(v - n) * s / (x - n) if x > n else 0.0 for v in c]


NON_SEPARABLE = {
    "Hue": lambda b, s: set_lum(set_sat(s, sat(b)), lum(b)),
    "Saturation": lambda b, s: set_lum(set_sat(b, sat(s)), lum(b)),
    "Color": lambda b, s: set_lum(s, lum(b)),
    "Luminosity": lambda b, s: set_lum(b, lum(s)),
    # The whole colour with the lower / higher luminosity; the backdrop on a tie.
    "DarkerColor": lambda b, s: s if lum(s) < lum(b) else b,
    "LighterColor": lambda b, s: s if lum(s) > lum(b) else b,
}

SEPARABLE_AFTER = {
    "Subtract": lambda b, s: max(0.0, b - s),
    "Division": lambda b, s: (1.0 if b > 0 else 0.0) if s <= 0 else min(1.0, b / s),
}

# The order of the rows in the test.
MODES = ["Multiply", "Screen", "Darken", "Lighten", "ColorBurn", "LinearBurn", "DarkerColor",
         "LighterColor", "ColorDodge", "LinearDodge", "Overlay", "SoftLight", "HardLight",
         "VividLight", "LinearLight", "PinLight", "HardMix", "Difference", "Exclusion", "Hue",
         "Saturation", "Color", "Luminosity", "Subtract", "Division"]


def round_half_away(v):
    return int(math.floor(v + 0.5)) if v >= 0 else -int(math.floor(-v + 0.5))


def straight_rgb(pixel):
    b, g, r, a = pixel
    return [min(1.0, c / a) if a else 0.0 for c in (r, g, b)]


def blend(mode, backdrop, source):
    ab, as_ = backdrop[3], source[3]
    cb, cs = straight_rgb(backdrop), straight_rgb(source)
    if mode in NON_SEPARABLE:
        mixed = NON_SEPARABLE[mode](cb, cs)
    else:
        function = SEPARABLE.get(mode) or SEPARABLE_AFTER[mode]
        mixed = [function(b, s) for b, s in zip(cb, cs)]
    alpha = round_half_away((255.0 * as_ + ab * (255.0 - as_)) / 255)
    out = []
    for channel in range(3):  # B, G, R
        v = (source[channel] * (255.0 - ab) + backdrop[channel] * (255.0 - as_)
             + as_ * ab * mixed[2 - channel]) / 255
        out.append(min(max(round_half_away(v), 0), alpha))
    return tuple(out) + (alpha,)


def row(mode):
    pixels = ", ".join("{%d, %d, %d, %d}" % blend(mode, b, s) for b, s in zip(BACKDROP, SOURCE))
    return "    {BlendMode::%s, {%s}}," % (mode, pixels)


def main():
    rows = [row(mode) for mode in MODES]
    if "--check" not in sys.argv[1:]:
        print("\n".join(rows))
        return 0
    test = Path(__file__).resolve().parent / "BlendEffectTest.cpp"
    table = re.findall(r"^    \{BlendMode::\w+, \{.*\}\},$", test.read_text(), re.M)
    if table == rows:
        return 0
    for expected, written in zip(rows, table):
        if expected != written:
            print("computed: " + expected + "\nin test:  " + written, file=sys.stderr)
    if len(rows) != len(table):
        print("%d rows computed, %d in the test" % (len(rows), len(table)), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
