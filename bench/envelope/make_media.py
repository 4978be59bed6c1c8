"""Writes a media-heavy document: a few paragraphs and many pictures of
incompressible bytes, for the envelope's memory figure. The package is the
large document of bench/common with its pictures option, so the same
arguments give the same bytes and nothing beyond the standard library is
needed.

    python3 bench/envelope/make_media.py out.docx [pictures] [kib]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document  # noqa: E402

# Enough body paragraphs for a heading, a list and a table around the pictures.
PARAGRAPHS = 40


def build(path, pictures=40, kib=256):
    large_document.build(path, PARAGRAPHS, pictures=pictures, picture_kib=kib)


if __name__ == "__main__":
    build(sys.argv[1], *(int(a) for a in sys.argv[2:4]))
