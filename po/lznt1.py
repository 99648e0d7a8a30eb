"""LZNT1, the compression that Windows' ntdll decompresses (RtlDecompressBuffer with
COMPRESSION_FORMAT_LZNT1): the data in chunks of 4,096 bytes, each a two-byte header and groups
of a flag byte and eight items, each a literal byte or a two-byte back reference within the
chunk, whose split between distance and length widens the distance as the chunk fills."""

CHUNK = 4096


def _length_bits(position):
    """Bits of a reference's length at this many bytes into the chunk; the rest are its distance."""
    bits = 12
    i = position - 1
    while i >= 0x10:
        i >>= 1
        bits -= 1
    return bits


def _compress_chunk(chunk):
    out = bytearray()
    heads = {}  # three bytes -> the positions where they start, latest last
    position = 0
    while position < len(chunk):
        flags_at = len(out)
        out.append(0)
        flags = 0
        for item in range(8):
            if position >= len(chunk):
                break
            bits = _length_bits(position) if position else 12
            longest = (1 << bits) + 2
            farthest = 1 << (16 - bits)
            best_length, best_distance = 0, 0
            key = bytes(chunk[position:position + 3])
            if len(key) == 3:
                for start in reversed(heads.get(key, [])):
                    distance = position - start
                    if distance > farthest:
                        break
                    length = 0
                    limit = min(longest, len(chunk) - position)
                    while length < limit and chunk[start + length] == chunk[position + length]:
                        length += 1
                    if length > best_length:
                        best_length, best_distance = length, distance
                        if length == limit:
                            break
            step = best_length if best_length >= 3 else 1
            if best_length >= 3:
                flags |= 1 << item
                token = ((best_distance - 1) << bits) | (best_length - 3)
                out += token.to_bytes(2, "little")
            else:
                out.append(chunk[position])
            for at in range(position, position + step):
                heads.setdefault(bytes(chunk[at:at + 3]), []).append(at)
            position += step
        out[flags_at] = flags
    if len(out) > CHUNK:
        raise ValueError("a chunk that does not compress")  # texts always do
    header = 0xB000 | (len(out) - 1)
    return header.to_bytes(2, "little") + bytes(out)


def compress(data):
    return b"".join(_compress_chunk(data[at:at + CHUNK]) for at in range(0, len(data), CHUNK))


def decompress(data):
    """The reader's side, to check what compress() wrote before a program carries it."""
    out = bytearray()
    at = 0
    while at + 2 <= len(data):
        header = int.from_bytes(data[at:at + 2], "little")
        size = (header & 0xFFF) + 1
        body = data[at + 2:at + 2 + size]
        at += 2 + size
        if not header & 0x8000:
            out += body
            continue
        chunk = bytearray()
        i = 0
        while i < len(body):
            flags = body[i]
            i += 1
            for item in range(8):
                if i >= len(body):
                    break
                if flags & (1 << item):
                    token = int.from_bytes(body[i:i + 2], "little")
                    i += 2
                    bits = _length_bits(len(chunk))
                    length = (token & ((1 << bits) - 1)) + 3
                    distance = (token >> bits) + 1
                    for _ in range(length):
                        chunk.append(chunk[-distance])
                else:
                    chunk.append(body[i])
                    i += 1
        out += chunk
    return bytes(out)
