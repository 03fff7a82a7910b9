#!/usr/bin/env python3
"""Packs a folder into a zip that is the same, byte for byte, wherever and
whenever it is made from the same files: the entries in name order under one
top folder, every entry dated SOURCE_DATE_EPOCH (or else the time of the
source tree's last commit), in UTC, with fixed permissions (0755 for what
its owner may run, programs and libraries, 0644 for the rest, whatever the
umask) and a fixed compression level.

usage: zip_release.py FOLDER ZIP TOP [SOURCE]
  FOLDER  the files to pack
  ZIP     the zip to write
  TOP     the folder name every entry sits in, e.g. morvKICAD-1.2.0-win32
  SOURCE  the source tree whose last commit dates the entries when
          SOURCE_DATE_EPOCH is not set (default: the current folder)
"""
import os
import subprocess
import sys
import time
import zipfile

def source_date_epoch(source):
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value is None:
        try:
            value = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], check=True,
                                   capture_output=True, text=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError) as error:
            sys.exit(f"zip_release: set SOURCE_DATE_EPOCH, or run in a git checkout ({error})")
    try:
        return int(value)
    except ValueError:
        sys.exit(f"zip_release: SOURCE_DATE_EPOCH is not a whole number of seconds: {value!r}")


def zip_date(epoch):
    # A zip's dates have no zone and start in 1980; UTC keeps them the same everywhere.
    return time.gmtime(max(epoch, 315532800))[:6]


def entry(name, date, mode):
    info = zipfile.ZipInfo(name, date)
    info.create_system = 3  # Unix, so that the permissions are read
    info.external_attr = mode << 16 | (0x10 if name.endswith("/") else 0)  # 0x10: MS-DOS's folder mark
    info.compress_type = zipfile.ZIP_STORED if name.endswith("/") else zipfile.ZIP_DEFLATED
    return info


def files_under(folder):
    found = []
    for root, _, files in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/") for name in files]
    return sorted(found)


def main(argv):
    if len(argv) not in (4, 5):
        sys.exit(__doc__)
    folder, target, top = argv[1:4]
    date = zip_date(source_date_epoch(argv[4] if len(argv) == 5 else "."))
    with zipfile.ZipFile(target, "w") as archive:
        archive.writestr(entry(top + "/", date, 0o40755), b"")
        for name in files_under(folder):
            path = os.path.join(folder, name)
            mode = 0o100755 if os.stat(path).st_mode & 0o100 else 0o100644
            with open(path, "rb") as file:
                archive.writestr(entry(f"{top}/{name}", date, mode), file.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
