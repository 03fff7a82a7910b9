#!/usr/bin/env python3
"""Scores morv-footprints' pin maps on a table of real parts whose pins are
named by what they do (fixtures/unseen-parts-a.tsv, -b.tsv), as a user meets
them: a netlist of one part per row, then check, map as written (no edit) and
apply, against every library of a KiCad footprint folder and every symbol
library of a symbol folder, and the applied netlist read back. Each pin is
counted once:

  right  on its keyed pad, on a footprint of the row's `acceptable` column;
  left   without a pad: its name is no pad of the part's footprint, or the
         footprint is not found (a pin keyed ? must end here);
  WRONG  on any other pad: another pad than its key's, a pad of a footprint
         nobody would take, or any pad for a pin keyed ?.

Prints the wrong pins, then the left ones, then the counts over all pins, over
the pins whose key is KiCad's symbol of that very part, and by key source and
kind of part.

usage: score_pins.py MORV_FOOTPRINTS FOOTPRINTS_FOLDER SYMBOLS_FOLDER TABLE.tsv [WORK_DIR]
  WORK_DIR  where to keep the netlist, the map, the applied netlist and what
            check printed (a temporary folder otherwise)
"""
import collections
import json
import os
import re
import sys
import tempfile

from score_names import library_options, map_as_written, netlist_of, rows_of


def sexpr(text):
    """The S-expression netlist as nested lists of strings (quotes removed)."""
    stack, i = [[]], 0
    token = re.compile(r'\s+|\(|\)|"((?:[^"\\]|\\.)*)"|[^\s()"]+', re.S)
    while i < len(text):
        m = token.match(text, i)
        i = m.end()
        piece = m.group(0)
        if piece.isspace():
            continue
        if piece == "(":
            stack.append([])
        elif piece == ")":
            done = stack.pop()
            stack[-1].append(done)
        elif m.group(1) is not None:
            stack[-1].append(re.sub(r"\\(.)", r"\1", m.group(1)))
        else:
            stack[-1].append(piece)
    return stack[0][0]


def children(node, head):
    return [c for c in node[1:] if isinstance(c, list) and c and c[0] == head]


def field(node, head):
    found = children(node, head)
    return found[0][1] if found and len(found[0]) > 1 else None


def applied_pins(path):
    """Net name -> the (ref, pin) of its one node."""
    tree = sexpr(open(path, encoding="utf-8").read())
    nodes = {}
    for net in children(children(tree, "nets")[0], "net"):
        node = children(net, "node")[0]
        nodes[field(net, "name")] = (field(node, "ref"), field(node, "pin"))
    return nodes


def pads_of(folder, footprint, cache={}):
    if footprint not in cache:
        library, name = footprint.split(":", 1)
        with open(os.path.join(folder, library + ".pretty", name + ".kicad_mod"), encoding="utf-8") as file:
            cache[footprint] = set(re.findall(r'\(pad\s+"((?:[^"\\]|\\.)*)"', file.read()))
    return cache[footprint]


def score(rows, components, nodes, folder):
    """One outcome per pin: (row, ref, pin, key, verdict, what happened)."""
    outcomes, code = [], 1
    for i, row in enumerate(rows):
        ref = f"{row['prefix']}{i + 1}"
        key = dict(pair.rsplit("=", 1) for pair in row["key"].split())
        part = components[ref]
        resolved = part["resolved"] if part["found"] else None
        for pin in (p for p in row["pins"].split(",") if p):
            pad = nodes[f"N{code}"][1]
            code += 1
            if resolved is None:
                outcomes.append((row, ref, pin, key[pin], "left", f"footprint not found ({part['reason']})"))
            elif pad not in pads_of(folder, resolved):
                outcomes.append((row, ref, pin, key[pin], "left", f"'{pad}' is no pad of {resolved}"))
            elif resolved not in row["acceptable"].split("|"):
                outcomes.append((row, ref, pin, key[pin], "WRONG", f"pad {pad} of {resolved}, a footprint not accepted"))
            elif pad != key[pin]:
                outcomes.append((row, ref, pin, key[pin], "WRONG", f"pad {pad} of {resolved}"))
            else:
                outcomes.append((row, ref, pin, key[pin], "right", f"pad {pad} of {resolved}"))
    return outcomes


def counts(outcomes):
    tally = collections.Counter(o[4] for o in outcomes)
    unknown = sum(1 for o in outcomes if o[3] == "?" and o[4] == "left")
    elsewhere = sum(1 for o in outcomes if o[4] == "WRONG" and o[5].endswith("not accepted"))
    return (f"right {tally['right']}, left {tally['left']} (of them {unknown} keyed ?, rightly left), "
            f"WRONG {tally['WRONG']} (of them {elsewhere} on a footprint not accepted), of {len(outcomes)} pins")


def report(table, outcomes):
    for verdict in ("WRONG", "left"):
        for row, ref, pin, key, seen, what in outcomes:
            if seen == verdict:
                print(f"{verdict}: {ref} {row['value']} [{row['footprint']}] pin {pin} (key {key}): {what}")
    print(f"{os.path.basename(table)}: {len(set(o[1] for o in outcomes))} parts")
    print(f"  all pins: {counts(outcomes)}")
    print(f"  pins keyed from KiCad's symbol of that very part: {counts([o for o in outcomes if o[0]['key_source'] == 'symbol'])}")
    for column in ("key_source", "kind"):
        for value in sorted(set(o[0][column] for o in outcomes)):
            print(f"  {column} {value}: {counts([o for o in outcomes if o[0][column] == value])}")


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    program, footprints, symbols, table = argv[1:5]
    rows = rows_of(table)
    with tempfile.TemporaryDirectory() as scratch:
        work = argv[5] if len(argv) == 6 else scratch
        libraries = library_options(os.path.join(work, "config"), footprints, symbols)
        netlist = os.path.join(work, "parts.net")
        with open(netlist, "w", encoding="utf-8") as out:
            out.write(netlist_of([dict(row, old_name=row["footprint"]) for row in rows]))
        applied, checked = map_as_written(program, netlist, libraries)
        with open(os.path.join(work, "applied-check.json"), "w", encoding="utf-8") as out:
            out.write(checked)
        components = {c["ref"]: c for c in json.loads(checked)["components"]}
        nodes = applied_pins(applied)
    report(table, score(rows, components, nodes, footprints))


if __name__ == "__main__":
    main(sys.argv)
