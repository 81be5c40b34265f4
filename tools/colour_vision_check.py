#!/usr/bin/env python3
"""Checks that the four suits of a card design stay apart for players with colour blindness.

Reads a generated card atlas (the .json index and its raw .rgba pixels), simulates protanopia,
deuteranopia and tritanopia on the five of each suit with the full-severity matrices of Machado,
Oliveira and Fernandes (2009), writes one PNG per view (normal and the three simulations) beside
--out, and prints the CIE76 colour distance between every two suits' inks in each view. Exits 1 when
two suits come closer than --min-distance in any view.

    tools/colour_vision_check.py build/release/assets/atlases/cards_four_colour.json --out /tmp/cvd
"""
import argparse
import itertools
import json
import os
import struct
import sys
import zlib

MATRICES = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
SUITS = ("s", "h", "d", "c")
CARD = "5"


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


LIN = [to_linear(float(i)) for i in range(256)]


def simulate(rgb, m):
    r, g, b = (LIN[v] for v in rgb)
    return tuple(to_srgb(row[0] * r + row[1] * g + row[2] * b) for row in m)


def lab(rgb):
    r, g, b = (LIN[v] for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("atlas", help="the atlas's .json index")
    ap.add_argument("--out", required=True, help="folder for the simulated pictures")
    ap.add_argument("--min-distance", type=float, default=25.0)
    a = ap.parse_args()
    index = json.load(open(a.atlas))
    sprites = index["sprites"]
    data = open(os.path.join(os.path.dirname(a.atlas), index["pixels"]), "rb").read()
    # The raw pixels: "VPX1", the width and the height (little-endian), then RGBA rows.
    if data[:4] != b"VPX1":
        sys.exit("not a raw atlas: " + index["pixels"])
    width, height = struct.unpack("<II", data[4:12])
    pixels = data[12:]
    cards = [sprites[f"{s}_{CARD}"] for s in SUITS]
    cw, ch = cards[0]["w"], cards[0]["h"]

    def pixel(x, y):
        i = 4 * (y * width + x)
        r, g, b, al = pixels[i:i + 4]
        # over the table's green, as the player sees a card
        bg = (30, 110, 60)
        return tuple((c * al + k * (255 - al)) // 255 for c, k in zip((r, g, b), bg))

    # A suit's ink: the most saturated (or, for black, the darkest) frequent colour on its card.
    def ink(card):
        counts = {}
        for y in range(card["y"], card["y"] + card["h"], 2):
            for x in range(card["x"], card["x"] + card["w"], 2):
                i = 4 * (y * width + x)
                p = tuple(pixels[i:i + 3])
                if pixels[i + 3] == 255 and (max(p) - min(p) > 60 or max(p) < 60):
                    counts[p] = counts.get(p, 0) + 1
        return max(counts, key=counts.get)

    inks = [ink(c) for c in cards]
    os.makedirs(a.out, exist_ok=True)
    base = os.path.splitext(os.path.basename(a.atlas))[0]
    worst = float("inf")
    for view, m in MATRICES.items():
        rows = []
        for y in range(ch):
            row = []
            for c in cards:
                for x in range(cw):
                    row.extend(simulate(pixel(c["x"] + x, c["y"] + y), m))
            rows.append(row)
        path = os.path.join(a.out, f"{base}_{view}.png")
        write_png(path, cw * len(cards), ch, rows)
        seen = [lab(simulate(i, m)) for i in inks]
        pairs = []
        for (i, p), (j, q) in itertools.combinations(enumerate(seen), 2):
            d = sum((u - v) ** 2 for u, v in zip(p, q)) ** 0.5
            worst = min(worst, d)
            pairs.append(f"{SUITS[i]}-{SUITS[j]} {d:5.1f}")
        print(f"{view:13s} {path}  " + "  ".join(pairs))
    print(f"closest pair: {worst:.1f} (at least {a.min_distance} wanted)")
    return 0 if worst >= a.min_distance else 1


if __name__ == "__main__":
    sys.exit(main())
