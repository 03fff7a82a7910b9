#!/usr/bin/env python3
"""Writes fixtures/library-names.tsv, the footprints the suggestion test
builds its libraries from: for every case of fixtures/old-names.tsv and
fixtures/real-names.tsv, the footprints a person would take, the three
names on either side of each in its library (its other sizes and
variants), and the five morv-footprints suggests from the whole library
set. Names, pad numbers, and of the descr and tags KiCad's chooser
searches only the words that hold a digit (the part numbers and sizes a
name may be looked up by), not the libraries' prose.

usage: make_library_names.py FOOTPRINTS_FOLDER OLD_JSON REAL_JSON
  FOOTPRINTS_FOLDER  KiCad's footprint folder (NAME.pretty/*.kicad_mod)
  OLD_JSON, REAL_JSON  what `morv-footprints check --json` printed for a
                     netlist of each table's cases, one part per row, in
                     order (score_names.py writes them)
"""
import csv
import json
import os
import re
import sys

here = os.path.dirname(os.path.abspath(__file__))
tables = ["old-names.tsv", "real-names.tsv"]


def pads_of(text):
    numbers = []
    for match in re.finditer(r'\(pad\s+(?:"((?:[^"\\]|\\.)*)"|([^\s()"]+))', text):
        number = match.group(1) if match.group(1) is not None else match.group(2)
        if number and number not in numbers:
            numbers.append(number)
    return numbers


def quoted_after(text, key):
    match = re.search(r'\(' + key + r'\s+"((?:[^"\\]|\\.)*)"', text)
    if match is None:
        return ""
    # One line of a tab-separated table.
    return re.sub(r"\s+", " ", re.sub(r"\\(.)", r"\1", match.group(1))).strip()


def cases_of(table):
    with open(os.path.join(here, "fixtures", table), encoding="utf-8") as file:
        return list(csv.DictReader((line for line in file if not line.startswith("#")), delimiter="\t"))


def numbered_words(text):
    """The words of text that hold a digit, but no address."""
    words = re.split(r"[\s,;()]+", text)
    return " ".join(w for w in words if re.search(r"[0-9]", w) and "://" not in w and "/" not in w)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    folder = argv[1]
    names = {}
    for library in sorted(os.listdir(folder)):
        if library.endswith(".pretty"):
            names[library[:-7]] = sorted(n[:-10] for n in os.listdir(os.path.join(folder, library)) if n.endswith(".kicad_mod"))
    wanted = set()
    for table, suggestions in zip(tables, argv[2:]):
        with open(suggestions, encoding="utf-8") as file:
            components = json.load(file)["components"]
        cases = cases_of(table)
        if len(components) != len(cases):
            sys.exit(f"{suggestions} has {len(components)} parts, {table} {len(cases)} cases")
        for case, component in zip(cases, components):
            for footprint in case["acceptable"].split("|"):
                library, name = footprint.split(":", 1)
                index = names[library].index(name)
                wanted.update((library, near) for near in names[library][max(0, index - 3):index + 4])
            for footprint in component["candidates"] + ([component["resolved"]] if component["found"] else []):
                wanted.add(tuple(footprint.split(":", 1)))
    with open(os.path.join(here, "fixtures", "library-names.tsv"), "w", encoding="utf-8", newline="\n") as out:
        out.write("# library\tname\tpads\tdescr\ttags: the names, pad numbers, and the numbered words of the descriptions and tags of footprints of\n"
                  "# KiCad's own libraries, written by make_library_names.py; the suggestion test makes a library of each.\n")
        for library, name in sorted(wanted):
            with open(os.path.join(folder, library + ".pretty", name + ".kicad_mod"), encoding="utf-8", errors="replace") as file:
                text = file.read()
            descr, tags = numbered_words(quoted_after(text, "descr")), numbered_words(quoted_after(text, "tags"))
            out.write(f"{library}\t{name}\t{','.join(pads_of(text))}\t{descr}\t{tags}\n")
    print(f"{len(wanted)} footprints of {len({library for library, _ in wanted})} libraries")


if __name__ == "__main__":
    main(sys.argv)
