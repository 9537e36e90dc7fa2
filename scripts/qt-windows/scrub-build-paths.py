#!/usr/bin/env python3
"""Takes the paths of the machine that built Qt out of its static libraries.

  scrub-build-paths.py PREFIX SOURCE_ROOT

A static Qt carries two kinds of such paths into every program linked with it:
- its install prefix, as "qt_prfxpath=PATH" in QtCore (qconfig.cpp), where Qt looks for its
  plugins, translations and logging rules when no qt.conf says otherwise: it becomes ":/qt", the
  prefix of the qt.conf in Tessmoor's resources, so that even without that qt.conf no folder on
  disk is searched;
- the names of a few of its source files (__FILE__ in messages): SOURCE_ROOT/src/… becomes src/….

Both live in NUL-terminated strings with NUL bytes after them; each is rewritten in place, shorter,
padded with NUL bytes, so that no offset, size or symbol of the archive moves. Every lib/*.a and
plugins/**/*.a under PREFIX is rewritten where it changes, and left alone otherwise, so that a
second run changes nothing. Fails if SOURCE_ROOT or the old prefix is still found afterwards.
"""
import pathlib
import re
import sys

PREFIX_KEY = b"qt_prfxpath="
RESOURCE_PREFIX = b":/qt"


def replaced_in_place(data, start, new):
    """Writes new over the NUL-terminated string at start, padding it to its length with NULs."""
    end = data.index(b"\0", start)
    if len(new) > end - start:
        raise ValueError(f"{new!r} is longer than the string it replaces")
    data[start:end] = new + b"\0" * (end - start - len(new))


def compiled_prefix(archive):
    data = archive.read_bytes()
    at = data.find(PREFIX_KEY)
    if at < 0:
        raise SystemExit(f"scrub-build-paths: no {PREFIX_KEY.decode()} in {archive}")
    return data[at + len(PREFIX_KEY):data.index(b"\0", at)]


def scrub(archive, old_prefix, source_root):
    data = bytearray(archive.read_bytes())
    original = bytes(data)
    if old_prefix != RESOURCE_PREFIX:
        for match in re.finditer(re.escape(PREFIX_KEY + old_prefix) + b"\0", original):
            replaced_in_place(data, match.start(), PREFIX_KEY + RESOURCE_PREFIX)
    root = source_root.rstrip(b"/") + b"/"
    for match in re.finditer(re.escape(root) + b"[^\0]*\0", original):
        relative = match.group()[len(root):-1]
        replaced_in_place(data, match.start(), relative)
    if data != original:
        archive.write_bytes(data)
        return True
    return False


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    prefix = pathlib.Path(argv[1])
    source_root = argv[2].encode()
    old_prefix = compiled_prefix(prefix / "lib" / "libQt6Core.a")
    archives = sorted(prefix.glob("lib/*.a")) + sorted(prefix.glob("plugins/**/*.a"))
    changed = [a for a in archives if scrub(a, old_prefix, source_root)]
    left = [a for a in archives
            if source_root in a.read_bytes()
            or (old_prefix != RESOURCE_PREFIX and PREFIX_KEY + old_prefix in a.read_bytes())]
    if left:
        print(f"scrub-build-paths: FAILED: build paths left in {', '.join(map(str, left))}",
              file=sys.stderr)
        return 1
    for archive in changed:
        print(f"scrub-build-paths: {archive.relative_to(prefix)}: build paths taken out",
              file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
