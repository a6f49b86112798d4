"""Bytes of small C64 files the fuzz tools build media from."""

CVT_SIGNATURE = b"PRG formatted GEOS file V1.0"


def cvt_file(vlir, body, record_table=b"", name=b"GeoPaint Doc"):
    """A GEOS file in CVT form: directory entry block, info block, record table, body."""
    header = bytearray(254)
    header[0] = 0x83
    header[3:19] = name.ljust(16, b"\xa0")
    header[19:23] = bytes([19, 7, 1 if vlir else 0, 7])
    header[23:28] = bytes([86, 4, 12, 13, 45])
    header[28] = 9
    header[30:30 + len(CVT_SIGNATURE)] = CVT_SIGNATURE
    info = bytes(i ^ 0x5A for i in range(254))
    return bytes(header) + info + record_table + body
