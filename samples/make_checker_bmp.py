#!/usr/bin/env python3
"""Writes textured_cube.bmp: a 16x16 uncompressed 24-bit checker bitmap."""
import struct
import sys

WIDTH = HEIGHT = 16
CELL = 4
LIGHT = (0xE8, 0xD8, 0xB0)  # red, green, blue
DARK = (0x6A, 0x4A, 0x2A)


def main(path):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(HEIGHT):  # bottom row first
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = LIGHT if (x // CELL + y // CELL) % 2 == 0 else DARK
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        pixels += row
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(file_header + info_header + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "textured_cube.bmp")
