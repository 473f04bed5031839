#!/usr/bin/python3
"""Turns what `tarvelle --json` prints (records of JSON Lines, or whole
documents, one after another) into one CSV table: a row per model with its
file, status, groups, triangles, closed, volume, area and warnings.

    json_table.py < records.jsonl > table.csv
"""
import csv
import json
import sys

COLUMNS = ["file", "status", "groups", "triangles", "closed", "volume", "area", "warnings"]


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
    return row


def write_table(rows, out):
    writer = csv.DictWriter(out, fieldnames=COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)


if __name__ == "__main__":
    write_table([row_of(d) for d in documents(sys.stdin.read())], sys.stdout)
