#!/usr/bin/env python3
"""Writes a binary workbook (a version-4 compound file holding a Workbook stream) whose one sheet
is nothing but blank cells: every row of the grid a MULBLANK record over every column. With --formatted the
blanks carry a cell format with a fill; otherwise they carry the default cell format.

The whole old-format grid (65,536 rows by 256 columns) is about 34 MB and is what a reader must
hold without materialising a cell object per blank:

    bench/make_blank_grid_xls.py /tmp/blanks.xls
    /usr/bin/time -v ./tessary convert /tmp/blanks.xls /tmp/blanks.csv   # "Maximum resident set size"

--rows and --columns make smaller grids for tests; --bare writes the workbook stream alone.
"""
import argparse
import struct


def record(number, body):
    return struct.pack('<HH', number, len(body)) + body


def bof(kind):
    # BIFF8, build and year of a common writer, no history flags, lowest version 6.
    return record(0x0809, struct.pack('<HHHHII', 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))


def font():
    name = b'Arial'
    body = struct.pack('<HHHHHBBBBB', 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0, len(name)) + b'\x00' + name
    return record(0x0031, body)


def xf(style, fill=False):
    # Font 0, number format 0; a style XF has the style bit and parent 0xFFF, a cell XF parent 0.
    flags = 0x0001 | (0xFFF4 if style else 0x0000)
    used = 0x40 if fill else 0x00  # the "fill is set here" bit of the attribute byte
    pattern = (1 << 26) if fill else 0  # solid fill, in the top bits of the second border word
    colours = (0x0D | (0x41 << 7)) if fill else (0x40 | (0x41 << 7))
    body = struct.pack('<HHHBBBBIIH', 0, 0, flags, 0x20, 0, 0, used, 0, pattern, colours)
    return record(0x00E0, body)


def boundsheet(name):
    raw = name.encode('latin-1')
    return record(0x0085, struct.pack('<IBBB', 0, 0, 0, len(raw)) + b'\x00' + raw)


def mulblank(row, columns, xf_index):
    body = struct.pack('<HH', row, 0) + struct.pack('<H', xf_index) * columns + struct.pack('<H', columns - 1)
    return record(0x00BE, body)


SECTOR = 4096
FREE, END_OF_CHAIN, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def directory_entry(name, kind, start, size, child=0xFFFFFFFF):
    encoded = (name + '\0').encode('utf-16-le')
    body = encoded.ljust(64, b'\0') + struct.pack('<HBB', len(encoded), kind, 1)
    body += struct.pack('<III', 0xFFFFFFFF, 0xFFFFFFFF, child) + b'\0' * 16 + struct.pack('<I', 0) + b'\0' * 16
    return body + struct.pack('<IQ', start, size)


def compound(stream):
    """The stream in a version-4 compound file: 4096-byte sectors, so the allocation table of a
    34 MB stream fits the header's own list of table sectors."""
    data_sectors = (len(stream) + SECTOR - 1) // SECTOR
    per_fat = SECTOR // 4
    fat_sectors = 1
    while fat_sectors * per_fat < data_sectors + 1 + fat_sectors:
        fat_sectors += 1
    assert fat_sectors <= 109, 'stream too large for this simple writer'
    directory_sector = data_sectors
    fat_start = data_sectors + 1
    fat = list(range(1, data_sectors)) + [END_OF_CHAIN] + [END_OF_CHAIN] + [FAT_SECTOR] * fat_sectors
    fat += [FREE] * (fat_sectors * per_fat - len(fat))
    header = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16
    header += struct.pack('<HHHHH', 0x3E, 4, 0xFFFE, 12, 6) + b'\0' * 6
    header += struct.pack('<IIIIIIIII', 0, fat_sectors, directory_sector, 0, 4096, END_OF_CHAIN, 0, END_OF_CHAIN, 0)
    difat = [fat_start + i for i in range(fat_sectors)] + [FREE] * (109 - fat_sectors)
    header += struct.pack('<109I', *difat)
    out = header.ljust(SECTOR, b'\0')
    out += stream.ljust(data_sectors * SECTOR, b'\0')
    entries = directory_entry('Root Entry', 5, END_OF_CHAIN, 0, child=1)
    entries += directory_entry('Workbook', 2, 0 if data_sectors else END_OF_CHAIN, len(stream))
    out += entries.ljust(SECTOR, b'\0')
    out += struct.pack('<%dI' % len(fat), *fat)
    return out


def write(path, rows, columns, formatted, bare):
    with open(path, 'wb') as file:
        file.write(workbook_stream(rows, columns, formatted) if bare else compound(workbook_stream(rows, columns, formatted)))


def workbook_stream(rows, columns, formatted):
    import io
    with io.BytesIO() as out:
        out.write(bof(0x0005))
        for _ in range(5):  # font 4 is never written in this format; five keep the indices usual
            out.write(font())
        for _ in range(15):
            out.write(xf(style=True))
        out.write(xf(style=False))  # 15: the default cell format
        out.write(xf(style=False, fill=True))  # 16: a formatted blank
        out.write(boundsheet('Blanks'))
        out.write(record(0x000A, b''))
        out.write(bof(0x0010))
        out.write(record(0x0200, struct.pack('<IIHHH', 0, rows, 0, columns, 0)))
        xf_index = 16 if formatted else 15
        for row in range(rows):
            out.write(mulblank(row, columns, xf_index))
        out.write(record(0x000A, b''))
        return out.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('output')
    parser.add_argument('--rows', type=int, default=65536)
    parser.add_argument('--columns', type=int, default=256)
    parser.add_argument('--formatted', action='store_true')
    parser.add_argument('--bare', action='store_true')
    args = parser.parse_args()
    write(args.output, args.rows, args.columns, args.formatted, args.bare)


if __name__ == '__main__':
    main()
