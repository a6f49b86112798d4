#!/usr/bin/env python3
"""Feeds kelptool damaged media and reports every run that crashes, hangs or trips a sanitizer.

Each round damages a few bytes of a D64 image with files (mostly its directory track), a T64
archive, a GEOS file in CVT form, a P00 container in a PC folder, or a disk in the simulated
drive, then runs the commands a user would on it: list, read every file, check, repair,
delete, write, wipe, copy. A round is deterministic by its number, and a
failing round's input is kept as caseN.* in the output folder.

    tools/fuzz/mutated_media.py build/asan/bin/kelptool 200 [OUTPUT-FOLDER]

Not part of the test suite: it takes minutes, and the sanitizer build is what makes it useful.
"""
import os
import random
import subprocess
import sys

from media_bytes import CVT_SIGNATURE, cvt_file

KELPTOOL = sys.argv[1]
ROUNDS = int(sys.argv[2])
OUT = sys.argv[3] if len(sys.argv) > 3 else "/tmp/kelpton-fuzz"
WORK = os.path.join(OUT, "work")
os.makedirs(WORK, exist_ok=True)
ENV = dict(os.environ, ASAN_OPTIONS="exitcode=99", UBSAN_OPTIONS="halt_on_error=1:exitcode=98")


def run(args):
    try:
        r = subprocess.run([KELPTOOL] + args, env=ENV, capture_output=True, timeout=20)
        return r.returncode, r.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return "TIMEOUT", ""


def work(name):
    return os.path.join(WORK, name)


def fresh(path, *args):
    if os.path.exists(path):
        os.remove(path)
    run(["new", path] + list(args))


def block_offset(track, sector):
    spt = lambda t: 21 if t <= 17 else 19 if t <= 24 else 18 if t <= 30 else 17
    return (sum(spt(t) for t in range(1, track)) + sector) * 256


def setup():
    rnd = random.Random(0)
    inputs = []
    for i, size in enumerate([100, 3000, 20000, 254, 0]):
        inputs.append(work("in%d" % i))
        open(inputs[-1], "wb").write(bytes(rnd.randrange(256) for _ in range(size)))
    fresh(work("base.d64"), "BASE,B1")
    for i, path in enumerate(inputs):
        run(["write", work("base.d64"), path, "--name", "F%d" % i])
    fresh(work("base.t64"))
    for i in range(3):
        run(["write", work("base.t64"), inputs[i], "--name", "T%d" % i])
    table = bytearray(254)
    table[0:4] = bytes([2, 254, 1, 100])
    cvts = [cvt_file(False, bytes(600)), cvt_file(True, bytes(254 * 3), bytes(table))]
    return open(work("base.d64"), "rb").read(), open(work("base.t64"), "rb").read(), cvts


def damaged_image(rnd, image):
    data = bytearray(image)
    for _ in range(rnd.randint(1, 12)):
        if rnd.random() < 0.6:
            at = block_offset(18, rnd.randint(0, 18)) + rnd.randint(0, 255)
        else:
            at = rnd.randrange(len(data))
        data[at] = rnd.randrange(256)
    path = work("f.d64")
    commands = [["dir", path], ["validate", "--check", path]]
    commands += [["read", path, "F%d" % i, work("out")] for i in range(5)]
    commands += [["validate", path], ["delete", path, "F1"],
                 ["write", path, work("in1"), "--name", "NEW"], ["wipe", path]]
    return data, path, commands


def damaged_tape(rnd, tape):
    data = bytearray(tape)
    for _ in range(rnd.randint(1, 8)):
        limit = min(len(data), 64 + 32 * 32) if rnd.random() < 0.8 else len(data)
        data[rnd.randrange(limit)] = rnd.randrange(256)
    if rnd.random() < 0.2:
        data = data[:rnd.randrange(len(data))]
    path = work("f.t64")
    commands = [["dir", path], ["validate", path]]
    commands += [["read", path, "T%d" % i, work("out")] for i in range(3)]
    commands += [["delete", path, "T1"], ["write", path, work("in1"), "--name", "NEW"]]
    return data, path, commands


def damaged_cvt(rnd, cvts):
    data = bytearray(rnd.choice(cvts))
    for _ in range(rnd.randint(1, 6)):
        at = rnd.randrange(min(len(data), 254 * 3)) if rnd.random() < 0.8 else rnd.randrange(len(data))
        if 30 <= at < 30 + len(CVT_SIGNATURE) and rnd.random() < 0.8:
            continue  # mostly keep the signature, so the GEOS paths run
        data[at] = rnd.randrange(256)
    if rnd.random() < 0.2:
        data = data[:rnd.randrange(len(data))]
    image = work("g.d64")
    fresh(image, "G")
    path = work("doc.cvt")
    name = "GeoPaint Doc"
    commands = [["write", image, path], ["dir", image], ["validate", "--check", image],
                ["read", image, name, work("out")], ["validate", image],
                ["delete", image, name], ["validate", "--check", image]]
    return data, path, commands


def damaged_container(rnd, container):
    data = bytearray(container)
    for _ in range(rnd.randint(1, 4)):
        data[rnd.randrange(min(len(data), 40))] = rnd.randrange(256)
    if rnd.random() < 0.2:
        data = data[:rnd.randrange(len(data))]
    folder = work("pc")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    path = os.path.join(folder, "GAME.P00")
    image = work("p.d64")
    fresh(image, "P")
    commands = [["dir", folder + "/"], ["read", folder + "/", "GAME", work("out")],
                ["copy", folder + "/", "GAME", image], ["rename", folder + "/", "GAME", "PLAY"],
                ["delete", folder + "/", "PLAY"], ["validate", "--check", image]]
    return data, path, commands


def damaged_disk_in_drive(rnd, image):
    data, _, _ = damaged_image(rnd, image)
    path = work("drive.d64")
    ENV["KELPTON_HOME"] = WORK
    ENV["KELPTON_DRIVES"] = "8=1541:" + path
    bus = ["--port", "1"]
    commands = [["dir", "drive:8"] + bus, ["read", "drive:8", "F0", work("out")] + bus,
                ["read", "drive:8", "F3", work("out")] + bus, ["delete", "drive:8", "F1"] + bus,
                ["validate", "drive:8"] + bus, ["dir", "drive:8"] + bus]
    return data, path, commands


def main():
    image, tape, cvts = setup()
    container = b"C64File\0" + b"GAME".ljust(17, b"\0") + b"\0" + bytes(range(256)) * 3
    failures = 0
    for n in range(ROUNDS):
        rnd = random.Random(n)
        kind = rnd.random()
        if kind < 0.5:
            data, path, commands = damaged_image(rnd, image)
        elif kind < 0.7:
            data, path, commands = damaged_tape(rnd, tape)
        elif kind < 0.8:
            data, path, commands = damaged_cvt(rnd, cvts)
        elif kind < 0.9:
            data, path, commands = damaged_container(rnd, container)
        else:
            data, path, commands = damaged_disk_in_drive(rnd, image)
        open(path, "wb").write(data)
        for command in commands:
            code, err = run(command)
            if code in ("TIMEOUT", 98, 99) or (isinstance(code, int) and code < 0):
                failures += 1
                keep = os.path.join(OUT, "case%d%s" % (n, os.path.splitext(path)[1]))
                open(keep, "wb").write(data)
                print("round %d: %s ended %s; input kept as %s\n%s" % (n, command[0], code, keep, err[:800]))
                break
    print("%d rounds, %d failures" % (ROUNDS, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
