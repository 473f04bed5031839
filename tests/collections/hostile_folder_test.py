#!/usr/bin/python3
"""Runs over a collection that fights back: links at the pictures' names, a
linked subfolder in the folder of pictures, a FIFO named like a model, a
model whose texture has its picture's name, a name that is not UTF-8, a
disk that fills (a file size limit stands in for it), and signals part way.
Needs TARVELLE, the built program, in the environment."""
import base64
import json
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLES = os.path.join(ROOT, "samples")
TARVELLE = os.environ["TARVELLE"]
# No display: the pictures are drawn through EGL.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
PNG_START = b"\x89PNG\r\n\x1a\n"
PNG_END = b"IEND\xaeB`\x82"


def run(*args, **options):
    return subprocess.run([TARVELLE, *args], capture_output=True, env=ENV, timeout=120, **options)


def whole_png(path):
    with open(path, "rb") as picture:
        data = picture.read()
    return data.startswith(PNG_START) and data.endswith(PNG_END)


def lines_of(text):
    return [line for line in text.decode(errors="replace").splitlines() if line.startswith("tarvelle: ")]


def cube_with_groups(count):
    """A model whose record is long: count cubes, each its own group."""
    lines = []
    for g in range(count):
        lines.append("g part%d" % g)
        for x, y, z in ((0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)):
            lines.append("v %d %d %d" % (x + 2 * g, y, z))
        b = 8 * g
        for f in ((1, 4, 3, 2), (5, 6, 7, 8), (1, 2, 6, 5), (2, 3, 7, 6), (3, 4, 8, 7), (4, 1, 5, 8)):
            lines.append("f " + " ".join(str(b + k) for k in f))
    return "\n".join(lines) + "\n"


class HostileFolder(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tarvelle-hostile-")
        self.models = os.path.join(self.root, "models")
        self.out = os.path.join(self.root, "out")
        os.makedirs(os.path.join(self.models, "sub"))
        os.makedirs(self.out)
        os.makedirs(os.path.join(self.root, "elsewhere"))
        shutil.copy(os.path.join(SAMPLES, "unit_cube.obj"), os.path.join(self.models, "a.obj"))
        shutil.copy(os.path.join(SAMPLES, "unit_cube.obj"), os.path.join(self.models, "sub", "b.obj"))
        os.mkfifo(os.path.join(self.models, "c_fifo.obj"))
        # The textured cube, its texture named as its picture will be.
        with open(os.path.join(SAMPLES, "textured_cube.obj")) as obj:
            text = obj.read().replace("textured_cube.mtl", "d.mtl")
        with open(os.path.join(self.models, "d.obj"), "w") as obj:
            obj.write(text)
        with open(os.path.join(SAMPLES, "textured_cube.mtl")) as mtl:
            text = mtl.read().replace("textured_cube.bmp", "d.png")
        with open(os.path.join(self.models, "d.mtl"), "w") as mtl:
            mtl.write(text)
        shutil.copy(os.path.join(SAMPLES, "textured_cube.bmp"), os.path.join(self.models, "d.png"))
        # In the folder of pictures: a link at a picture's name, a linked subfolder.
        with open(os.path.join(self.root, "victim.txt"), "w") as victim:
            victim.write("victim\n")
        os.symlink("../victim.txt", os.path.join(self.out, "a.png"))
        os.symlink("../elsewhere", os.path.join(self.out, "sub"))

    def tearDown(self):
        shutil.rmtree(self.root)

    def read(self, *parts):
        with open(os.path.join(self.root, *parts), "rb") as f:
            return f.read()

    def test_json_refuses_the_fifo_and_goes_on(self):
        done = run("--json", self.models)
        self.assertEqual(done.returncode, 1)
        records = [json.loads(line) for line in done.stdout.decode().splitlines()]
        self.assertEqual([os.path.relpath(r["file"], self.models) for r in records],
                         ["a.obj", "c_fifo.obj", "d.obj", "sub/b.obj"])
        fifo = records[1]
        self.assertEqual(fifo["load"]["status"], 0)
        self.assertIn("not a regular file", fifo["load"]["reason"])
        self.assertEqual(fifo["bytes"], 0)
        self.assertEqual(records[0]["bytes"], os.path.getsize(os.path.join(self.models, "a.obj")))
        self.assertTrue(all(r["load"]["status"] == 1 for r in records if r is not fifo))
        self.assertEqual(len(lines_of(done.stderr)), 1)

    def test_pictures_stay_in_their_folder_and_spare_what_was_read(self):
        texture = self.read("models", "d.png")
        done = run("--screenshot", self.out + "/", "--size", "64x48", self.models)
        self.assertEqual(done.returncode, 1)
        told = lines_of(done.stderr)
        self.assertEqual(len(told), 2, told)  # the FIFO and the linked subfolder
        self.assertIn("not a regular file", told[0])
        self.assertIn(os.path.join(self.out, "sub") + ": is a link", told[1])
        # The link at a.png was replaced, not written through.
        self.assertEqual(self.read("victim.txt"), b"victim\n")
        self.assertFalse(os.path.islink(os.path.join(self.out, "a.png")))
        self.assertTrue(whole_png(os.path.join(self.out, "a.png")))
        self.assertEqual(os.listdir(os.path.join(self.root, "elsewhere")), [])
        self.assertEqual(sorted(os.listdir(self.out)), ["a.png", "d.png", "sub"])

        # Into the models' own folder: d's picture would replace its texture.
        done = run("--screenshot", self.models + "/", "--size", "64x48", self.models)
        self.assertEqual(done.returncode, 1)
        told = lines_of(done.stderr)
        self.assertTrue(any("d.png: refusing to write over" in line and "--force" in line for line in told), told)
        self.assertEqual(self.read("models", "d.png"), texture)
        self.assertTrue(whole_png(os.path.join(self.models, "a.png")))
        forced = run("--force", "--screenshot", self.models + "/", "--size", "64x48",
                     os.path.join(self.models, "d.obj"))
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertTrue(whole_png(os.path.join(self.models, "d.png")))

        # One picture over its own model.
        model = os.path.join(self.models, "a.obj")
        before = self.read("models", "a.obj")
        done = run("--screenshot", model, "--size", "32x32", model)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(self.read("models", "a.obj"), before)

    def test_an_earlier_picture_spares_a_later_models_texture(self):
        # a.obj comes first; its picture a.png is b.obj's texture.
        folder = os.path.join(self.root, "later")
        shutil.copytree(os.path.join(ROOT, "tests", "data", "earlier_picture_over_later_texture"), folder)
        texture = self.read("later", "a.png")
        for jobs in ("1", "4"):
            done = run("--jobs", jobs, "--screenshot", folder + "/", "--size", "32x32", folder)
            self.assertEqual(done.returncode, 1, jobs)
            told = lines_of(done.stderr)
            self.assertEqual(len(told), 1, told)
            self.assertIn("a.png: refusing to write over", told[0])
            self.assertIn("--force", told[0])
            self.assertEqual(self.read("later", "a.png"), texture, jobs)
            self.assertTrue(whole_png(os.path.join(folder, "b.png")))
            self.assertEqual(sorted(n for n in os.listdir(folder) if n.startswith(".")), [])
        # A file there that no model read is still replaced.
        with open(os.path.join(folder, "b.png"), "wb") as old:
            old.write(b"old")
        done = run("--screenshot", folder + "/", "--size", "32x32", os.path.join(folder, "b.obj"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(whole_png(os.path.join(folder, "b.png")))
        forced = run("--force", "--screenshot", folder + "/", "--size", "32x32", folder)
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertTrue(whole_png(os.path.join(folder, "a.png")))

    def test_a_full_disk_keeps_the_old_picture_and_the_batch_goes_on(self):
        pictures = os.path.join(self.root, "full")
        os.makedirs(pictures)
        with open(os.path.join(pictures, "d.png"), "wb") as old:
            old.write(b"old")

        def small_disk():
            # Writes past 1 KiB fail as on a full disk, as under "ulimit -f":
            # the SIGXFSZ that comes with them must not end the batch.
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

        models = [os.path.join(self.models, name) for name in ("a.obj", "d.obj", "sub/b.obj")]
        done = run("--screenshot", pictures + "/", "--size", "120x90", *models, preexec_fn=small_disk)
        self.assertEqual(done.returncode, 1)
        told = lines_of(done.stderr)
        self.assertEqual(len(told), 1, told)
        self.assertIn(os.path.join(pictures, "d.png") + ": cannot write: File too large", told[0])
        self.assertEqual(self.read("full", "d.png"), b"old")
        self.assertTrue(whole_png(os.path.join(pictures, "a.png")))
        self.assertTrue(whole_png(os.path.join(pictures, "b.png")))
        # No temporary file is left behind.
        self.assertEqual(sorted(os.listdir(pictures)), ["a.png", "b.png", "d.png"])

        # A device that is full: one line, status 1.
        done = run("--screenshot", "/dev/full", "--size", "32x32", models[0])
        self.assertEqual(done.returncode, 1)
        self.assertEqual(lines_of(done.stderr), ["tarvelle: /dev/full: cannot write: No space left on device"])

    def test_an_export_past_a_file_size_limit_is_told_and_keeps_the_old_file(self):
        model = os.path.join(ROOT, "tests", "data", "hostile", "written_past_a_file_size_limit.obj")
        export = os.path.join(self.root, "export.obj")
        with open(export, "w") as old:
            old.write("old\n")
        before = sorted(os.listdir(self.root))
        done = run("--export-obj", export, model,
                   preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (256, 256)))
        self.assertEqual(done.returncode, 1, done.stderr)
        told = lines_of(done.stderr)
        self.assertEqual(len(told), 1, told)
        self.assertIn("File too large", told[0])
        self.assertEqual(self.read("export.obj"), b"old\n")
        self.assertEqual(sorted(os.listdir(self.root)), before)

    def test_a_name_that_is_not_utf8_keeps_its_bytes(self):
        odd = os.path.join(os.fsencode(self.models), b"caf\xe9.obj")
        shutil.copy(os.path.join(self.models, "a.obj"), odd)
        plain = os.path.join(self.models, "a.obj")
        done = run("--json", odd, plain)
        records = [json.loads(line) for line in done.stdout.decode().splitlines()]
        self.assertEqual(base64.b64decode(records[0]["fileBytes"]), odd)
        self.assertIn("\ufffd", records[0]["file"])
        self.assertNotIn("fileBytes", records[1])
        self.assertEqual(list(records[1])[:3], ["file", "bytes", "seconds"])

    def test_texture_warnings_in_plain_words(self):
        os.remove(os.path.join(self.models, "d.png"))
        done = run("--screenshot", os.path.join(self.root, "d.png"), "--size", "32x32",
                   os.path.join(self.models, "d.obj"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(lines_of(done.stderr), ["tarvelle: warning: cannot open texture %s: No such file or directory"
                                                 % os.path.join(self.models, "d.png")])

    def test_size_past_the_gl_is_refused_at_once(self):
        done = run("--screenshot", os.path.join(self.out, "big.png"), "--size", "16384x16384",
                   os.path.join(self.models, "a.obj"))
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertEqual(lines_of(done.stderr), ["tarvelle: --size 16384x16384 is larger than the GL here can draw"])


class Interrupted(unittest.TestCase):
    """A signal part way ends the run with 128 + the signal, and leaves whole
    records and pictures only."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tarvelle-signal-")
        self.model = os.path.join(self.root, "a.obj")
        shutil.copy(os.path.join(SAMPLES, "unit_cube.obj"), self.model)
        # A pipe given by name is waited for: the run stops there for sure.
        self.pipe = os.path.join(self.root, "waits.obj")
        os.mkfifo(self.pipe)

    def tearDown(self):
        shutil.rmtree(self.root)

    def start(self, *args):
        # Whoever started the tests may have had SIGINT ignored, which the
        # program would then keep.
        return subprocess.Popen([TARVELLE, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV,
                                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))

    def test_json_ends_between_records(self):
        for jobs in ("1", "2"):
            process = self.start("--jobs", jobs, "--json", self.model, self.pipe, self.model)
            first = process.stdout.readline()
            process.send_signal(signal.SIGTERM)
            rest, _ = process.communicate(timeout=30)
            self.assertEqual(process.returncode, 143)
            self.assertEqual(json.loads(first)["file"], self.model)
            self.assertEqual(rest, b"")

    def test_a_record_being_written_is_completed(self):
        # A record larger than a pipe holds: the write waits for the reader.
        big = os.path.join(self.root, "big.obj")
        with open(big, "w") as out:
            out.write(cube_with_groups(400))
        process = self.start("--json", big, self.model)
        # Its first bytes are out: the rest of the record waits in the write.
        first = process.stdout.read1(1)
        process.send_signal(signal.SIGINT)
        rest, _ = process.communicate(timeout=30)
        out = first + rest
        self.assertEqual(process.returncode, 130)
        records = [json.loads(line) for line in out.decode().splitlines()]
        self.assertEqual([r["file"] for r in records], [big])
        self.assertGreater(len(out), 1 << 16)

    def test_pictures_end_whole(self):
        pictures = os.path.join(self.root, "pictures")
        process = self.start("--screenshot", pictures + "/", "--size", "64x48", self.model, self.pipe, self.model)
        deadline = time.monotonic() + 60
        while not os.path.exists(os.path.join(pictures, "a.png")) and time.monotonic() < deadline:
            time.sleep(0.05)
        process.send_signal(signal.SIGINT)
        process.communicate(timeout=30)
        self.assertEqual(process.returncode, 130)
        self.assertEqual(os.listdir(pictures), ["a.png"])
        self.assertTrue(whole_png(os.path.join(pictures, "a.png")))


    def test_a_picture_held_back_leaves_nothing(self):
        # a's picture waits for the end of the run, as a.png is there; b's
        # is written at once, so once it is there a's is held.
        pictures = os.path.join(self.root, "pictures")
        os.makedirs(pictures)
        with open(os.path.join(pictures, "a.png"), "wb") as old:
            old.write(b"old")
        other = os.path.join(self.root, "b.obj")
        shutil.copy(self.model, other)
        process = self.start("--screenshot", pictures + "/", "--size", "64x48", self.model, other, self.pipe)
        deadline = time.monotonic() + 60
        while not os.path.exists(os.path.join(pictures, "b.png")) and time.monotonic() < deadline:
            time.sleep(0.05)
        process.send_signal(signal.SIGTERM)
        process.communicate(timeout=30)
        self.assertEqual(process.returncode, 143)
        self.assertEqual(sorted(os.listdir(pictures)), ["a.png", "b.png"])
        with open(os.path.join(pictures, "a.png"), "rb") as kept:
            self.assertEqual(kept.read(), b"old")

if __name__ == "__main__":
    unittest.main()
