#!/usr/bin/env python3
"""Writes THIRD-PARTY-NOTICES.txt: the licences of the runtime libraries that kelvane.exe links
statically, taken from the copyright files that Debian's packages of those libraries install.

Usage: third-party-notices.py LINK_MAP OUTPUT

LINK_MAP is the program's link map (bin/kelvane.map of a Release build of the 32-bit program);
it tells which of the libraries are linked at all. The packages' names and versions come from
dpkg. Run it again whenever the compilers or the program's runtime change.
"""
import os
import re
import subprocess
import sys
import textwrap

GCC_COPYRIGHT = "/usr/share/doc/gcc-mingw-w64-base/copyright"
MINGW_COPYRIGHT = "/usr/share/doc/mingw-w64-i686-dev/copyright"
GPL3 = "/usr/share/common-licenses/GPL-3"


def package_of(path):
    owner = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True, check=True).stdout
    name = owner.split(":")[0]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True,
                             check=True).stdout
    return name, version


# The runtime's own code; the other archives of the toolchain are import libraries of Windows'
# DLLs, whose code is Windows' and not in the program.
RUNTIME = re.compile(r"^(crt.*\.o|libstdc\+\+\.a|libgcc(_eh)?\.a|libmingw(32|ex)\.a|libmsvcrt\.a|libmoldname\.a|"
                     r"lib(win)?pthread\.a)$")


def linked_archives(link_map):
    """The runtime archives and objects of the toolchain that the link map says were linked."""
    with open(link_map, encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = set()
    for path in re.findall(r"(/usr/\S+?\.(?:a|o))(?:\(|\s|$)", text, re.M):
        path = os.path.normpath(path)
        if RUNTIME.match(os.path.basename(path)):
            found.add(path)
    return found


def stanzas(path):
    """The paragraphs of a machine-readable copyright file, as lists of lines."""
    with open(path, encoding="utf-8") as f:
        return [block.splitlines() for block in re.split(r"\n\s*\n(?=\S)", f.read())]


def field(stanza, name):
    value = []
    for i, line in enumerate(stanza):
        if line.startswith(name + ":"):
            value.append(line[len(name) + 1:].strip())
            for more in stanza[i + 1:]:
                if not more.startswith(" "):
                    break
                value.append(more.strip())
    return " ".join(value)


def wrap(text):
    return textwrap.fill(text, width=78, break_on_hyphens=False)


def section(title):
    return "\n" + "=" * 78 + "\n" + title + "\n" + "=" * 78 + "\n\n"


def gcc_part(archives):
    libs = sorted(a for a in archives if "/gcc/i686-w64-mingw32/" in a)
    packages = sorted({package_of(a) for a in libs})
    with open(GCC_COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    notice = text[text.index("GCC is Copyright"):text.index("The libbacktrace library")].rstrip()
    exception = text[text.index("GCC RUNTIME LIBRARY EXCEPTION"):text.index("libquadmath/*.[hc]:")].rstrip()
    out = section("GCC runtime libraries: libstdc++, libgcc")
    out += wrap("Linked into kelvane.exe: %s. From the Debian packages %s; the text is that of %s." % (
        ", ".join(os.path.basename(a) for a in libs), ", ".join("%s %s" % p for p in packages),
        GCC_COPYRIGHT)) + "\n\n"
    out += notice + "\n\n" + exception + "\n"
    return out, packages


def mingw_part(archives):
    libs = sorted(a for a in archives if a.startswith("/usr/i686-w64-mingw32/"))
    packages = sorted({package_of(a) for a in libs})
    pthreads = any("winpthread" in a or "libpthread" in a for a in libs)
    chosen, licenses = [], {}
    for stanza in stanzas(MINGW_COPYRIGHT):
        files = field(stanza, "Files")
        if stanza[0].startswith("License:"):
            licenses[stanza[0][len("License:"):].strip()] = stanza
            continue
        if not files:
            continue
        wanted = files == "*" or "mingw-w64-crt/" in files or (
            pthreads and "winpthreads/" in files and "tests_pthread" not in files)
        if wanted:
            chosen.append(stanza)
    needed = []
    for stanza in chosen:
        short = next(line for line in stanza if line.startswith("License:"))[len("License:"):]
        for name in re.split(r"\s+and\s+|\s+or\s+", short.strip()):
            name = name.strip()
            if name in licenses and name not in needed:
                needed.append(name)
    title = "MinGW-w64 runtime" + (" and winpthreads" if pthreads else "")
    out = section(title)
    out += wrap("Linked into kelvane.exe: %s. From the Debian package%s %s; the text is the part of %s "
                "on the runtime (mingw-w64-crt%s) and the licences it names." % (
                    ", ".join(os.path.basename(a) for a in libs), "s" if len(packages) > 1 else "",
                    ", ".join("%s %s" % p for p in packages), MINGW_COPYRIGHT,
                    ", mingw-w64-libraries/winpthreads" if pthreads else "")) + "\n\n"
    out += "\n\n".join("\n".join(s) for s in chosen) + "\n\n"
    out += "\n\n".join("\n".join(licenses[name]) for name in needed) + "\n"
    return out, packages, pthreads


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    archives = linked_archives(argv[1])
    gcc, gcc_packages = gcc_part(archives)
    mingw, mingw_packages, pthreads = mingw_part(archives)
    with open(GPL3, encoding="utf-8") as f:
        gpl = f.read().rstrip()
    head = wrap(
        "kelvane.exe is one file: the runtime libraries of the GCC compiler (libstdc++ and libgcc, "
        "under the GNU General Public License version 3 with the GCC Runtime Library Exception) "
        "and the MinGW-w64 runtime%s are linked into it. Their licences follow, as the Debian packages "
        "that provided them state them. Kelvane itself is under the MIT licence (LICENSE.txt)."
        % (" with winpthreads" if pthreads else ""))
    text = "Third-party notices for kelvane.exe\n\n" + head + "\n" + gcc + mingw
    text += section("GNU General Public License, version 3 (from %s)" % GPL3) + gpl + "\n"
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
