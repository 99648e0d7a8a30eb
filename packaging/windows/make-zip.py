#!/usr/bin/env python3
"""Writes the Windows release archive, the same bytes for the same files.

Usage: make-zip.py OUTPUT.zip SOURCE_DATE_EPOCH NAME=PATH...

Each NAME=PATH puts the file PATH into the archive as NAME, in the order given, dated
SOURCE_DATE_EPOCH (UTC), with fixed permissions and no extra fields. Text files (.txt) get
Windows line ends.
"""
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    output, epoch = argv[1], int(argv[2])
    # ZIP dates start in 1980 and have two-second steps.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(output, "w") as archive:
        for item in argv[3:]:
            name, path = item.split("=", 1)
            with open(path, "rb") as f:
                data = f.read()
            if name.lower().endswith(".txt"):
                data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = (0o100755 if name.lower().endswith(".exe") else 0o100644) << 16
            archive.writestr(info, data, compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
