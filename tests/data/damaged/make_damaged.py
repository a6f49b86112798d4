#!/usr/bin/env python3
"""Writes the hand-made damaged media of this folder (run it here; the files are kept in git).

Each file shows one kind of damage found on old disks and tapes; tests/damaged/ lists, reads,
validates and copies every file of this folder. Files the fuzzers found are added by hand
beside these (named after the target and what they show) and are not made here.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "fuzz"))
from media_bytes import cvt_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def sectors(track):
    return 21 if track <= 17 else 19 if track <= 24 else 18 if track <= 30 else 17


def offset(track, sector):
    return (sum(sectors(t) for t in range(1, track)) + sector) * 256


class Disk:
    """A 35-track D64 with a correct BAM for what `add_file` puts on it."""

    def __init__(self, name=b"DAMAGED"):
        self.image = bytearray(offset(36, 0))
        self.used = {(18, 0), (18, 1)}
        bam = self.block(18, 0)
        bam[0:4] = bytes([18, 1, 0x41, 0])
        bam[0x90:0xAB] = name.ljust(16, b"\xa0") + b"\xa0\xa0" + b"DM" + b"\xa0" + b"2A" + b"\xa0" * 4
        self.block(18, 1)[0:2] = bytes([0, 0xFF])
        self.slots = 0
        self.next = [(17, 0)]

    def block(self, track, sector):
        start = offset(track, sector)
        return memoryview(self.image)[start:start + 256]

    def take(self):
        track, sector = self.next[0]
        while (track, sector) in self.used:
            sector += 1
            if sector >= sectors(track):
                track, sector = track - 1, 0
        self.used.add((track, sector))
        self.next[0] = (track, sector)
        return track, sector

    def add_file(self, name, data, type_byte=0x82):
        blocks = []
        pieces = [data[i:i + 254] for i in range(0, max(len(data), 1), 254)] or [b""]
        for _ in pieces:
            blocks.append(self.take())
        for i, piece in enumerate(pieces):
            b = self.block(*blocks[i])
            if i + 1 < len(blocks):
                b[0:2] = bytes(blocks[i + 1])
            else:
                b[0:2] = bytes([0, len(piece) + 1])
            b[2:2 + len(piece)] = piece
        self.slot(name, type_byte, blocks[0], len(blocks))
        return blocks

    def slot(self, name, type_byte, start, count):
        index = self.slots
        self.slots += 1
        d = self.block(18, 1)
        s = d[32 * index:32 * index + 32]
        s[2] = type_byte
        s[3:5] = bytes(start)
        s[5:21] = name.ljust(16, b"\xa0")
        s[30:32] = count.to_bytes(2, "little")
        return s

    def finish(self):
        bam = self.block(18, 0)
        for track in range(1, 36):
            free = [s for s in range(sectors(track)) if (track, s) not in self.used]
            bits = sum(1 << s for s in free)
            bam[4 * track:4 * track + 4] = bytes([len(free)]) + bits.to_bytes(3, "little")
        return self

    def save(self, name):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(self.image)


def body(n, seed=1):
    return bytes((seed + 7 * i) & 0xFF for i in range(n))


def disks():
    # The directory's second block links back to the first.
    d = Disk()
    d.add_file(b"FIRST", body(300))
    d.block(18, 1)[0:2] = bytes([18, 4])
    d.used.add((18, 4))
    d.block(18, 4)[0:2] = bytes([18, 1])
    d.finish().save("dir-loop-back.d64")

    # The first directory block links to itself.
    d = Disk()
    d.add_file(b"ONLY", body(100))
    d.block(18, 1)[0:2] = bytes([18, 1])
    d.finish().save("dir-loop-self.d64")

    # The directory chain leaves the disk.
    d = Disk()
    d.add_file(b"BEFORE", body(100))
    d.block(18, 1)[0:2] = bytes([57, 3])
    d.finish().save("dir-link-off-disk.d64")

    # Two files share their last block.
    d = Disk()
    a = d.add_file(b"ONE", body(600, 3))
    b = d.add_file(b"TWO", body(600, 5))
    d.block(*b[1])[0:2] = bytes(a[2])
    d.finish().save("cross-linked.d64")

    # A file whose chain comes back to its own first block.
    d = Disk()
    a = d.add_file(b"ROUND", body(700))
    d.block(*a[-1])[0:2] = bytes(a[0])
    d.finish().save("file-loop.d64")

    # Chains that leave the disk: a track past 35, a sector past the track's last.
    d = Disk()
    a = d.add_file(b"FAR TRACK", body(600))
    d.block(*a[1])[0:2] = bytes([41, 0])
    b = d.add_file(b"FAR SECTOR", body(600))
    d.block(*b[0])[0:2] = bytes([17, 25])
    c = d.add_file(b"START OFF", body(10))
    d.slot(b"NO START", 0x82, (0, 0), 1)
    d.slot(b"AT TRACK 99", 0x81, (99, 1), 4)
    d.finish().save("chains-off-disk.d64")

    # A file that starts at the BAM block, and one whose last block says it holds 0 bytes.
    d = Disk()
    d.slot(b"AT BAM", 0x82, (18, 0), 1)
    a = d.add_file(b"SHORT END", body(300))
    d.block(*a[-1])[0:2] = bytes([0, 0])
    d.finish().save("odd-starts-and-ends.d64")

    # BAM counts that disagree with their bitmaps, a free count above the track's sectors and
    # a bitmap claiming sectors the track does not have.
    d = Disk()
    d.add_file(b"COUNTED", body(2000))
    d.finish()
    bam = d.block(18, 0)
    bam[4 * 1] = 0xFF
    bam[4 * 17] = 0
    bam[4 * 20 + 3] = 0xFF
    bam[4 * 35] = 200
    d.save("bam-lying-counts.d64")

    # A REL file whose side-sector pointer leaves the disk, and one whose side sector points
    # back at its own data.
    d = Disk()
    a = d.add_file(b"RECORDS", body(500), 0x84)
    s = d.block(18, 1)[0:32]
    s[21:23] = bytes([50, 1])
    s[23] = 40
    b = d.add_file(b"RECORDS 2", body(500), 0x84)
    s = d.block(18, 1)[32:64]
    s[21:23] = bytes(b[0])
    s[23] = 0
    d.finish().save("rel-side-sectors-bad.d64")

    # GEOS files: a VLIR file whose record block points off the disk and at the directory,
    # and a sequential GEOS file whose info block is missing.
    d = Disk()
    a = d.add_file(b"VLIR APP", body(254 * 2), 0x83)
    table = bytearray(254)
    table[0:8] = bytes([60, 1, 18, 1, 0, 0xFF, a[1][0], a[1][1]])
    d.block(*a[0])[2:256] = table
    s = d.block(18, 1)[0:32]
    s[21:23] = bytes([77, 77])   # info block
    s[23] = 1                    # VLIR
    s[24] = 6                    # application
    b = d.add_file(b"SEQ DOC", body(300), 0x82)
    s = d.block(18, 1)[32:64]
    s[21:23] = bytes([0, 0])
    s[23] = 0
    s[24] = 7
    d.finish().save("geos-bad-links.d64")

    # An image with error bytes that say the directory block and a file block cannot be read.
    d = Disk()
    a = d.add_file(b"UNREADABLE", body(600))
    d.finish()
    errors = bytearray([1] * 683)
    errors[sum(sectors(t) for t in range(1, 18)) + 1] = 0x05   # 18/1: checksum error
    errors[sum(sectors(t) for t in range(1, a[1][0])) + a[1][1]] = 0x02
    d.image += errors
    d.save("error-bytes.d64")

    # A directory with every slot of every block of track 18 in use, and a loop at its end.
    d = Disk()
    order = [1, 4, 7, 10, 13, 16, 2, 5, 8, 11, 14, 17, 3, 6, 9, 12, 15, 18]
    for i, sector in enumerate(order):
        d.used.add((18, sector))
        nxt = order[i + 1] if i + 1 < len(order) else 1
        d.block(18, sector)[0:2] = bytes([18, nxt])
        for k in range(8):
            s = d.block(18, sector)[32 * k:32 * k + 32]
            s[2] = 0x82
            s[3:5] = bytes([18, 0])
            s[5:21] = (b"F%03d" % (i * 8 + k)).ljust(16, b"\xa0")
            s[30] = 1
    d.finish().save("full-directory-loop.d64")


def t64(slots, directory_size, used, tail=b""):
    header = bytearray(64)
    header[0:20] = b"C64S tape image file"
    header[0x20:0x22] = bytes([0, 1])
    header[0x22:0x24] = directory_size.to_bytes(2, "little")
    header[0x24:0x26] = used.to_bytes(2, "little")
    header[0x28:0x40] = b"DAMAGED TAPE".ljust(24, b" ")
    out = bytearray(header)
    for entry_type, start, end, data_offset, name in slots:
        s = bytearray(32)
        s[0], s[1] = entry_type, 0x82
        s[2:4] = start.to_bytes(2, "little")
        s[4:6] = end.to_bytes(2, "little")
        s[8:12] = data_offset.to_bytes(4, "little")
        s[16:32] = name.ljust(16, b" ")
        out += s
    return bytes(out) + tail


def tapes():
    save("t64-directory-past-end.t64", t64([(1, 0x801, 0x900, 96, b"ONE")], 500, 1, body(256)))
    save("t64-offsets-past-end.t64", t64([(1, 0x801, 0x900, 160, b"NEAR"),
                                          (1, 0x801, 0x900, 0xFFFFFF00, b"FAR"),
                                          (1, 0x801, 0x900, 0x7FFFFFFF, b"FARTHER")], 3, 3, body(100)))
    save("t64-end-before-start.t64", t64([(1, 0x9000, 0x0801, 128, b"BACKWARDS"),
                                          (1, 0x0801, 0x0801, 128, b"EMPTY"),
                                          (3, 0xFFFF, 0xFFFF, 64, b"ODD TYPE")], 4, 9, body(300)))
    save("t64-truncated-header.t64", t64([], 30, 0)[:40])
    save("t64-same-offset.t64", t64([(1, 0x801, 0x901, 128, b"TWIN A"),
                                     (1, 0x801, 0x901, 128, b"TWIN B")], 2, 2, body(256)))


def cvts():
    # A record table announcing records of many blocks that the file does not hold.
    table = bytearray(254)
    table[0:10] = bytes([40, 254, 1, 100, 200, 2, 0, 0xFF, 127, 9])
    save("cvt-records-past-end.cvt", cvt_file(True, b"", bytes(table) + body(300)))
    # A record table whose last record claims a used-byte count past its block.
    table = bytearray(254)
    table[0:2] = bytes([1, 0])
    save("cvt-record-count-zero.cvt", cvt_file(True, b"", bytes(table) + body(254)))
    # Only the first block: no info block, no data.
    save("cvt-header-only.cvt", cvt_file(False, b"", b"")[:254])
    # A record table cut in the middle.
    save("cvt-table-cut.cvt", cvt_file(True, b"", bytes([3, 254, 2]))[:254 * 2 + 3])


def containers():
    save("P00-TRUNCATED.P00", b"C64File\0SHORT")
    save("P00-NO-END.P00", b"C64File\0" + b"NAMEWITHOUTEND!!" + b"!" * 2 + b"data")
    save("P00-EMPTY.P00", b"")
    save("R00-RECORDS.R00", b"C64File\0RECORDS" + b"\0" * 10 + bytes([0]) + body(500))


def save(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    disks()
    tapes()
    cvts()
    containers()
