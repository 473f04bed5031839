#!/usr/bin/python3
"""The recipes that run `tarvelle --json` under other engines gather the same
table as one run of the program over the same models.
Needs TARVELLE, the built program, in the environment."""
import csv
import io
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RECIPES = os.path.join(ROOT, "recipes")
sys.path.insert(0, RECIPES)
import dask_table  # noqa: E402
import json_table  # noqa: E402

TARVELLE = os.environ["TARVELLE"]
PATHS = [os.path.join(ROOT, "tests", "data"), os.path.join(ROOT, "samples")]


def one_run_table(paths, options=()):
    run = subprocess.run([TARVELLE, *options, "--json", *paths], capture_output=True, text=True)
    out = io.StringIO()
    json_table.write_table([json_table.row_of(d) for d in json_table.documents(run.stdout)], out)
    return out.getvalue()


class Recipes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.expected = one_run_table(PATHS)
        cls.models = dask_table.collect(PATHS)

    def test_rows_of_hand_worked_models(self):
        rows = list(csv.DictReader(io.StringIO(one_run_table(
            [os.path.join(ROOT, "samples", name) for name in ("unit_cube.obj", "groups_and_materials.obj")]
            + [os.path.join(ROOT, "tests", "data", "face_corner_fault_on_line_5.obj")]))))
        self.assertEqual(rows[0]["groups"], "1")
        self.assertEqual(rows[0]["triangles"], "12")
        self.assertEqual(rows[0]["closed"], "yes")
        self.assertAlmostEqual(float(rows[0]["volume"]), 1.0)
        self.assertAlmostEqual(float(rows[0]["area"]), 6.0)
        # An open surface at the root: not closed, so no volume.
        self.assertEqual([rows[1][k] for k in ("status", "groups", "triangles", "closed", "volume")],
                         ["1", "3", "32", "no", ""])
        self.assertAlmostEqual(float(rows[1]["area"]), 36 + 48 + 24 + 9.6569, places=3)
        self.assertNotEqual(rows[2]["status"], "1")
        self.assertEqual(rows[2]["triangles"], "")

    def test_inspection_adds_its_columns(self):
        models = [os.path.join(ROOT, "samples", name) for name in ("unit_cube.obj", "groups_and_materials.obj")]
        self.assertNotIn("solid", one_run_table(models).splitlines()[0])
        rows = list(csv.DictReader(io.StringIO(one_run_table(models, ["--inspect"]))))
        self.assertEqual([rows[0][k] for k in ("shells", "holes", "eulerCharacteristic", "solid")], ["1", "0", "2", "yes"])
        # Its open surface has a hole of four edges, so no Euler characteristic.
        self.assertEqual([rows[1][k] for k in ("holes", "openEdges", "orientable", "eulerCharacteristic", "solid")],
                         ["1", "4", "yes", "", "no"])
        env = dict(os.environ, TARVELLE=TARVELLE)
        run = subprocess.run([os.path.join(RECIPES, "parallel_table"), "--inspect", "-j", "2"],
                             input="\n".join(models) + "\n", capture_output=True, text=True, env=env)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, one_run_table(models, ["--inspect"]))

    def test_walk_matches_the_program(self):
        files = [row["file"] for row in csv.DictReader(io.StringIO(self.expected))]
        self.assertGreater(len(files), 20)
        self.assertEqual(self.models, files)

    def test_parallel_gathers_the_same_table(self):
        env = dict(os.environ, TARVELLE=TARVELLE)
        run = subprocess.run([os.path.join(RECIPES, "parallel_table"), "-j", "2"], input="\n".join(self.models) + "\n",
                             capture_output=True, text=True, env=env)
        self.assertEqual(run.returncode, 1, run.stderr)  # some test data fail on purpose
        self.assertEqual(run.stdout, self.expected)
        # A job of one file prints a whole document: the same row.
        one = subprocess.run([os.path.join(RECIPES, "parallel_table")], input=self.models[-1] + "\n",
                             capture_output=True, text=True, env=env)
        self.assertEqual(one.returncode, 0, one.stderr)
        self.assertEqual(one.stdout.splitlines()[1], self.expected.splitlines()[-1])

    def test_dask_gathers_the_same_table(self):
        env = dict(os.environ, TARVELLE=TARVELLE)
        run = subprocess.run(["/usr/bin/python3", os.path.join(RECIPES, "dask_table.py"), "--workers", "2", *PATHS],
                             capture_output=True, text=True, env=env, timeout=240)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stdout, self.expected)


# Stands in for tarvelle and dies as an out-of-memory kill would: the files
# before the first named "*dies_here*" are told by the real program, then a
# record is begun and the process is killed.
DYING = """#!/usr/bin/python3
import os, signal, subprocess, sys
args = sys.argv[1:]
end = args.index("--") + 1
files = args[end:]
cut = next((k for k, f in enumerate(files) if "dies_here" in f), len(files))
if cut:
    subprocess.run([%r, *args[:end], *files[:cut]])
if cut < len(files):
    sys.stdout.write('{"file": "')
    sys.stdout.flush()
    os.kill(os.getpid(), signal.SIGKILL)
"""


class RecipesWhenTarvelleDies(unittest.TestCase):
    """A batch whose program dies part way still gives one row per model:
    those it told as it told them, the others "crashed"."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tarvelle-recipes-")
        cls.models = []
        for k in range(1, 10):
            name = "m%d%s.obj" % (k, "_dies_here" if k == 5 else "")
            shutil.copy(os.path.join(ROOT, "samples", "unit_cube.obj"), os.path.join(cls.folder, name))
            cls.models.append(os.path.join(cls.folder, name))
        cls.wrapper = os.path.join(cls.folder, "dying_tarvelle")
        with open(cls.wrapper, "w") as out:
            out.write(DYING % TARVELLE)
        os.chmod(cls.wrapper, stat.S_IRWXU)
        cls.expected = list(csv.DictReader(io.StringIO(one_run_table(cls.models))))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def check_rows(self, run):
        self.assertEqual(run.returncode, 1, run.stderr)
        rows = list(csv.DictReader(io.StringIO(run.stdout)))
        self.assertEqual([row["file"] for row in rows], self.models)
        crashed = [k for k, row in enumerate(rows) if row["status"] != "1"]
        # The model it died at is crashed, and only models of its batch after it may be.
        self.assertIn(4, crashed)
        self.assertEqual(crashed, list(range(4, crashed[-1] + 1)))
        for k, row in enumerate(rows):
            if k in crashed:
                self.assertEqual(row["status"], "crashed (signal 9)")
                self.assertEqual(row["triangles"], "")
            else:
                self.assertEqual(row, self.expected[k])

    def test_parallel_gives_every_row(self):
        env = dict(os.environ, TARVELLE=self.wrapper)
        self.check_rows(subprocess.run([os.path.join(RECIPES, "parallel_table"), "-j", "2", "-n", "3"],
                                       input="\n".join(self.models) + "\n", capture_output=True, text=True,
                                       env=env))

    def test_dask_gives_every_row(self):
        env = dict(os.environ, TARVELLE=self.wrapper)
        self.check_rows(subprocess.run(["/usr/bin/python3", os.path.join(RECIPES, "dask_table.py"), "--workers", "2",
                                        self.folder], capture_output=True, text=True, env=env, timeout=240))

    def test_null_measures_are_empty_cells(self):
        # An area past the largest double is null in JSON.
        huge = os.path.join(ROOT, "tests", "data", "area_overflows_to_null.obj")
        rows = list(csv.DictReader(io.StringIO(one_run_table([huge, self.models[0]]))))
        self.assertEqual([rows[0][k] for k in ("status", "triangles", "closed", "area")], ["1", "1", "no", ""])
        self.assertEqual(rows[1]["area"], "6.0")


if __name__ == "__main__":
    unittest.main()
