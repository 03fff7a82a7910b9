#!/usr/bin/env python3
"""Holds every row of morv-footprints' table of pin names
(footprints/pins/pin_names.cpp) against a KiCad symbol folder, by hand:

  a row that cites a symbol (Library:Name) must find that symbol in that
  library, and a pin of it, through its (extends ...) chain, whose name
  read as the program reads names (upper case, blanks and KiCad's _{ } ^{ }
  ~{ } marks left out) is the row's spelling;
  a row of "-" (a spelling of other tools alone) is listed with how many of
  KiCad's symbols have a pin of that name anywhere, for a person to read.

Exits 1 when a cited row fails.

usage: check_pin_names.py SYMBOLS_FOLDER
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "footprints", "pins", "pin_names.cpp")
TOKEN = re.compile(r'"((?:[^"\\]|\\.)*)"|([()])|([^\s()"]+)')


def table_rows():
    text = open(TABLE, encoding="utf-8").read()
    body = text[text.index('R"(') + 3:text.index(')";')]
    for line in body.splitlines():
        if line.strip() and not line.startswith("#"):
            role, spelling, symbol = line.split()
            yield role, spelling, symbol


def plain(name):
    return re.sub(r"[_^~]\{|\}|\s", "", name).upper()


def parse(text):
    stack = [[]]
    for quoted, paren, atom in TOKEN.findall(text):
        if paren == "(":
            stack.append([])
        elif paren == ")":
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(quoted.replace('\\"', '"').replace("\\\\", "\\") if atom == "" else atom)
    return stack[0][0]


def symbols_of(path):
    """Each symbol of a library: its parent's name and its pins' names."""
    out = {}
    for symbol in parse(open(path, encoding="utf-8").read())[1:]:
        if not isinstance(symbol, list) or symbol[0] != "symbol":
            continue
        extends, pins = "", []
        for item in symbol[2:]:
            if isinstance(item, list) and item[0] == "extends":
                extends = item[1]
            if isinstance(item, list) and item[0] == "symbol":
                for pin in item[2:]:
                    if isinstance(pin, list) and pin[0] == "pin":
                        pins += [part[1] for part in pin if isinstance(part, list) and part[0] == "name"]
        out[symbol[1]] = (extends, pins)
    return out


def pins_through(library, name):
    seen = set()
    while name in library and name not in seen:
        seen.add(name)
        extends, pins = library[name]
        if pins or not extends:
            return pins
        name = extends
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    libraries, failed = {}, 0
    uses = {}
    for file in sorted(os.listdir(folder)):
        if file.endswith(".kicad_sym"):
            text = open(os.path.join(folder, file), encoding="utf-8").read()
            for name in re.findall(r'\(name "((?:[^"\\]|\\.)*)"', text):
                uses[plain(name)] = uses.get(plain(name), 0) + 1
    for role, spelling, symbol in table_rows():
        if symbol == "-":
            print(f"other tools' {role:16} {spelling:12} pins of that name in KiCad's symbols: {uses.get(spelling, 0)}")
            continue
        nickname, name = symbol.split(":", 1)
        if nickname not in libraries:
            path = os.path.join(folder, nickname + ".kicad_sym")
            libraries[nickname] = symbols_of(path) if os.path.exists(path) else {}
        pins = pins_through(libraries[nickname], name)
        ok = pins is not None and spelling in [plain(pin) for pin in pins]
        failed += not ok
        print(f"{'ok' if ok else 'FAILS':13} {role:16} {spelling:12} {symbol}" +
              ("" if ok else "  (no such symbol)" if pins is None else f"  (its pins: {', '.join(pins)})"))
    print(f"{failed} cited rows fail")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
