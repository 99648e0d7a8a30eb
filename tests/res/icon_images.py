"""Reads the program's icon files for the checks: the images of a Windows .ico file and the
pixels of PNG files, with the standard library alone, and renders the icon's SVG afresh with
librsvg's rsvg-convert, as the build does."""

import struct
import subprocess
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def render(svg, size, rsvg_convert="rsvg-convert"):
    """The PNG file's bytes of the SVG rendered at size x size pixels."""
    return subprocess.run([rsvg_convert, "--width=%d" % size, "--height=%d" % size, "--format=png", svg],
                          check=True, stdout=subprocess.PIPE).stdout


def row_bytes(bits):
    # Bitmap rows are padded to whole 32-bit words.
    return ((bits + 31) // 32) * 4


def directory(data):
    """The header fields and the entries of an .ico file."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    entries = []
    for i in range(count):
        fields = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append(dict(zip(
            ("width", "height", "colours", "reserved", "planes", "bits", "length", "offset"), fields)))
    return reserved, kind, entries


def image_bytes(data, entry):
    return data[entry["offset"]:entry["offset"] + entry["length"]]


def bitmap(data, entry):
    """Splits a DIB image into its header, palette, colour bitmap and mask, with the length
    that its header gives them."""
    blob = image_bytes(data, entry)
    header = dict(zip(
        ("size", "width", "height", "planes", "bits", "compression", "image_size",
         "xppm", "yppm", "used", "important"),
        struct.unpack_from("<IiiHHIIiiII", blob, 0)))
    bits = header["bits"]
    width = header["width"]
    rows = header["height"] // 2
    palette_length = 4 * (1 << bits) if bits <= 8 else 0
    colour_length = row_bytes(width * bits) * rows
    mask_length = row_bytes(width) * rows
    start = header["size"]
    palette = blob[start:start + palette_length]
    colour = blob[start + palette_length:start + palette_length + colour_length]
    mask = blob[start + palette_length + colour_length:]
    return header, palette, colour, mask, start + palette_length + colour_length + mask_length


def mask_bits(mask, size):
    """The AND mask as a flat list, top row first (the file stores it bottom up)."""
    stride = row_bytes(size)
    bits = []
    for y in reversed(range(size)):
        row = mask[y * stride:(y + 1) * stride]
        bits.extend((row[x >> 3] >> (7 - (x & 7))) & 1 for x in range(size))
    return bits


def dib_rgba(colour, size):
    """The (r, g, b, a) pixels, top row first, of a 32-bit bitmap stored bottom up."""
    rows = [colour[y * 4 * size:(y + 1) * 4 * size] for y in range(size)]
    return [(row[x + 2], row[x + 1], row[x], row[x + 3]) for row in reversed(rows) for x in range(0, 4 * size, 4)]


def png_chunks(blob):
    """(tag, payload, whether its checksum is right) of each chunk of a PNG file."""
    chunks = []
    pos = len(PNG_SIGNATURE)
    while pos < len(blob):
        length, tag = struct.unpack_from(">I4s", blob, pos)
        payload = blob[pos + 8:pos + 8 + length]
        crc, = struct.unpack_from(">I", blob, pos + 8 + length)
        chunks.append((tag, payload, crc == zlib.crc32(tag + payload) & 0xFFFFFFFF))
        pos += 12 + length
    return chunks


def png_rgba(blob):
    """The size and the (r, g, b, a) pixels, top row first, of an 8-bit RGBA PNG."""
    chunks = png_chunks(blob)
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise ValueError("not an 8-bit RGBA PNG without interlacing: %r" % ((depth, colour_type, interlace),))
    data = zlib.decompress(b"".join(p for tag, p, _ in chunks if tag == b"IDAT"))
    stride = 4 * width
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        kind = data[y * (stride + 1)]
        row = bytearray(data[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 0xFF
            elif kind != 0:
                raise ValueError("unknown PNG filter %d in row %d" % (kind, y))
        pixels.extend(tuple(row[x:x + 4]) for x in range(0, stride, 4))
        previous = row
    return width, height, pixels


def icon_pictures(data):
    """The (r, g, b, a) pixels of each image of an .ico file, by size: PNG images decoded,
    32-bit bitmaps read."""
    _, _, entries = directory(data)
    pictures = {}
    for entry in entries:
        size = entry["width"] or 256
        blob = image_bytes(data, entry)
        if blob[:8] == PNG_SIGNATURE:
            pictures[size] = png_rgba(blob)[2]
        else:
            pictures[size] = dib_rgba(bitmap(data, entry)[2], size)
    return pictures
