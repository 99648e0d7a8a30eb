#!/usr/bin/env python3
"""Checks that every place which shows Kelvane's version shows the CMake project version.

Usage: check_versions.py SOURCE_DIR BUILD_DIR

BUILD_DIR is what packaging/build.sh built from SOURCE_DIR: win32/bin/kelvane.exe, the .deb in
deb/, and each build's generated version header.

Reads the project version and release date from CMakeLists.txt, then compares with them: the
version resource and manifest of kelvane.exe (which its About box shows), the generated headers
from which both About boxes take the version (and that the sources take it from there and spell
it nowhere themselves), the About texts the end-to-end suites expect of the running programs,
`kelvane --version` of the program inside the .deb, the .deb's Version field and file
name, its metainfo's newest release and date, its changelog and manual page, the names of the
release files, and the newest entry of NEWS; and that the package's committed files follow their
upstream texts: debian/changelog's releases and dates NEWS's, debian/copyright LICENSE. Prints one
line per place and ends with "N passed, M failed".
"""
import datetime
import email.utils
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "resources"))
import check_resources as cr  # noqa: E402


def project(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    version = re.search(r"^project\(Kelvane VERSION ([0-9.]+)", text, re.M).group(1)
    date = re.search(r"^set\(KELVANE_RELEASE_DATE ([0-9-]+)\)", text, re.M).group(1)
    return version, date


class Results:
    def __init__(self):
        self.passed = self.failed = 0

    def equal(self, what, actual, expected):
        if actual == expected:
            print("PASS  %s: %s" % (what, actual))
            self.passed += 1
        else:
            print("FAIL  %s: %r, expected %r" % (what, actual, expected))
            self.failed += 1


def exe_versions(path, version, results):
    """The version resource and manifest, through the resource check with the project's version."""
    with open(path, "rb") as f:
        data = f.read()
    cr.VERSION = tuple(int(part) for part in version.split("."))
    cr.VERSION_TEXT = version
    check = cr.check_image(data, "kelvane.exe")
    wrong = [failure for failure in check.failures if "version" in failure]
    results.equal("kelvane.exe version resource and manifest", wrong or version, version)


def generated_header(path):
    """The version parts and text that a generated KelvaneVersion.h defines."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    parts = [re.search(r"#define KELVANE_VERSION_%s (\d+)" % part, text).group(1)
             for part in ("MAJOR", "MINOR", "PATCH", "TWEAK")]
    return ".".join(parts), re.search(r'#define KELVANE_VERSION_TEXT "(.*)"', text).group(1)


def sources(source):
    """(path relative to the source folder, text) of each file under src."""
    for folder, _, files in os.walk(os.path.join(source, "src")):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                yield os.path.relpath(path, source), f.read().decode("utf-8", "replace")


def source_versions(source, build, version, results):
    # Both programs take the version from the header generated from the project version: the
    # Windows About box reads the version resource, which the resource script fills from it, and
    # the Linux About box and --version read it directly.
    # The package is built by dh in a copy of the source, deb/kelvane-<version>/obj-<triplet>.
    for program, pattern in (("win32", "win32"), ("deb", os.path.join("deb", "kelvane-*", "obj-*"))):
        headers = glob.glob(os.path.join(build, pattern, "generated", "KelvaneVersion.h"))
        results.equal("generated header of the %s build (parts, text)" % program,
                      [generated_header(path) for path in headers], [(version, version)])
    texts = dict(sources(source))
    script = [path for path, text in texts.items() if path.endswith(".rc") and "VERSIONINFO" in text]
    from_header = [path for path in script
                   if '#include "KelvaneVersion.h"' in texts[path]
                   and re.search(r"FILEVERSION KELVANE_VERSION_MAJOR, KELVANE_VERSION_MINOR", texts[path])
                   and 'VALUE "ProductVersion", KELVANE_VERSION_TEXT' in texts[path]]
    results.equal("resource scripts with a version resource, filled from the header",
                  (len(script), from_header == script), (1, True))
    linux = [path for path, text in texts.items()
             if "kProgramVersion{KELVANE_VERSION_MAJOR" in text and '#include "KelvaneVersion.h"' in text]
    results.equal("Linux program's version parts from the header", len(linux), 1)
    # An example in a comment is no version that could go stale.
    spelled = [path for path, text in texts.items()
               if any(form in line for line in text.splitlines() if not line.strip().startswith("//")
                      for form in (version, version.replace(".", ",")))]
    results.equal("source files that spell the version themselves", spelled, [])


def about_expectations(source, version, results):
    """The About texts that the end-to-end suites read from the running programs' windows."""
    for suite, path in (("both end-to-end suites expect", "tests/harness/harness.py"),
                        ("the Linux end-to-end suite expects", "tests/linux-e2e/expect.py"),
                        ("the Windows language lane expects", "tests/e2e/languages.py")):
        with open(os.path.join(source, path), encoding="utf-8") as f:
            text = f.read()
        found = re.search(r'^VERSION = "(.*)"', text, re.M) or re.search(r'^ABOUT_NAME_LINE = "Kelvane, Version: (.*)"',
                                                                          text, re.M)
        results.equal("About box " + suite, found and found.group(1), version)


def deb_versions(path, version, date, results):
    fields = subprocess.run(["dpkg-deb", "-f", path, "Version", "Architecture"], check=True,
                            capture_output=True, text=True).stdout
    field = dict(line.split(": ", 1) for line in fields.splitlines())
    results.equal(".deb Version field", field["Version"], version)
    results.equal(".deb file name", os.path.basename(path), "kelvane_%s_%s.deb" % (version, field["Architecture"]))
    with tempfile.TemporaryDirectory() as tree:
        subprocess.run(["dpkg-deb", "-x", path, tree], check=True)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        run = subprocess.run([os.path.join(tree, "usr/bin/kelvane"), "--version"], capture_output=True,
                             text=True, env=env, timeout=60)
        results.equal("kelvane --version", run.stdout.strip(), "kelvane " + version)
        metainfo = ET.parse(os.path.join(tree, "usr/share/metainfo/org.kelvane.Kelvane.metainfo.xml"))
        release = metainfo.getroot().find("releases/release")
        results.equal("metainfo newest release", (release.get("version"), release.get("date")), (version, date))
        with gzip.open(os.path.join(tree, "usr/share/doc/kelvane/changelog.gz"), "rt", encoding="utf-8") as f:
            results.equal("changelog newest entry", re.match(r"kelvane \((.*?)\)", f.readline()).group(1), version)
        with gzip.open(os.path.join(tree, "usr/share/man/man1/kelvane.1.gz"), "rt", encoding="utf-8") as f:
            results.equal("manual page", re.search(r'"Kelvane ([^"]*)"', f.readline()).group(1), version)


def release_names(source, version, results):
    names = subprocess.run(["bash", os.path.join(source, "scripts", "release.sh"), "--names"], check=True,
                           capture_output=True, text=True).stdout.split()
    results.equal("release file names",
                  names, ["kelvane-%s-windows-x86.zip" % version, "kelvane_%s_amd64.deb" % version,
                          "kelvane-%s.tar.gz" % version, "SHA256SUMS"])


def news_version(source, version, date, results):
    with open(os.path.join(source, "NEWS"), encoding="utf-8") as f:
        match = re.search(r"^Kelvane (\S+) \((\S+)\)$", f.read(), re.M)
    results.equal("NEWS newest entry", match and (match.group(1), match.group(2)), (version, date))


NEWS_HEADING = re.compile(r"^Kelvane (\S+) \((\d{4}-\d{2}-\d{2})\)$")


def news_entries(source):
    """(version, midnight UTC of its day) of each entry of NEWS, newest first: a heading line
    underlined with '='."""
    with open(os.path.join(source, "NEWS"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    entries = []
    for line, underline in zip(lines, lines[1:]):
        match = NEWS_HEADING.match(line)
        if match and underline and set(underline) == {"="}:
            day = datetime.datetime.strptime(match.group(2), "%Y-%m-%d")
            entries.append((match.group(1), day.replace(tzinfo=datetime.timezone.utc).isoformat(" ")))
    return entries


def changelog_entries(source):
    """(version, date) of each entry of debian/changelog, newest first."""
    with open(os.path.join(source, "debian", "changelog"), encoding="utf-8") as f:
        text = f.read()
    versions = re.findall(r"^kelvane \((\S+)\) ", text, re.M)
    dates = [email.utils.parsedate_to_datetime(date).isoformat(" ") for date in re.findall(r"^ -- .+?  (.+)$", text, re.M)]
    if len(versions) != len(dates):
        return ("headings and trailers do not pair", versions, dates)
    return list(zip(versions, dates))


def debian_files(source, results):
    # The package's changelog is NEWS as Debian writes it: the same releases and days, each dated
    # at midnight UTC, which a package build without SOURCE_DATE_EPOCH takes for its time stamps
    # as CMake takes the release date's midnight.
    results.equal("debian/changelog entries (version, date), as NEWS's", changelog_entries(source),
                  news_entries(source))
    # The copyright file carries LICENSE's holder and text.
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    holder = re.search(r"^Copyright \(c\) (.+)$", licence, re.M).group(1)
    permission = licence[licence.index("Permission"):].rstrip("\n")
    with open(os.path.join(source, "debian", "copyright"), encoding="utf-8") as f:
        copyright_text = f.read()
    results.equal("debian/copyright holders, as LICENSE's", re.findall(r"^Copyright: (.+)$", copyright_text, re.M),
                  [holder])
    expat = re.search(r"^License: Expat\n((?: .*\n?)+)", copyright_text, re.M)
    lines = expat.group(1).rstrip("\n").split("\n") if expat else []
    text = "\n".join("" if line == " ." else line[1:] for line in lines)
    results.equal("debian/copyright licence text is LICENSE's", text == permission or text, True)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, build = argv[1:]
    version, date = project(source)
    print("project version %s, released %s" % (version, date))
    debs = glob.glob(os.path.join(build, "deb", "kelvane_*.deb"))
    if len(debs) != 1:
        print("FAIL  one .deb in %s/deb: %s" % (build, debs))
        return 1
    results = Results()
    exe_versions(os.path.join(build, "win32", "bin", "kelvane.exe"), version, results)
    source_versions(source, build, version, results)
    about_expectations(source, version, results)
    deb_versions(debs[0], version, date, results)
    release_names(source, version, results)
    news_version(source, version, date, results)
    debian_files(source, results)
    print("%d passed, %d failed" % (results.passed, results.failed))
    return 1 if results.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
