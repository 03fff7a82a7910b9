#!/usr/bin/env python3
"""Scores morv-footprints' suggestions for a table of older names
(fixtures/old-names.tsv, fixtures/real-names.tsv) against a whole KiCad
footprint folder: a netlist of one part per row, checked against a table
that lists every library of the folder, and for each row whether a
footprint of its `acceptable` column is the first suggestion, or among the
first three. Prints the rows that miss and the two counts.

usage: score_names.py MORV_FOOTPRINTS FOOTPRINTS_FOLDER TABLE.tsv [JSON_OUT]
  JSON_OUT  where to keep what check --json printed (make_library_names.py
            reads it)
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


def main(argv):
    if len(argv) not in (4, 5):
        sys.exit(__doc__)
    program, folder, table = argv[1:4]
    rows = rows_of(table)
    libraries = sorted(name[:-7] for name in os.listdir(folder) if name.endswith(".pretty"))
    with tempfile.TemporaryDirectory() as scratch:
        os.makedirs(os.path.join(scratch, "config", "10.0"))
        with open(os.path.join(scratch, "config", "10.0", "fp-lib-table"), "w", encoding="utf-8") as out:
            out.write("(fp_lib_table\n  (version 7)\n")
            for library in libraries:
                out.write(f"  (lib (name {quoted(library)}) (type \"KiCad\") "
                          f"(uri \"${{KICAD10_FOOTPRINT_DIR}}/{library}.pretty\") (options \"\") (descr \"\"))\n")
            out.write(")\n")
        netlist = os.path.join(scratch, "names.net")
        with open(netlist, "w", encoding="utf-8") as out:
            out.write(netlist_of(rows))
        run = subprocess.run([program, "check", netlist, "--json", "--kicad-config", os.path.join(scratch, "config"),
                              "--var", f"KICAD10_FOOTPRINT_DIR={folder}"], capture_output=True, text=True)
    if run.returncode not in (0, 1):
        sys.exit(f"morv-footprints check failed ({run.returncode}): {run.stderr}")
    components = json.loads(run.stdout)["components"]
    if len(argv) == 5:
        with open(argv[4], "w", encoding="utf-8") as out:
            out.write(run.stdout)
    first = three = 0
    for row, component in zip(rows, components):
        offered = ([component["resolved"]] if component["found"] else []) + component["candidates"]
        acceptable = set(row["acceptable"].split("|"))
        first += bool(offered[:1]) and offered[0] in acceptable
        hit = any(footprint in acceptable for footprint in offered[:3])
        three += hit
        if not hit:
            print(f"miss: {row['old_name']} {row['prefix']} {row['value']} -> {', '.join(offered[:3]) or 'nothing'}")
    print(f"{os.path.basename(table)}: first {first}, first three {three}, of {len(rows)} "
          f"({100 * three / len(rows):.0f} %) against {len(libraries)} libraries")


if __name__ == "__main__":
    main(sys.argv)
