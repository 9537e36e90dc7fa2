#!/usr/bin/env python3
"""Packs the files of a folder into a ZIP whose bytes depend only on their names and contents:

  SOURCE_DATE_EPOCH=SECONDS reproducible-zip.py ZIP FOLDER

The entries come in the order of their names (as bytes, with "/" between folders), each with the
time SOURCE_DATE_EPOCH in UTC (ZIP keeps it to two seconds and from 1980 on), made on MS-DOS with
the archive attribute only, compressed with deflate at level 9; no folder entries, extra fields or
comment. Where the files were, when they were built or by whom leaves no trace.
"""
import os
import sys
import time
import zipfile

FAT = 0                       # "version made by": MS-DOS and OS/2 (FAT file system)
FILE_ATTRIBUTE_ARCHIVE = 0x20


def entry_time(epoch):
    earliest = time.mktime((1980, 1, 1, 0, 0, 0, 0, 0, -1)) - time.timezone
    return time.gmtime(max(epoch, int(earliest)))[:6]


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    archive, folder = argv[1], argv[2]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch or not epoch.isdigit():
        print("reproducible-zip: SOURCE_DATE_EPOCH must hold the time of the sources in seconds", file=sys.stderr)
        return 2
    date_time = entry_time(int(epoch))

    names = []
    for directory, _, files in os.walk(folder):
        for file in files:
            path = os.path.join(directory, file)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    names.sort(key=lambda name: name.encode("utf-8"))
    if not names:
        print(f"reproducible-zip: {folder} holds no files", file=sys.stderr)
        return 1

    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w") as out:
        for name in names:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = FAT
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as data:
                out.writestr(info, data.read(), compresslevel=9)
    os.replace(partial, archive)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
