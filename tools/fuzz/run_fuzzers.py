#!/usr/bin/env python3
"""Runs the libFuzzer targets of the fuzz preset and keeps a ledger of what they did.

    cmake --preset fuzz && cmake --build --preset fuzz -j2
    tools/fuzz/run_fuzzers.py seeds                      # seed corpora from fixtures, cc1541, cbmconvert
    tools/fuzz/run_fuzzers.py run --runs 1000000 d64 t64 # or --time SECONDS; no name: every target
    tools/fuzz/run_fuzzers.py top-up [--goal N] [targets] # runs each target until the ledger reaches its goal
    tools/fuzz/run_fuzzers.py report                     # runs, executions and coverage per target
    tools/fuzz/run_fuzzers.py keep [targets]             # refresh the committed seeds, tests/fuzz/seeds
    tools/fuzz/run_fuzzers.py record NAME                # adds a run stopped by hand (runner first)
    tools/fuzz/run_fuzzers.py image FINDING OUT.d64      # a d64 finding as a plain image

Each target runs alone at a low priority (nice 5) (one process, no -jobs), on its own corpus in
build/fuzz/corpus/NAME, with the seeds as a second, read-only corpus. A crash, hang, leak or
sanitizer report lands in build/fuzz/findings/NAME/; every run is appended to
build/fuzz/ledger.json, whose totals the report prints. A finding becomes a file in
tests/data/damaged/ with the test that shows it fixed.
"""
import argparse
import fcntl
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from media_bytes import cvt_file

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build", "fuzz")
BIN = os.path.join(BUILD, "bin")
SEEDS = os.path.join(BUILD, "seeds")
CORPUS = os.path.join(BUILD, "corpus")
FINDINGS = os.path.join(BUILD, "findings")
LEDGER = os.path.join(BUILD, "ledger.json")
MEDIA = os.path.join(ROOT, "..", "..", "shared", "testdata", "realworld-media")
if not os.path.isdir(MEDIA):
    MEDIA = "/work/shared/testdata/realworld-media"
DAMAGED = os.path.join(ROOT, "tests", "data", "damaged")
KEPT = os.path.join(ROOT, "tests", "fuzz", "seeds")
# Bytes of committed seeds per target: the replay test runs them all in every CI build.
KEPT_BUDGET = {"d7x": 48 * 1024, "g64": 48 * 1024, "resource": 40 * 1024}
KEPT_DEFAULT = 16 * 1024
KEPT_FILES = 40
KEPT_REAL_MAX = 24 * 1024

# Per target: the longest input worth mutating and the time one input may take.
TARGETS = {
    "d64": {"max_len": 16384, "timeout": 10},
    "t64": {"max_len": 2048, "timeout": 10},
    "cvt": {"max_len": 32768, "timeout": 10},
    "d7x": {"max_len": 65536, "timeout": 10},
    "p00": {"max_len": 4096, "timeout": 10},
    "settings": {"max_len": 4096, "timeout": 10},
    "keyfile": {"max_len": 4096, "timeout": 10},
    "cmdtable": {"max_len": 8192, "timeout": 10},
    "resource": {"max_len": 65536, "timeout": 10},
    "help": {"max_len": 65536, "timeout": 10},
    "catalogue": {"max_len": 4096, "timeout": 10},
    "bus": {"max_len": 16384, "timeout": 10},
    "busline": {"max_len": 4096, "timeout": 10},
    "viewer": {"max_len": 32768, "timeout": 10},
    "g64": {"max_len": 65536, "timeout": 10},
    "listing": {"max_len": 4096, "timeout": 10},
    "fast": {"max_len": 32768, "timeout": 10},
}


# Inputs each target must have run in all (the ledger adds its runs up).
# busline, the bus replies over the simulated wire, runs a few dozen inputs a second: it has
# no count to reach; bus feeds it the same replies without the wire.
GOALS = {name: 10_000_000 if name in ("d64", "t64", "cvt") else 1_000_000 for name in TARGETS}
GOALS["busline"] = 0


# ---- disk inputs: the block order of tests/fuzz/DiskFromInput.h ----

def sectors_of(track):
    return 21 if track <= 17 else 19 if track <= 24 else 18 if track <= 30 else 17


def track_offset(track):
    return sum(sectors_of(t) for t in range(1, track)) * 256


def track_order(tracks):
    order = [18]
    for d in range(1, tracks):
        if 18 - d >= 1:
            order.append(18 - d)
        if 18 + d <= tracks:
            order.append(18 + d)
    return order


def d64_to_input(image):
    """A plain D64 image as a fuzz input (None for other sizes)."""
    sizes = {174848: (35, False), 175531: (35, True), 196608: (40, False), 197376: (40, True)}
    if len(image) not in sizes:
        return None
    tracks, errors = sizes[len(image)]
    head = (1 if tracks == 40 else 0) | (2 if errors else 0) | (4 if tracks == 40 else 0)
    blocks = track_offset(tracks + 1)
    out = bytearray([head])
    if errors:
        out += image[blocks:]
    for t in track_order(tracks):
        out += image[track_offset(t):track_offset(t) + sectors_of(t) * 256]
    return bytes(out.rstrip(b"\0")) or b"\0"


def input_to_d64(data):
    head = data[0] if data else 0
    tracks = 40 if head & 1 else 35
    errors = bool(head & 2)
    blocks = track_offset(tracks + 1)
    image = bytearray(blocks + (blocks // 256 if errors else 0))
    pos = 1
    if errors:
        chunk = data[pos:pos + blocks // 256]
        image[blocks:blocks + len(chunk)] = chunk
        pos += blocks // 256
    for t in track_order(tracks):
        n = sectors_of(t) * 256
        chunk = data[pos:pos + n]
        image[track_offset(t):track_offset(t) + len(chunk)] = chunk
        pos += n
    return bytes(image)


def d7x_to_input(image):
    """A plain D71 or D81 image as a fuzz input for the d7x target (None for other sizes)."""
    if len(image) in (349696, 351062):
        tracks, d81, dir_track = 70, False, 18
        sectors = lambda t: sectors_of(t if t <= 35 else t - 35)
    elif len(image) in (819200, 822400):
        tracks, d81, dir_track = 80, True, 40
        sectors = lambda t: 40
    else:
        return None
    blocks = sum(sectors(t) for t in range(1, tracks + 1))
    errors = len(image) > blocks * 256
    offset = lambda track: sum(sectors(t) for t in range(1, track)) * 256
    order = [dir_track] + ([] if d81 else [53])
    for d in range(1, tracks):
        for t in (dir_track - d, dir_track + d):
            if 1 <= t <= tracks and t not in order:
                order.append(t)
    out = bytearray([(1 if d81 else 0) | (2 if errors else 0)])
    if errors:
        out += image[blocks * 256:]
    for t in order:
        out += image[offset(t):offset(t) + sectors(t) * 256]
    return bytes(out.rstrip(b"\0")) or b"\0"


# ---- seeds ----

def put(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def quiet(args, cwd=None):
    return subprocess.run(args, cwd=cwd, capture_output=True).returncode == 0


def t64_bytes(files, directory_size=8):
    header = bytearray(64)
    header[0:32] = b"C64S tape image file".ljust(32, b"\0")
    header[0x20:0x22] = bytes([0, 1])
    header[0x22:0x24] = directory_size.to_bytes(2, "little")
    header[0x24:0x26] = len(files).to_bytes(2, "little")
    header[0x28:0x40] = b"SEED TAPE".ljust(24, b" ")
    slots = bytearray(32 * directory_size)
    data = bytearray()
    offset = 64 + len(slots)
    for i, (name, body) in enumerate(files):
        start = 0x0801
        s = slots[32 * i:32 * i + 32]
        s[0], s[1] = 1, 0x82
        s[2:4] = start.to_bytes(2, "little")
        s[4:6] = (start + len(body)).to_bytes(2, "little")
        s[8:12] = (offset + len(data)).to_bytes(4, "little")
        s[16:32] = name.ljust(16, b" ")
        slots[32 * i:32 * i + 32] = s
        data += body
    return bytes(header + slots + data)


def picture_formats(table):
    """(load address, file size) of each format line of a kl-image.cfg table, in order."""
    formats = []
    for line in table.splitlines():
        m = re.match(r'\s*"[^"]*"\s+(\d+)\s+(\d+)', line)
        if m:
            formats.append((int(m.group(1)), int(m.group(2))))
    return formats


def g64_directory_first(g64, keep=8):
    """A G64 rewritten so its directory track and the tracks around it come first in the
    file (the track table says where each lies), and only `keep` tracks are kept: an input
    cut short still holds the tracks that matter."""
    count = g64[9]
    slot = g64[10] | g64[11] << 8
    offsets = [int.from_bytes(g64[12 + 4 * h:16 + 4 * h], "little") for h in range(count)]
    speeds = g64[12 + 4 * count:12 + 8 * count]
    order = [2 * (t - 1) for t in track_order(35)][:keep]
    table = [0] * count
    body = b""
    start = 12 + 8 * count
    for h in order:
        if h < count and offsets[h]:
            length = g64[offsets[h]] | g64[offsets[h] + 1] << 8
            table[h] = start + len(body)
            body += g64[offsets[h]:offsets[h] + 2 + length].ljust(2 + slot, b"\0")
    return (g64[:12] + b"".join(o.to_bytes(4, "little") for o in table) + speeds + body)


def bus_reply(data):
    """One reply of a drive in the bus targets' form: parts of 255 bytes, then the rest."""
    out = b""
    while len(data) >= 255:
        out += b"\xff" + data[:255]
        data = data[255:]
    return out + bytes([len(data)]) + data


def drive_session(image):
    """What a 1541 holding `image` says while the program detects it, reads its status and
    lists it and reads its first two files: the ROM texts, the status line, then the blocks
    in the order they are asked for (BAM, directory chain, file chains)."""
    if len(image) not in (174848, 175531):
        return None
    block = lambda t, s: image[track_offset(t) + 256 * s:track_offset(t) + 256 * s + 256]
    def chain(t, s, limit=40):
        out, seen = [], set()
        while 1 <= t <= 35 and s < sectors_of(t) and (t, s) not in seen and len(out) < limit:
            seen.add((t, s))
            out.append(block(t, s))
            t, s = out[-1][0], out[-1][1]
        return out
    blocks = [block(18, 0)]
    directory = chain(18, 1)
    blocks += directory
    files = [(e[3], e[4]) for d in directory for e in (d[i:i + 32] for i in range(0, 256, 32))
             if e[2] & 7 in (1, 2, 3)][:2]
    for t, s in files:
        blocks += chain(t, s)
    replies = [b"\xaa\xaa\xaa\xaa", b"1541", b"00, OK,00,00\r"] + blocks
    return b"".join(bus_reply(r) for r in replies)


GCR_CODES = [0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
             0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15]


def gcr(data):
    """Commodore GCR: every nibble a 5-bit code, 4 bytes into 5."""
    out = bytearray()
    for i in range(0, len(data), 4):
        bits = 0
        for b in data[i:i + 4]:
            bits = bits << 10 | GCR_CODES[b >> 4] << 5 | GCR_CODES[b & 15]
        out += bits.to_bytes(5, "big")
    return bytes(out)


def raw_sector(block, track, sector, disk_id=b"00"):
    """A record of the track and file readers (media/GcrDecode.h): the data block's first 256
    GCR bytes, the sector number, the header's 10 GCR bytes last first, the other 69."""
    check = 0
    for b in block:
        check ^= b
    data = gcr(bytes([7]) + block + bytes([check, 0, 0]))
    id2, id1 = disk_id[1], disk_id[0]
    header = gcr(bytes([8, sector ^ track ^ id2 ^ id1, sector, track, id2, id1, 15, 15]))
    return data[:256] + bytes([sector]) + header[::-1] + data[256:]


def fast_session(image, work):
    """The input of the fast target (tests/fuzz/FastFuzzer.cpp) for a 1541 holding `image`:
    the bus replies of its detections and status line, then what the routines send for the
    work `work` (0 and 1 a listing and two files, 2 the first tracks of a whole-disk copy,
    3 the link bytes of a validation)."""
    if len(image) not in (174848, 175531):
        return None
    block = lambda t, s: image[track_offset(t) + 256 * s:track_offset(t) + 256 * s + 256]
    disk_id = block(18, 0)[0xA2:0xA4]
    def chain(t, s, limit=12):
        out, seen = [], set()
        while 1 <= t <= 35 and s < sectors_of(t) and (t, s) not in seen and len(out) < limit:
            seen.add((t, s))
            out.append((t, s, block(t, s)))
            t, s = out[-1][2][0], out[-1][2][1]
        return out
    # Unit 8 a 1541, 9 to 11 silent; opening a drive for a listing or a file detects it once
    # more before that.
    alone = [b"\xaa\xaa\xaa\xaa", b"1541", b"", b"", b""]
    opened = [b"\xaa\xaa\xaa\xaa", b"1541"] + alone
    start = b"\x00"
    if work in (0, 1):
        directory = chain(18, 1)
        files = [(e[3], e[4]) for _, _, d in directory for e in (d[i:i + 32] for i in range(0, 256, 32))
                 if e[2] & 7 in (1, 2, 3)][:2]
        replies = [b"\xaa\xaa\xaa\xaa", b"1541", b"00, OK,00,00\r"] + opened * (1 + len(files))
        sent = start + b"".join(b + b"\x01" for _, _, b in [(18, 0, block(18, 0))] + directory)
        for t, s in files:
            sent += start
            if work == 0:
                sent += b"".join(b + b"\x01" for _, _, b in chain(t, s))
            else:
                sent += b"".join(raw_sector(b, bt, bs, disk_id) for bt, bs, b in chain(t, s))
    elif work == 2:
        replies = alone
        sent = start + b"".join(raw_sector(block(t, s), t, s, disk_id)
                                for t in (1, 2) for s in range(sectors_of(t)))
    else:
        replies = alone
        sent = start
        for t in (18, 1, 2):
            sent += b"".join(block(t, s)[:2] for s in reversed(range(sectors_of(t))))
    bus = b"".join(bus_reply(r) for r in replies)
    return bytes([work, len(bus) & 255, len(bus) >> 8]) + bus + sent


def make_seeds(args):
    shutil.rmtree(SEEDS, ignore_errors=True)
    basic = sorted(glob.glob(os.path.join(MEDIA, "basic", "*.prg")))
    work = tempfile.mkdtemp(prefix="kelpton-seeds-")
    try:
        # D64: the real-world images, and images cc1541 and cbmconvert wrote.
        images = sorted(glob.glob(os.path.join(MEDIA, "d64", "*.d64")))
        made = []
        for name, extra in [("plain", []), ("forty", ["-4"]), ("seqdel", ["-T", "SEQ"])]:
            path = os.path.join(work, "cc1541-%s.d64" % name)
            cmd = ["cc1541", "-n", "SEED " + name.upper()] + extra
            for prg in basic[:4]:
                cmd += ["-f", os.path.basename(prg)[:16].upper(), "-w", prg]
            cmd += ["-f", "LOOP", "-l", os.path.basename(basic[0])[:16].upper()]
            if quiet(cmd + [path]):
                made.append(path)
        path = os.path.join(work, "cbmconvert.d64")
        if quiet(["cbmconvert", "-v0", "-D4", path, "-n"] + basic):
            made.append(path)
        for path in images + made:
            data = d64_to_input(read(path))
            if data is not None:
                put("d64", os.path.basename(path), data)
        for path in glob.glob(os.path.join(DAMAGED, "*.d64")):
            data = d64_to_input(read(path))
            if data is not None:
                put("d64", "damaged-" + os.path.basename(path), data)

        # D71 and D81 images for the simulated drive's DOS.
        for ext in ("d71", "d81"):
            path = os.path.join(work, "cc1541." + ext)
            cmd = ["cc1541", "-n", "SEED " + ext.upper()]
            for prg in basic[:3]:
                cmd += ["-f", os.path.basename(prg)[:16].upper(), "-w", prg]
            if quiet(cmd + [path]):
                put("d7x", "cc1541." + ext, d7x_to_input(read(path)))
            path = os.path.join(work, "cbmconvert." + ext)
            if quiet(["cbmconvert", "-v0", "-D%so" % ext[2], path, "-n"] + basic[:3]):
                put("d7x", "cbmconvert." + ext, d7x_to_input(read(path)))

        # T64: the real-world archives and a few built here.
        for path in sorted(glob.glob(os.path.join(MEDIA, "t64", "*.t64"))):
            put("t64", os.path.basename(path), read(path))
        bodies = [(os.path.basename(p)[:16].upper().encode(), read(p)[2:]) for p in basic[:3]]
        put("t64", "made-three.t64", t64_bytes(bodies))
        put("t64", "made-empty.t64", t64_bytes([], 30))

        # CVT: the real-world file and small made ones.
        for path in sorted(glob.glob(os.path.join(MEDIA, "cvt", "*"))):
            put("cvt", os.path.basename(path), read(path))
        table = bytearray(254)
        table[0:6] = bytes([2, 254, 1, 100, 0, 0xFF])
        put("cvt", "made-seq.cvt", cvt_file(False, bytes(600)))
        put("cvt", "made-vlir.cvt", cvt_file(True, bytes(254 * 3), bytes(table)))

        # The viewer (tests/fuzz/ViewerFuzzer.cpp): the first byte picks the job. Tables
        # (0), pictures with the number of their format in the shipped table (1), GEOS files
        # (2) and GeoPaint pages (3).
        put("viewer", "kl-image.cfg", b"\x00" + read(os.path.join(ROOT, "data", "kl-image.cfg")))
        formats = picture_formats(read(os.path.join(ROOT, "data", "kl-image.cfg")).decode("latin-1"))
        for path in sorted(glob.glob(os.path.join(MEDIA, "pictures", "*"))):
            data = read(path)
            match = [i for i, (load, size) in enumerate(formats)
                     if len(data) == size and data[0] | data[1] << 8 == load]
            if match:
                put("viewer", os.path.basename(path), b"\x01" + bytes([match[0]]) + data)
        for path in sorted(glob.glob(os.path.join(MEDIA, "cvt", "*")) + glob.glob(os.path.join(MEDIA, "geos", "*"))):
            put("viewer", "geos-" + os.path.basename(path), b"\x02" + read(path))
            put("viewer", "paint-" + os.path.basename(path), b"\x03" + read(path))

        # G64: real and made D64 images turned into GCR tracks by kelptool, the directory
        # track first.
        kelptool = os.path.join(BIN, "kelptool")
        for path in images[:4] + made[:2]:
            out = os.path.join(work, "seed.g64")
            if quiet([kelptool, "g64", path, out]):
                put("g64", os.path.basename(path)[:-4] + ".g64", g64_directory_first(read(out)))

        # Listings: BASIC programs (first byte: mapping and load address, tests/fuzz/
        # ListingFuzzer.cpp) and machine code from the real-world disks' files.
        for i, path in enumerate(basic[:12]):
            put("listing", os.path.basename(path), bytes([1 + i % 3]) + read(path))
        for path in sorted(glob.glob(os.path.join(MEDIA, "p00", "*.P00")))[:4]:
            put("listing", "code-" + os.path.basename(path), b"\x10" + read(path)[26:][:8192])

        # P00 containers: the real-world ones and cbmconvert's.
        for path in sorted(glob.glob(os.path.join(MEDIA, "p00", "*"))):
            put("p00", os.path.basename(path), read(path))
        out = os.path.join(work, "pc64")
        os.makedirs(out)
        quiet(["cbmconvert", "-v0", "-P", "-n"] + basic[:3], cwd=out)
        for path in sorted(glob.glob(os.path.join(out, "*"))):
            put("p00", "cbmconvert-" + os.path.basename(path), read(path))

        # The program's own data files, as the build makes them.
        put("keyfile", "kelpton.key", read(os.path.join(ROOT, "data", "kelpton.key")))
        put("keyfile", "bindings.key", b"IMAGE2PC,F5,F5\r\nVIEW , ALTV ,Alt-V\r\nDELETE,CTRLD,x\r\n")
        for name in ("kelpton.cmd",):
            if os.path.exists(os.path.join(BIN, name)):
                put("cmdtable", name, read(os.path.join(BIN, name)))
        for name in ("kelpton.res", "kelptond.res"):
            if os.path.exists(os.path.join(BIN, name)):
                put("resource", name, read(os.path.join(BIN, name)))
        for name in ("kelpton.hlp", "kelptond.hlp"):
            if os.path.exists(os.path.join(BIN, name)):
                put("help", name, read(os.path.join(BIN, name)))
        settings = ("[Kelpton]\r\nPort=1\r\nCable=0\r\nDevice=8\r\nScreenMode=256\r\n"
                    "PathVirt=/home/user/d64/\r\nPathTape=/home/user/t64/\r\nPathDos=/home/user/\r\n"
                    "DiskMode=2\r\nSpeed=1\r\nSortList=3\r\nHelpFile=kelpton.hlp\r\n"
                    "ResFile=kelpton.res\r\nListName=files.lst\r\nMode1571=0\r\nShowDialog=1\r\n"
                    "IncludeError=0\r\nTrack40Mode=64\r\nOldRoutines=0\r\nDelay=120\r\n"
                    "VLBDelay=1\r\nKeyOff=1\r\nAutoTest=0\r\n")
        put("settings", "kelpton.cfg", settings.encode())
        put("catalogue", "files.lst",
            b"HELLO WORLD       PRG    17  WORK.D64\r\n"
            b"NOTES             SEQ     3  TAPE.T64\r\n"
            b"GAMES                        GAMES.D64\r\n"
            b"readme.txt        PC     120  /home/\r\n")

        # Replies of a drive on the bus (tests/fuzz/BusReplies.h): detection, the status
        # line, then the blocks a listing and the first two files take, from real disks.
        for path in images[:3] + made[:1]:
            session = drive_session(read(path))
            if session is not None:
                put("bus", "session-" + os.path.basename(path), session)
                put("busline", "session-" + os.path.basename(path), session)
            for work in range(4):
                seed = fast_session(read(path), work)
                if seed is not None:
                    put("fast", "work%d-%s" % (work, os.path.basename(path)), seed)
        for name, replies in [
                ("status-ok", [b"00, OK,00,00\r"]),
                ("errors", [b"21,READ ERROR,18,01\r", b"73,CBM DOS V2.6 1541,00,00\r"]),
                ("rom-1581", [b"1581", b"00, OK,00,00\r"]),
                ("rom-1571", [b"\xff\xff\xff\xff", b"1571", b"00, OK,00,00\r"]),
                ("silent", [b"", b"", b""])]:
            data = b"".join(bus_reply(r) for r in replies)
            put("bus", name, data)
            put("busline", name, data)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for target in sorted(TARGETS):
        folder = os.path.join(SEEDS, target)
        count = len(os.listdir(folder)) if os.path.isdir(folder) else 0
        print("%-10s %4d seeds" % (target, count))


# ---- runs and the ledger ----

def load_ledger():
    if os.path.exists(LEDGER):
        with open(LEDGER) as f:
            return json.load(f)
    return []


def save_ledger(ledger):
    with open(LEDGER + ".new", "w") as f:
        json.dump(ledger, f, indent=1)
    os.replace(LEDGER + ".new", LEDGER)


def run_target(name, runs, seconds):
    binary = os.path.join(BIN, "fuzz_" + name)
    if not os.path.exists(binary):
        print("%s: not built (%s)" % (name, binary))
        return None
    corpus = os.path.join(CORPUS, name)
    findings = os.path.join(FINDINGS, name) + "/"
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(findings, exist_ok=True)
    settings = TARGETS[name]
    cmd = ["nice", "-n", "5", binary, "-print_final_stats=1", "-print_pcs=0",
           "-max_len=%d" % settings["max_len"], "-timeout=%d" % settings["timeout"],
           "-rss_limit_mb=2048", "-artifact_prefix=" + findings, corpus]
    seeds = os.path.join(SEEDS, name)
    if os.path.isdir(seeds):
        cmd.append(seeds)
    cmd.insert(4, "-runs=%d" % runs if runs else "-max_total_time=%d" % seconds)
    log = os.path.join(BUILD, "fuzz-%s.log" % name)
    before = set(os.listdir(findings))
    # Without the allocation stacks in its reports ASan runs a quarter faster; a finding,
    # replayed alone (fuzz_NAME FILE or fuzz_replay), reports them in full.
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "malloc_context_size=0")
    with open(log, "w") as out:
        rc = subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, env=env).returncode
    return record_run(name, log, rc, sorted(set(os.listdir(findings)) - before))


def record_run(name, log, rc, new, note=None):
    """Adds the run whose output is `log` to the ledger and prints it."""
    text = read(log).decode(errors="replace")
    stats = dict(re.findall(r"^stat::(\w+):\s+(\d+)", text, re.M))
    cov = re.findall(r"cov: (\d+) ft: (\d+) corp: (\d+)", text)
    # A run stopped by a finding may not print its final statistics; its last status line
    # still counts the inputs.
    counted = [int(n) for n in re.findall(r"^#(\d+)\s", text, re.M)]
    entry = {
        "target": name,
        "executions": int(stats.get("number_of_executed_units", max(counted, default=0))),
        "coverage": int(cov[-1][0]) if cov else 0,
        "features": int(cov[-1][1]) if cov else 0,
        "corpus": int(cov[-1][2]) if cov else 0,
        "exit": rc,
        "findings": new,
    }
    if note:
        entry["note"] = note
    # Two runners may share the ledger (one target a core): append under a lock.
    with open(LEDGER + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ledger = load_ledger()
        ledger.append(entry)
        save_ledger(ledger)
    print("%-10s %10d executions  cov %5d  ft %6d  corpus %5d  exit %d  %s" % (
        name, entry["executions"], entry["coverage"], entry["features"], entry["corpus"], rc,
        ("findings: " + ", ".join(new)) if new else "no finding"))
    return entry


def run(args):
    names = args.targets or sorted(TARGETS)
    for name in names:
        if name not in TARGETS:
            sys.exit("unknown target " + name)
    for name in names:
        run_target(name, args.runs, args.time)
    report(args)


def executed(name):
    return sum(e["executions"] for e in load_ledger() if e["target"] == name)


def top_up(args):
    """Runs the targets in turn, at most --chunk inputs a process, until each has run its goal
    (a chunk at a time, so a rebuilt binary and new findings are taken up between chunks)."""
    names = args.targets or sorted(TARGETS)
    goal = lambda n: min(GOALS[n], args.goal) if args.goal else GOALS[n]
    while True:
        left = [(n, goal(n) - executed(n)) for n in names if executed(n) < goal(n)]
        if not left:
            break
        for name, missing in left:
            entry = run_target(name, min(missing, args.chunk), None)
            if entry is None or entry["findings"]:
                names.remove(name)  # a finding or no binary: fix first, then run again
    report(args)


def report(_args):
    ledger = load_ledger()
    print("| target | runs | executions | coverage (edges) | features | corpus | findings |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for name in sorted(TARGETS):
        rows = [e for e in ledger if e["target"] == name]
        if not rows:
            continue
        # A finding fixed since is marked in its ledger entry ("fixed": [names]).
        found = [f + (" (fixed)" if f in e.get("fixed", []) else "") for e in rows for f in e["findings"]]
        print("| %s | %d | %d | %d | %d | %d | %s |" % (
            name, len(rows), sum(e["executions"] for e in rows),
            max(e["coverage"] for e in rows), max(e["features"] for e in rows),
            rows[-1]["corpus"], ", ".join(found) if found else "none"))


def keep(args):
    """Refreshes tests/fuzz/seeds/NAME: the smallest seed made from our fixtures and real media
    (so a real file keeps passing), then of the inputs libFuzzer's merge finds to bring
    coverage (from the seeds and the corpus) the smallest, up to the target's budget and
    KEPT_FILES files."""
    for name in args.targets or sorted(TARGETS):
        binary = os.path.join(BIN, "fuzz_" + name)
        sources = [d for d in (os.path.join(CORPUS, name), os.path.join(SEEDS, name)) if os.path.isdir(d)]
        if not os.path.exists(binary) or not sources:
            print("%s: not built or nothing to keep" % name)
            continue
        merged = tempfile.mkdtemp(prefix="kelpton-keep-")
        try:
            subprocess.run(["nice", "-n", "5", binary, "-merge=1",
                            "-max_len=%d" % TARGETS[name]["max_len"], merged] + sources,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            by_size = lambda folder: sorted(
                (os.path.join(folder, f) for f in os.listdir(folder)),
                key=lambda p: (os.path.getsize(p), p))
            real = by_size(os.path.join(SEEDS, name))[:1] if os.path.isdir(os.path.join(SEEDS, name)) else []
            real = [p for p in real if os.path.getsize(p) <= KEPT_REAL_MAX]
            budget = KEPT_BUDGET.get(name, KEPT_DEFAULT)
            out = os.path.join(KEPT, name)
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            used = kept = 0
            for path in real + by_size(merged):
                size = os.path.getsize(path)
                if path not in real and (used + size > budget or kept >= KEPT_FILES):
                    break
                target = os.path.join(out, os.path.basename(path))
                if not os.path.exists(target):
                    shutil.copy(path, target)
                    used += size
                    kept += 1
            print("%-10s kept %3d inputs, %6d bytes" % (name, kept, used))
        finally:
            shutil.rmtree(merged, ignore_errors=True)


def record(args):
    """Records a run stopped by hand (its runner stopped first): the target's last log."""
    for name in args.targets:
        record_run(name, os.path.join(BUILD, "fuzz-%s.log" % name), -2, [], "stopped by hand")
    report(args)


def image(args):
    data = read(args.finding)
    with open(args.output, "wb") as f:
        f.write(input_to_d64(data))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("seeds").set_defaults(func=make_seeds)
    p = sub.add_parser("run")
    group = p.add_mutually_exclusive_group(required=True)
    group.add_argument("--runs", type=int)
    group.add_argument("--time", type=int)
    p.add_argument("targets", nargs="*")
    p.set_defaults(func=run)
    p = sub.add_parser("top-up")
    p.add_argument("--chunk", type=int, default=2_000_000)
    p.add_argument("--goal", type=int, help="stop each target at this count (below its own goal)")
    p.add_argument("targets", nargs="*")
    p.set_defaults(func=top_up)
    sub.add_parser("report").set_defaults(func=report)
    p = sub.add_parser("keep")
    p.add_argument("targets", nargs="*")
    p.set_defaults(func=keep)
    p = sub.add_parser("record")
    p.add_argument("targets", nargs="+")
    p.set_defaults(func=record)
    p = sub.add_parser("image")
    p.add_argument("finding")
    p.add_argument("output")
    p.set_defaults(func=image)
    args = parser.parse_args()
    args.func(args)


if __name__ == "__main__":
    main()
