#!/usr/bin/python3
"""Turns what `tarvelle --json` prints (records of JSON Lines, or whole
documents, one after another) into one CSV table: a row per model with its
file, status, groups, triangles, closed, volume, area and warnings; and,
when the models were inspected (`--inspect`), their flaws after those.

    json_table.py < records.jsonl > table.csv
"""
import csv
import json
import sys

COLUMNS = ["file", "status", "groups", "triangles", "closed", "volume", "area", "warnings"]
# Counted over a model's surfaces; then whether all can be oriented, the
# Euler characteristic when every surface has one, and whether all are solid.
INSPECTION_COUNTS = ["shells", "holes", "openEdges", "nonManifoldEdges", "nonManifoldVertices",
                     "duplicateTriangles", "turnedTriangles", "selfIntersectingTriangles"]
INSPECTION_COLUMNS = INSPECTION_COUNTS[:7] + ["orientable", "selfIntersectingTriangles", "eulerCharacteristic",
                                              "solid"]


def documents(text):
    """Every JSON value in text, whether one per line or spread over many."""
    decoder = json.JSONDecoder()
    at = 0
    while True:
        while at < len(text) and text[at].isspace():
            at += 1
        if at == len(text):
            return
        value, at = decoder.raw_decode(text, at)
        yield value


def row_of(document):
    """The table's row of one model: measures summed over its surfaces. A
    model is closed when it has surfaces and all of them are; its volume is
    told only then. A failed load leaves the measures empty."""
    load = document["load"]
    row = {"file": document["file"], "status": load["status"], "warnings": len(load["warnings"])}
    tree = document["tree"]
    if tree is None:
        row.update(groups="", triangles="", closed="", volume="", area="")
        return row
    groups, surfaces = 0, []
    pending = [tree]
    while pending:
        group = pending.pop()
        surfaces.extend(group["surfaces"])
        groups += len(group["groups"])
        pending.extend(group["groups"])
    closed = bool(surfaces) and all(s["closed"] for s in surfaces)
    row.update(groups=groups,
               triangles=sum(s["triangles"] for s in surfaces),
               closed="yes" if closed else "no",
               volume=repr(sum(s["volume"] for s in surfaces)) if closed else "",
               area=repr(float(sum(s["area"] for s in surfaces))))
    inspections = [s["inspection"] for s in surfaces if "inspection" in s]
    if inspections:
        row.update(inspection_of(inspections))
    return row


def inspection_of(inspections):
    """The inspection columns of a model from those of its surfaces."""
    row = {key: sum(i[key] for i in inspections) for key in INSPECTION_COUNTS}
    eulers = [i["eulerCharacteristic"] for i in inspections]
    row.update(orientable="yes" if all(i["orientable"] for i in inspections) else "no",
               eulerCharacteristic=sum(eulers) if None not in eulers else "",
               solid="yes" if all(i["solid"] for i in inspections) else "no")
    return row


def write_table(rows, out):
    """The inspection's columns come only when some row has them; the rows
    without (a failed load) leave them empty."""
    inspected = any("solid" in row for row in rows)
    writer = csv.DictWriter(out, fieldnames=COLUMNS + (INSPECTION_COLUMNS if inspected else []),
                            lineterminator="\n", restval="")
    writer.writeheader()
    writer.writerows(rows)


if __name__ == "__main__":
    write_table([row_of(d) for d in documents(sys.stdin.read())], sys.stdout)
