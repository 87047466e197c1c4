#!/usr/bin/python3
"""Compares the part model's view of an .xlsx (written by XLSXEndToEndTest as JSON) with
openpyxl's view of the same file (the fixture's .json, made by tests/fixtures/xlsx/dump_openpyxl.py).

    compare_part_model.py OURS.json FIXTURE.json

Prints every difference and exits 1 when there is one. Compared: sheet names and order; shared
strings; per cell r, t, s, the raw v text, the string, boolean or error value, the raw formula
text, numFmtId and, for formats the package defines, their code; merges; the pane; column ranges.
"""
import json
import sys


def blank(value):
    return None if value in ("", None) else value


def main():
    ours = json.load(open(sys.argv[1], encoding="utf-8"))
    theirs = json.load(open(sys.argv[2], encoding="utf-8"))
    problems = []

    def check(where, mine, expected):
        if mine != expected:
            problems.append(f"{where}: ours {mine!r}, openpyxl {expected!r}")

    check("sheets", [s["name"] for s in ours["sheets"]], [s["name"] for s in theirs["sheets"]])
    check("sharedStrings", ours["sharedStrings"], theirs["sharedStrings"])
    custom = theirs["numFmts"]
    for sheet in theirs["sheets"]:
        name = sheet["name"]
        expected = theirs["worksheets"][name]
        mine = ours["worksheets"].get(name)
        if mine is None:
            problems.append(f"{name}: missing")
            continue
        cells = {c["r"]: c for c in mine["cells"]}
        check(f"{name} cell order", [c["r"] for c in mine["cells"]], [c["r"] for c in expected["cells"]])
        for cell in expected["cells"]:
            where = f"{name}!{cell['r']}"
            got = cells.get(cell["r"])
            if got is None:
                problems.append(f"{where}: missing")
                continue
            check(where + " t", got["t"], cell["t"])
            check(where + " s", got["s"], cell["s"])
            check(where + " v", blank(got["v"]), blank(cell["v"]))
            if cell["t"] in ("s", "inlineStr", "b", "e", "str") and cell["formula"] is None:
                check(where + " value", got["value"], cell["value"])
            raw = cell["f"]["text"] if cell["f"] else None
            check(where + " formula", blank(got["formula"]), blank(raw))
            check(where + " numFmtId", got["numFmtId"], cell["numFmtId"])
            if str(cell["numFmtId"]) in custom:
                check(where + " numFmt", got["numFmt"], custom[str(cell["numFmtId"])])
            else:
                check(where + " numFmt (built-in, not in the package)", got["numFmt"], None)
        check(f"{name} merges", sorted(mine["merges"]), sorted(expected["merges"]))
        pane = expected["pane"]
        if pane:
            pane = {"topLeftCell": pane["topLeftCell"], "xSplit": int(pane["xSplit"] or 0),
                    "ySplit": int(pane["ySplit"] or 0), "state": pane["state"]}
        check(f"{name} pane", mine["pane"], pane)
        check(f"{name} cols", mine["cols"],
              [{"min": c["min"], "max": c["max"], "width": c["width"]} for c in expected["cols"]])
        check(f"{name} dimension", mine["dimension"], expected["dimension"])
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
