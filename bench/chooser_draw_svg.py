#!/usr/bin/python3
"""Writes the yardstick of bench_chooser_draw_bench: an SVG that draws, COPIES times over, what
the fill chooser (960 x 460: eighteen rounded swatches, twelve of them in four shades) and the
colour palette (320 x 400: 80 cells with their captions and numbers, hue offset 0, step 45) draw.
The palette stands beside the chooser, at x = 960.

usage: chooser_draw_svg.py COPIES OUT.svg
"""
import colorsys
import sys

SWATCHES = [
    (0xC898FFFF, 0x1C0020FF, 4), (0x70CE72FF, 0x002000FF, 4), (0x43C8FFFF, 0x002020FF, 4),
    (0xFF0000FF, 0x200000FF, 4), (0xFF8000FF, 0x281400FF, 4), (0xFFFF00FF, 0x202000FF, 4),
    (0xEEE2FFFF, 0xC898FFFF, 4), (0xB7FFBFFF, 0x70CE72FF, 4), (0xADE7FFFF, 0x43C8FFFF, 4),
    (0xFFB4B4FF, 0xFF0000FF, 4), (0xFDD9A5FF, 0xFF8000FF, 4), (0xFFFFB4FF, 0xFFFF00FF, 4),
    (0xFFFFFFFF, 0xFFFFFFFF, 1), (0xC4C4C4FF, 0xC4C4C4FF, 1), (0xA0A0A0FF, 0xA0A0A0FF, 1),
    (0x808080FF, 0x808080FF, 1), (0x000000FF, 0x000000FF, 1), (0xFFFFFF00, 0xFFFFFF00, 1),
]


def blend(a, b, t):
    out = []
    for shift in (24, 16, 8, 0):
        x, y = (a >> shift) & 255, (b >> shift) & 255
        out.append(int((x + (y - x) * t)))
    return "rgb(%d,%d,%d)" % tuple(out[:3]), out[3] / 255.0


def chooser():
    parts = ['<rect width="960" height="460" fill="rgb(229,229,237)"/>']
    width, height = 97, 215
    for i, (start, end, shades) in enumerate(SWATCHES):
        page, k = divmod(i, 6)
        row, col = divmod(k, 3)
        x = page * 320 + 7 * col + 7 + col * width
        y = (height + 10) * row + 10
        if shades == 1:
            colour, alpha = blend(start, end, 0)
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="%s" fill-opacity="%.3f"/>'
                         % (x, y, width, height, colour, alpha))
            continue
        sh = (height - (3 * shades - 3)) // shades
        for s in range(shades):
            colour, _ = blend(start, end, s / (shades - 1))
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"/>'
                         % (x, y + s * (sh + 3), width, sh, 12 if s in (0, shades - 1) else 0, colour))
    parts.append('<text x="%d" y="%d" font-family="Liberation Sans" font-weight="bold" font-size="16" '
                 'fill="#555" text-anchor="middle">No Fill</text>' % (640 + 21 + 194 + 48, 235 + 107))
    return "".join(parts)


def palette():
    parts = []
    for row in range(10):
        for col in range(8):
            if row == 0:
                v = 1.0 if col == 0 else (col - 1) / 6.0
                r, g, b = v, v, v
                label = {0: "None", 1: "Black", 7: "White"}.get(col, "")
            else:
                h = ((45 * col) % 360) / 360.0
                s, v = (1.0, row / 5.0) if row <= 4 else (1.0 - (row - 5) / 5.0, 1.0)
                r, g, b = colorsys.hsv_to_rgb(h, s, v)
                label = str(col * 9 + row)
            x, y = 960 + col * 40 + 1, row * 40 + 1
            parts.append('<rect x="%d" y="%d" width="38" height="38" fill="rgb(%d,%d,%d)"/>'
                         % (x, y, r * 255, g * 255, b * 255))
            if label:
                white = (row == 0 and col == 1) or 1 <= row <= 4
                parts.append('<text x="%d" y="%d" font-family="Liberation Sans" font-size="11" fill="%s">%s</text>'
                             % (x, y + 10, "#fff" if white else "#000", label))
    parts.append('<rect x="1041" y="201" width="38" height="38" fill="none" stroke="yellow" stroke-width="3"/>')
    return "".join(parts)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    copies = int(sys.argv[1])
    one = "<g>" + chooser() + palette() + "</g>"
    with open(sys.argv[2], "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="460">')
        for _ in range(copies):
            out.write(one)
        out.write("</svg>")


if __name__ == "__main__":
    main()
