#!/usr/bin/python3
"""Maps `tarvelle --json` over the models of a collection with Dask and
gathers one CSV table, a row per model in the collection's order (see
json_table.py for the columns).

    dask_table.py [--scheduler ADDRESS] [--workers N] [--inspect] PATH... > table.csv

Without --scheduler the job runs on a LocalCluster of N worker processes on
this machine (no network needed); given a scheduler's address (tcp://host:8786)
the same code runs on that cluster, whose workers must see the models and
the program (TARVELLE) at the same paths. PATHs are files and folders, the
folders searched for *.obj files at any depth in sorted order, as tarvelle
searches them. --inspect adds the models' flaws to the table. Exit status: 0 when every model
loaded, 1 when any failed or crashed.
"""
import argparse
import os
import stat
import subprocess
import sys

from distributed import Client, LocalCluster

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json_table  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TARVELLE = os.path.abspath(os.environ.get("TARVELLE", os.path.join(HERE, "..", "build", "app", "tarvelle")))


def collect(paths):
    """The models of paths, in tarvelle's order: below a folder, the names
    ending in .obj in any case, sorted at every depth; links to folders are
    not entered."""
    models = []

    def walk(folder):
        try:
            names = sorted(os.listdir(folder))
        except OSError:
            models.append(folder)  # its load tells why
            return
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                walk(path)
            elif name.lower().endswith(".obj") and len(name) > 4 and not os.path.isdir(path):
                models.append(path)

    for path in paths:
        if os.path.isdir(path):
            walk(path.rstrip("/") or "/")
        else:
            models.append(path)
    return models


def not_regular(path):
    """A pipe, device or socket: tarvelle refuses one found in a folder
    unopened, and given by name it would wait for a writer."""
    try:
        return not stat.S_ISREG(os.stat(path).st_mode)
    except OSError:
        return False  # its load tells why


def table_rows(program, files, options=()):
    """One task: the rows of a batch of files, from one tarvelle process
    given options too. A file left without its record (the process died part
    way) is a row too, "crashed" with how the process ended."""
    regular = [path for path in files if not not_regular(path)]
    # A lone file gives one document rather than a record; json_table reads both.
    # A run cut off may end inside a character.
    run = subprocess.run([program, "--jobs", "1", *options, "--json", "--", *regular], capture_output=True, text=True,
                         errors="replace")
    told = iter(json_table.batch_rows(run.stdout, regular, run.returncode))
    return [next(told) if path in regular else json_table.not_regular_row(path) for path in files]


def batches(items, count):
    """items cut into about count runs of neighbours, in order."""
    size = max(1, -(-len(items) // count))
    return [items[i:i + size] for i in range(0, len(items), size)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--scheduler", help="a scheduler's address; none: a LocalCluster here")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--inspect", action="store_true", help="add the models' flaws to the table")
    args = parser.parse_args()

    models = collect(args.paths)
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        # Processes, one thread each: every task waits on its own tarvelle.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, host="127.0.0.1",
                               dashboard_address=None)
        client = Client(cluster)
    with client:
        workers = max(1, len(client.scheduler_info()["workers"]))
        # The workers import the table's code from the client.
        client.upload_file(os.path.join(HERE, "json_table.py"))
        # A few batches per worker: enough to balance, few processes to start.
        groups = batches(models, workers * 4)
        options = ["--inspect"] if args.inspect else []
        futures = client.map(table_rows, [TARVELLE] * len(groups), groups, [options] * len(groups), pure=False)
        rows = [row for batch in client.gather(futures) for row in batch]
    json_table.write_table(rows, sys.stdout)
    return 0 if json_table.all_loaded(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
