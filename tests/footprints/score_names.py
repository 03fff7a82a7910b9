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
column has no footprint to take: left for the user is its right outcome, and
any footprint it gets is wrong. Prints the rows of each kind.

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


def library_names(folder, suffix):
    return sorted(name[:-len(suffix)] for name in os.listdir(folder) if name.endswith(suffix))


def write_table(path, kind, variable, names):
    """A global library table of kind (fp or sym) naming each library of names in ${variable}."""
    head, suffix = ("fp_lib_table", ".pretty") if kind == "fp" else ("sym_lib_table", ".kicad_sym")
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"({head}\n  (version 7)\n")
        for name in names:
            out.write(f"  (lib (name {quoted(name)}) (type \"KiCad\") "
                      f"(uri \"${{{variable}}}/{name}{suffix}\") (options \"\") (descr \"\"))\n")
        out.write(")\n")


def library_options(config, footprints, symbols=None):
    """KiCad 10 global tables in config naming every library of the footprint folder (and of the symbol
    folder); the options that make morv-footprints read them."""
    os.makedirs(os.path.join(config, "10.0"), exist_ok=True)
    options = ["--kicad-config", config]
    for kind, folder, variable, suffix in (("fp", footprints, "KICAD10_FOOTPRINT_DIR", ".pretty"),
                                           ("sym", symbols, "KICAD10_SYMBOL_DIR", ".kicad_sym")):
        if folder:
            write_table(os.path.join(config, "10.0", f"{kind}-lib-table"), kind, variable, library_names(folder, suffix))
            options += ["--var", f"{variable}={folder}"]
    return options


def run(command, allowed=(0,)):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode not in allowed:
        sys.exit(f"{' '.join(command[:2])} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def check(program, netlist, options):
    return run([program, "check", netlist, "--json"] + options, allowed=(0, 1))


def map_as_written(program, netlist, options):
    """Maps the netlist (NAME.net beside NAME.map), applies the map with no edit to applied.net beside
    it, and checks that: the applied netlist's path and what check printed."""
    mapped = os.path.splitext(netlist)[0] + ".map"
    applied = os.path.join(os.path.dirname(netlist), "applied.net")
    run([program, "map", netlist, "-o", mapped] + options)
    run([program, "apply", netlist, mapped, "-o", applied])
    return applied, check(program, applied, options)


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


def score_map(rows, before, after):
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
        options = library_options(os.path.join(scratch, "config"), folder, symbols)
        netlist = os.path.join(scratch, "names.net")
        with open(netlist, "w", encoding="utf-8") as out:
            out.write(netlist_of(rows))
        report = check(program, netlist, options)
        if len(args) == 4:
            with open(args[3], "w", encoding="utf-8") as out:
                out.write(report)
        before = json.loads(report)["components"]
        first, three = score_suggestions(rows, before)
        after = json.loads(map_as_written(program, netlist, options)[1])["components"]
        counts = score_map(rows, before, after)
    total = len(rows)
    keyed = sum(1 for row in rows if acceptable_of(row))
    print(f"{os.path.basename(table)}: first {first}, first three {three}, of {keyed} with an acceptable footprint "
          f"({percent(three, keyed)}) against {len(library_names(folder, '.pretty'))} libraries"
          f"{' and every symbol library of ' + symbols if symbols else ''}")
    print(f"{os.path.basename(table)}: the map as written: right {counts['right']} ({percent(counts['right'], total)}), "
          f"left for the user {counts['left']} ({percent(counts['left'], total)}), "
          f"wrong {counts['wrong']} ({percent(counts['wrong'], total)})")


if __name__ == "__main__":
    main(sys.argv)
