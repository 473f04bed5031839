#!/usr/bin/python3
"""Turns what `tarvelle --json` prints (records of JSON Lines, or whole
documents, one after another) into one CSV table: a row per model with its
file, status, groups, triangles, closed, volume, area and warnings; and,
when the models were inspected (`--inspect`), their flaws after those.

    json_table.py < records.jsonl > table.csv
    json_table.py --jobs LIST < output > table.csv

The second form reads the output of parallel_table's jobs: each job's
records followed by a line "\\x1e STATUS COUNT" (its exit status and how
many of LIST's files, one a line, it was given, in LIST's order). A model of
a job that ended without its record (killed, out of memory, crashed) is a
row too, with the status "crashed (signal N)" or "crashed (exit status N)".
With --jobs the exit status is 0 when every model loaded, 1 when any failed
or crashed, 2 when the output cannot be read.
"""
import base64
import csv
import json
import os
import sys

COLUMNS = ["file", "status", "groups", "triangles", "closed", "volume", "area", "warnings"]
JOB_END = "\x1e"
# Counted over a model's surfaces; then whether all can be oriented, the
# Euler characteristic when every surface has one, and whether all are solid.
INSPECTION_COUNTS = ["shells", "holes", "openEdges", "nonManifoldEdges", "nonManifoldVertices",
                     "duplicateTriangles", "turnedTriangles", "selfIntersectingTriangles"]
INSPECTION_COLUMNS = INSPECTION_COUNTS[:7] + ["orientable", "selfIntersectingTriangles", "eulerCharacteristic",
                                              "solid"]


def documents(text, whole=True):
    """Every JSON value in text, whether one per line or spread over many.
    With whole=False a value cut off at the end (a process that died while
    writing it) ends the values instead of raising."""
    decoder = json.JSONDecoder()
    at = 0
    while True:
        while at < len(text) and text[at].isspace():
            at += 1
        if at == len(text):
            return
        try:
            value, at = decoder.raw_decode(text, at)
        except json.JSONDecodeError:
            if whole:
                raise
            return
        yield value


def measure(values):
    """The sum of a measure over surfaces, or empty when any is null (a sum
    too large for a double, which JSON cannot hold)."""
    if any(v is None for v in values):
        return ""
    return repr(float(sum(values)))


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
    volumes = [s["volume"] for s in surfaces]
    row.update(groups=groups,
               triangles=sum(s["triangles"] for s in surfaces),
               closed="yes" if closed else "no",
               volume=(repr(sum(volumes)) if None not in volumes else "") if closed else "",
               area=measure([s["area"] for s in surfaces]))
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


def crashed_status(returncode):
    """How a batch that ended without all its records ended: a negative code
    is a signal (as subprocess tells it), a shell's 128 + N is one too."""
    if returncode < 0:
        return "crashed (signal %d)" % -returncode
    if returncode > 128:
        return "crashed (signal %d)" % (returncode - 128)
    return "crashed (exit status %d)" % returncode


def names_file(document, path):
    """Whether document is the record of path: "file" holds the name as text,
    "fileBytes" its exact bytes when they are not UTF-8."""
    exact = document.get("fileBytes")
    if exact is not None:
        return base64.b64decode(exact) == os.fsencode(path)
    return document["file"] == path


def empty_row(path, status):
    # A name that is not UTF-8 is shown as tarvelle shows it.
    return {"file": os.fsencode(path).decode("utf-8", "replace"), "status": status, "groups": "", "triangles": "",
            "closed": "", "volume": "", "area": "", "warnings": ""}


def not_regular_row(path):
    """The row tarvelle gives a pipe, device or socket found in a folder."""
    row = empty_row(path, 0)
    row["warnings"] = 0
    return row


def batch_rows(output, files, returncode):
    """The rows of one tarvelle run over files: one per file, in order. The
    records it gave are matched to their files; each file left without one
    (the run died first) is a crashed row."""
    rows = []
    records = list(documents(output, whole=False))
    at = 0
    for path in files:
        if at < len(records) and names_file(records[at], path):
            rows.append(row_of(records[at]))
            at += 1
        else:
            rows.append(empty_row(path, crashed_status(returncode)))
    return rows


def job_rows(text, files):
    """The rows of parallel_table's jobs (see the module's text)."""
    rows = []
    start = 0
    pieces = text.split(JOB_END)
    # Each piece but the last ends with a job's records; the next piece
    # begins with that job's " STATUS COUNT" line.
    output = pieces[0]
    for piece in pieces[1:]:
        line, _, rest = piece.partition("\n")
        status, count = (int(word) for word in line.split())
        rows.extend(batch_rows(output, files[start:start + count], status))
        start += count
        output = rest
    if start != len(files):
        raise ValueError("the jobs told of %d of the %d files listed" % (start, len(files)))
    return rows


def all_loaded(rows):
    return all(row["status"] == 1 for row in rows)


def write_table(rows, out):
    """The inspection's columns come only when some row has them; the rows
    without (a failed load) leave them empty."""
    inspected = any("solid" in row for row in rows)
    writer = csv.DictWriter(out, fieldnames=COLUMNS + (INSPECTION_COLUMNS if inspected else []),
                            lineterminator="\n", restval="")
    writer.writeheader()
    writer.writerows(rows)


def main(args):
    if args[:1] != ["--jobs"]:
        write_table([row_of(d) for d in documents(sys.stdin.read())], sys.stdout)
        return 0
    try:
        with open(args[1], encoding="utf-8", errors="surrogateescape") as listed:
            files = [line.rstrip("\n") for line in listed if line.rstrip("\n")]
        # A job cut off may end inside a character.
        rows = job_rows(sys.stdin.buffer.read().decode("utf-8", "replace"), files)
        write_table(rows, sys.stdout)
    except (OSError, ValueError, KeyError, IndexError) as error:
        print("json_table.py: %s" % error, file=sys.stderr)
        return 2
    return 0 if all_loaded(rows) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
