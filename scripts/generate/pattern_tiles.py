#!/usr/bin/python3
"""Writes the preset pattern tiles resources/patterns/1.png ... 48.png (no 23): each an 8 x 8
grey PNG, white where the pattern paints its foreground, black elsewhere, one cell of the
DrawingML preset pattern that the tile stands for (the shape views use it as the foreground's
mask). Several presets share a tile; the table TILES names one preset per tile.

    python3 scripts/generate/pattern_tiles.py          # write the tiles
    python3 scripts/generate/pattern_tiles.py --check  # write nothing; exit 1 when a tile differs
"""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources", "patterns")

# The ordered-dither thresholds of an 8 x 8 cell: the percentage patterns take the cells whose
# threshold is below their share of the 64, so each is as dense as its name says.
BAYER = [
    [0, 32, 8, 40, 2, 34, 10, 42],
    [48, 16, 56, 24, 50, 18, 58, 26],
    [12, 44, 4, 36, 14, 46, 6, 38],
    [60, 28, 52, 20, 62, 30, 54, 22],
    [3, 35, 11, 43, 1, 33, 9, 41],
    [51, 19, 59, 27, 49, 17, 57, 25],
    [15, 47, 7, 39, 13, 45, 5, 37],
    [63, 31, 55, 23, 61, 29, 53, 21],
]


def percent(n):
    return lambda x, y: BAYER[y][x] < round(n * 64 / 100)


def rows(*bits):
    """A cell from eight row bytes, the leftmost pixel in the top bit."""
    return lambda x, y: bool(bits[y] >> (7 - x) & 1)


TILES = {
    1: ("pct5", percent(5)),
    2: ("pct10", percent(10)),
    3: ("pct20", percent(20)),
    4: ("pct25", percent(25)),
    5: ("pct30", percent(30)),
    6: ("pct40", percent(40)),
    7: ("pct50", percent(50)),
    8: ("pct60", percent(60)),
    9: ("pct70", percent(70)),
    10: ("pct75", percent(75)),
    11: ("pct80", percent(80)),
    12: ("pct90", percent(90)),
    13: ("ltDnDiag", lambda x, y: (x - y) % 4 == 0),
    14: ("ltUpDiag", lambda x, y: (x + y) % 4 == 3),
    15: ("dnDiag", lambda x, y: (x - y) % 4 in (0, 1)),
    16: ("upDiag", lambda x, y: (x + y) % 4 in (2, 3)),
    17: ("wdDnDiag", lambda x, y: (x - y) % 8 in (0, 1, 2)),
    18: ("wdUpDiag", lambda x, y: (x + y) % 8 in (5, 6, 7)),
    19: ("vert", lambda x, y: x % 4 == 0),
    20: ("horz", lambda x, y: y % 4 == 0),
    21: ("narVert", lambda x, y: x % 2 == 0),
    22: ("dkHorz", lambda x, y: y % 4 in (0, 1)),
    24: ("narHorz", lambda x, y: y % 2 == 0),
    25: ("dashDnDiag", lambda x, y: (x - y) % 4 == 0 and y % 4 < 2),
    26: ("dashUpDiag", lambda x, y: (x + y) % 4 == 3 and y % 4 < 2),
    27: ("dashHorz", lambda x, y: (y == 0 and x < 4) or (y == 4 and x >= 4)),
    28: ("dashVert", lambda x, y: (x == 0 and y < 4) or (x == 4 and y >= 4)),
    29: ("smConfetti", rows(0x80, 0x04, 0x40, 0x02, 0x08, 0x01, 0x20, 0x10)),
    30: ("lgConfetti", rows(0xC0, 0xCC, 0x0C, 0x60, 0x63, 0x03, 0x30, 0x36)),
    31: ("zigZag", rows(0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18)),
    32: ("wave", rows(0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03)),
    33: ("diagBrick", rows(0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81)),
    34: ("horzBrick", rows(0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08)),
    35: ("weave", rows(0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51)),
    36: ("plaid", rows(0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0)),
    37: ("divot", rows(0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01)),
    38: ("dotGrid", lambda x, y: (y == 0 and x % 2 == 0) or (x == 0 and y % 2 == 0)),
    39: ("dotDmnd", rows(0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00)),
    40: ("shingle", rows(0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01)),
    41: ("trellis", rows(0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99)),
    42: ("sphere", rows(0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8)),
    43: ("smGrid", lambda x, y: x % 4 == 0 or y % 4 == 0),
    44: ("lgGrid", lambda x, y: x == 0 or y == 0),
    45: ("smCheck", lambda x, y: (x // 2 + y // 2) % 2 == 0),
    46: ("lgCheck", lambda x, y: (x // 4 + y // 4) % 2 == 0),
    47: ("openDmnd", lambda x, y: abs(x - 3.5) + abs(y - 3.5) in (3.0, 4.0) and not (x in (0, 7) and y in (0, 7))),
    48: ("solidDmnd", lambda x, y: abs(x - 3.5) + abs(y - 3.5) <= 3.0),
}


def png(cell):
    """An 8 x 8 8-bit grey PNG of the cell."""
    raw = b"".join(b"\x00" + bytes(255 if cell(x, y) else 0 for x in range(8)) for y in range(8))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 8, 8, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    check = "--check" in sys.argv[1:]
    differing = []
    if not check:
        os.makedirs(OUT, exist_ok=True)
    for number, (_, cell) in sorted(TILES.items()):
        path = os.path.join(OUT, "%d.png" % number)
        data = png(cell)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        differing.append(path)
            except OSError:
                differing.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if differing:
        print("out of date: " + " ".join(differing))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
