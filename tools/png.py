"""Writes RGBA pictures as PNG files with nothing but the standard library, for the generators in tools/."""

import struct
import zlib


def png_bytes(width, height, pixel):
    """pixel(x, y) returns (r, g, b, a), each 0-255; y counts from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def write_png(path, width, height, pixel):
    with open(path, "wb") as out:
        out.write(png_bytes(width, height, pixel))
