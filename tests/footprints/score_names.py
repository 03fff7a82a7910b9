#!/usr/bin/env python3
"""Scores morv-footprints on a table of older names (fixtures/old-names.tsv,
real-names.tsv, unseen-names-a.tsv, ...) against a whole KiCad footprint
folder: a netlist of one part per row, checked against a table that lists
every library of the folder.

Suggestions: for each row with an `acceptable` footprint, whether one of them
is the first suggestion, or among the first three.

The map as written: map the netlist, apply the map with no edit, check the
result, and count each part as right (KiCad places a footprint of its
`acceptable` column), left for the user (the map gave it no footprint, and
KiCad finds none) or wrong (KiCad places one that is not acceptable, or the
map gave it one KiCad does not find). A row with an empty `acceptable`
column is right only when left for the user. Prints the rows of each kind.

usage: score_names.py MORV_FOOTPRINTS FOOTPRINTS_FOLDER TABLE.tsv [JSON_OUT] [--symbols SYMBOLS_FOLDER]
  JSON_OUT        where to keep what check --json printed for the table's
                  netlist (make_library_names.py reads it)
  SYMBOLS_FOLDER  KiCad's symbol folder, to read the symbols of the parts'
                  values for pin maps as a fresh KiCad 10 would
"""
import csv
import json
import os
import subprocess
import sys
import tempfile


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def rows_of(path):
    with open(path, encoding="utf-8") as file:
        return list(csv.DictReader((line for line in file if not line.startswith("#")), delimiter="\t"))


# The references the suggestion test gives: prefix and row number, so that
# rows of one text and prefix share a group there and here.
def netlist_of(rows):
    comps, nets, code = [], [], 1
    for i, row in enumerate(rows):
        ref = f"{row['prefix']}{i + 1}"
        comps.append(f"    (comp (ref {quoted(ref)}) (value {quoted(row['value'])}) (footprint {quoted(row['old_name'])}))")
        for pin in row["pins"].split(","):
            if pin:
                nets.append(f"    (net (code {code}) (name \"N{code}\") (node (ref {quoted(ref)}) (pin {quoted(pin)})))")
                code += 1
    return ("(export (version \"E\")\n  (components\n" + "\n".join(comps) + ")\n  (nets\n" + "\n".join(nets) + "))\n")


def write_table(path, kind, variable, folder, extension):
    """A global library table of kind (fp or sym) naming every library of folder."""
    libraries = sorted(name[:-len(extension)] for name in os.listdir(folder) if name.endswith(extension))
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"({kind}_lib_table\n  (version 7)\n")
        for library in libraries:
            out.write(f"  (lib (name {quoted(library)}) (type \"KiCad\") "
                      f"(uri \"${{{variable}}}/{library}{extension}\") (options \"\") (descr \"\"))\n")
        out.write(")\n")
    return libraries


class Tool:
    """morv-footprints run against a scratch KiCad configuration of the given folders."""

    def __init__(self, program, scratch, folder, symbols):
        self.program = program
        config = os.path.join(scratch, "config")
        os.makedirs(os.path.join(config, "10.0"))
        self.libraries = write_table(os.path.join(config, "10.0", "fp-lib-table"), "fp",
                                     "KICAD10_FOOTPRINT_DIR", folder, ".pretty")
        self.options = ["--kicad-config", config, "--var", f"KICAD10_FOOTPRINT_DIR={folder}"]
        if symbols:
            write_table(os.path.join(config, "10.0", "sym-lib-table"), "sym", "KICAD10_SYMBOL_DIR", symbols, ".kicad_sym")
            self.options += ["--var", f"KICAD10_SYMBOL_DIR={symbols}"]

    def run(self, *args, library_options=True, statuses=(0,)):
        command = [self.program, *args] + (self.options if library_options else [])
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode not in statuses:
            sys.exit(f"morv-footprints {args[0]} failed ({done.returncode}): {done.stderr}")
        return done.stdout

    def check(self, netlist):
        return self.run("check", netlist, "--json", statuses=(0, 1))


def acceptable_of(row):
    return set(filter(None, row["acceptable"].split("|")))


def describe(row):
    return f"{row['old_name']} {row['prefix']} {row['value']}"


def score_suggestions(rows, components):
    """First and first three over the rows that have an acceptable footprint."""
    first = three = 0
    for row, component in zip(rows, components):
        acceptable = acceptable_of(row)
        if not acceptable:
            continue
        offered = ([component["resolved"]] if component["found"] else []) + component["candidates"]
        first += bool(offered[:1]) and offered[0] in acceptable
        hit = any(footprint in acceptable for footprint in offered[:3])
        three += hit
        if not hit:
            print(f"miss: {describe(row)} -> {', '.join(offered[:3]) or 'nothing'}")
    return first, three


def verdict(row, before, after):
    """right, left or wrong for one part: its check before the map and after apply."""
    if after["found"]:
        return "right" if after["resolved"] in acceptable_of(row) else "wrong"
    return "left" if after["footprint"] == before["footprint"] else "wrong"


def score_map(rows, tool, scratch, netlist, before):
    map_file = os.path.join(scratch, "names.map")
    applied = os.path.join(scratch, "applied.net")
    tool.run("map", netlist, "-o", map_file)
    tool.run("apply", netlist, map_file, "-o", applied, library_options=False)
    after = json.loads(tool.check(applied))["components"]
    kinds = {"right": [], "left": [], "wrong": []}
    for row, old, new in zip(rows, before, after):
        placed = new["resolved"] if new["found"] else f"{new['footprint']} (not found)"
        kinds[verdict(row, old, new)].append(f"{describe(row)} -> {placed}")
    for kind in ("wrong", "left", "right"):
        for line in kinds[kind]:
            print(f"map {kind}: {line}")
    return {kind: len(lines) for kind, lines in kinds.items()}


def percent(part, whole):
    return f"{100 * part / whole:.0f} %"


def main(argv):
    args = list(argv[1:])
    symbols = None
    if "--symbols" in args:
        at = args.index("--symbols")
        symbols = args[at + 1] if at + 1 < len(args) else sys.exit(__doc__)
        del args[at:at + 2]
    if len(args) not in (3, 4):
        sys.exit(__doc__)
    program, folder, table = args[:3]
    rows = rows_of(table)
    with tempfile.TemporaryDirectory() as scratch:
        tool = Tool(program, scratch, folder, symbols)
        netlist = os.path.join(scratch, "names.net")
        with open(netlist, "w", encoding="utf-8") as out:
            out.write(netlist_of(rows))
        report = tool.check(netlist)
        if len(args) == 4:
            with open(args[3], "w", encoding="utf-8") as out:
                out.write(report)
        before = json.loads(report)["components"]
        first, three = score_suggestions(rows, before)
        counts = score_map(rows, tool, scratch, netlist, before)
    total = len(rows)
    keyed = sum(1 for row in rows if acceptable_of(row))
    print(f"{os.path.basename(table)}: first {first}, first three {three}, of {keyed} with an acceptable footprint "
          f"({percent(three, keyed)}) against {len(tool.libraries)} libraries"
          f"{' and their symbols' if symbols else ''}")
    print(f"{os.path.basename(table)}: the map as written: right {counts['right']} ({percent(counts['right'], total)}), "
          f"left for the user {counts['left']} ({percent(counts['left'], total)}), "
          f"wrong {counts['wrong']} ({percent(counts['wrong'], total)})")


if __name__ == "__main__":
    main(sys.argv)
