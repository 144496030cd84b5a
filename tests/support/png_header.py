"""The size a PNG file's header gives, for the checks of the installed icons."""

import struct


def png_size(path):
    """(width, height) from the file's IHDR chunk, or None where it is no PNG."""
    with open(path, "rb") as file:
        head = file.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])
