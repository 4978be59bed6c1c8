"""Writes a media-heavy document: a few paragraphs and many pictures of
incompressible bytes, for the envelope's memory figure.

    python3 bench/envelope/make_media.py out.docx [pictures] [kib]
"""
import io
import random
import struct
import sys
import zlib

import docx
from docx.shared import Inches


def png(width, height, rng):
    raw = b"".join(b"\x00" + bytes(rng.getrandbits(8) for _ in range(width * 3))
                   for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))


def build(path, pictures=40, kib=256):
    rng = random.Random(5)
    side = int((kib * 1024 / 3) ** 0.5)
    document = docx.Document()
    for i in range(pictures):
        document.add_paragraph("Picture %d" % i)
        document.add_picture(io.BytesIO(png(side, side, rng)), width=Inches(1))
    document.save(path)


if __name__ == "__main__":
    build(sys.argv[1], *(int(a) for a in sys.argv[2:4]))
