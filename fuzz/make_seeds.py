#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The seeds are committed; run this again only to change them.
"""
import os

ROOT = os.path.dirname(os.path.abspath(__file__))
SIDE = 361
CELLS = SIDE * SIDE


def walk(x, y):
    return (y + 180) * SIDE + (x + 180)


def skips(n):
    out = b""
    while n > 0:
        k = min(n, 32767)
        out += bytes([k // 256, k % 256])
        n -= k
    return out


def rqm(cells=None, lines=None, version=1):
    """cells: {(x, y): (g, s, t)}, lines: {(x, y): [bytes, ...]}"""
    cells = cells or {}
    lines = lines or {}
    out = b"RQM" + bytes([version])
    pos = 0
    for p in sorted(cells, key=lambda c: walk(*c)):
        w = walk(*p)
        out += skips(w - pos)
        out += bytes(cells[p])
        pos = w + 1
    out += skips(CELLS - pos)
    pos = 0
    for p in sorted(lines, key=lambda c: walk(*c)):
        w = walk(*p)
        out += skips(w - pos)
        n = len(lines[p])
        out += bytes([0x80 + n // 256, n % 256])
        for line in lines[p]:
            out += line + b"\0"
        pos = w + 1
    out += skips(CELLS - pos)
    return out


def write(target, name, data):
    d = os.path.join(ROOT, "corpus", target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("cp1251")
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# --- map_load -------------------------------------------------------------
T = "map_load"
write(T, "empty.rqm", rqm())
write(T, "one_cell.rqm", rqm({(-180, -179): (0x80 | 0x40 | 2, 0x45, 0x73)}))
write(T, "lines.rqm", rqm(
    {(0, 0): (0x80 | 0x04 | 1, 0x80 | 12, 0x51), (3, 4): (0x80 | 0x10, 0, 0),
     (180, 180): (0xFF, 0xFF, 0xFF), (-180, 180): (0x83, 0x3F, 0xF0)},
    {(0, 0): [b"portal to [3/4]", b"and [ -7 / 180 ]", b"portal to [3/4]", b""],
     (3, 4): ["магазин".encode("cp1251"), b"shop 1"],
     (180, -180): [b"corner line"], (-180, 180): [b"x" * 70]}))
write(T, "truncated_lines.rqm", rqm(
    {(1, 1): (0xA1, 2, 3)}, {(1, 1): [b"first line", b"second line"]})[:-12])
# Version 0 holds 130321 three-byte records; a short one ends early.
write(T, "v0_truncated.rqm", b"RQM\x00" + bytes([0x84, 0x01, 0x52, 0x00, 0x07, 0x33,
                                                 0xC6, 0x40, 0x10] * 20))
write(T, "version2.rqm", b"RQM\x02" + skips(CELLS))
write(T, "short.rqm", b"RQ")
write(T, "magic_only.rqm", b"RQM")
write(T, "unknown.rqm", b"PK\x03\x04not a map")
write(T, "game_text.rqm", "#BEGIN 1 2\r\nTerrain 2\r\nportal 1\r\nc go to [5/6]\r\n")

# --- game_import ----------------------------------------------------------
T = "game_import"
write(T, "blocks.txt",
      "#BEGIN 1 2\r\nSafety 1\r\nTerrain 2\r\nRoad 1\r\nRadiation 12\r\nDanger 7\r\n"
      "mine 1\r\nc some text [3/4]\r\nportal 1\r\nshop 1\r\n"
      "#BEGIN -180 180\r\nTerrain 3\r\nRoad 0\r\nc угол карты\r\nc shop 1\r\n"
      "#BEGIN 200 5\r\nTerrain 1\r\nc not applied\r\n"
      "#BEGIN 180 -1800\r\nDanger 22\r\nRadiation 150\r\nc  padded   \r\nc   \r\n"
      "bank 1\r\nhospital 1\r\npab 1\r\n")
write(T, "lf_only.txt",
      "#BEGIN 0 0\nTerrain 7\nRoad 3\nportal 1\nc [0/1] [2/3] [x/4]\nc [0/1] [2/3] [x/4]\n"
      "Danger -4\nRadiation -5\nuniversity 1\nunivercity 1\n#BEGIN 0 1\n")
write(T, "bad_terrain.txt", "#BEGIN 4 4\nRoad 1\nTerrain x\nRoad 0\n")
write(T, "bad_header.txt", "#BEGIN 12\nTerrain 1\n")
write(T, "many_lines.txt",
      "#BEGIN -3 9\n" + "".join("c line %d\n" % (i % 70) for i in range(80)))
write(T, "header_only.txt", "#BEGIN -5 -6")
# A 0 byte in a description: imported, but the map can then not be saved.
write(T, "nul_in_description.txt", b"#BEGIN 1 2\nc a\0b\nportal 1\nc [1/\0002]\n")

# --- config_load ----------------------------------------------------------
T = "config_load"
full = ("Version=1.11\r\nFileName=/home/user/maps/map.rqm\r\nCurrentX=-12\r\nCurrentY=34\r\n"
        "MarkerX=5\r\nMarkerY=-180\r\nScale=25\r\nDanger=7\r\nColorRiver=7391360\r\n"
        "ColorDesert=6349027\r\nColorRock=7377056\r\nColorRoad=4210752\r\n"
        "ColorMiniGrid=16711680\r\nColorGrid=16777215\r\nColorSafety=15718256\r\n"
        "ColorUnknow=15773872\r\nShowMiniRoad=1\r\nShowMiniGrid=0\r\nShowGrid=1\r\n")
write(T, "full.cfg", full)
write(T, "reordered.cfg",
      "ShowGrid=10\nscale=30\n Scale=35\nUnknown=1\n\nno equals sign\nScale=12345\n"
      "CurrentX=123456\nFileName=\nShowMiniGrid=x\nDanger=-999\nColorRock=-2147483648\n")
write(T, "bad_number.cfg",
      "FileName=C:\\map.rqm\r\nScale=20\r\nColorRiver=grass\r\nColorRock=1\r\n")
write(T, "empty_value.cfg", "CurrentY=\n")
write(T, "empty.cfg", "")


# --- journal_load ---------------------------------------------------------
# The journal of unsaved edits: a 32-byte beginning, then records of a
# length, a hash and a body. The hash is the program's THash64.
M64 = (1 << 64) - 1
P1, P2, P3, P4, P5 = (0x9E3779B185EBCA87, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9,
                      0x85EBCA77C2B2AE63, 0x27D4EB2F165667C5)


def rotl(v, r):
    return ((v << r) | (v >> (64 - r))) & M64


def round64(lane, word):
    return rotl((lane + word * P2) & M64, 31) * P1 & M64


def hash64(data):
    lanes = [0x60EA27EEADC0B5D6, 0xC2B2AE3D27D4EB4F, 0, 0x61C8864E7A143579]
    n = len(data)
    stripes = n // 32
    for s in range(stripes):
        for i in range(4):
            word = int.from_bytes(data[32 * s + 8 * i:32 * s + 8 * i + 8], "little")
            lanes[i] = round64(lanes[i], word)
    if n >= 32:
        h = (rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18)) & M64
        for lane in lanes:
            h = ((h ^ round64(0, lane)) * P1 + P4) & M64
    else:
        h = (lanes[2] + P5) & M64
    h = (h + n) & M64
    rest = data[32 * stripes:]
    while len(rest) >= 8:
        h = (rotl(h ^ round64(0, int.from_bytes(rest[:8], "little")), 27) * P1 + P4) & M64
        rest = rest[8:]
    if len(rest) >= 4:
        h = (rotl(h ^ (int.from_bytes(rest[:4], "little") * P1 & M64), 23) * P2 + P3) & M64
        rest = rest[4:]
    for b in rest:
        h = rotl(h ^ (b * P5 & M64), 11) * P1 & M64
    h ^= h >> 33
    h = h * P2 & M64
    h ^= h >> 29
    h = h * P3 & M64
    h ^= h >> 32
    return h


def journal_header(exists=True, length=1234, file_hash=0x0123456789ABCDEF):
    head = b"RQMJ" + bytes([1, 1 if exists else 0, 0, 0])
    head += length.to_bytes(8, "little") + file_hash.to_bytes(8, "little")
    return head + hash64(head).to_bytes(8, "little")


def journal_record(cells=(), lists=(), whole=False):
    """cells: [(x, y, g, s, t)], lists: [(x, y, keep, [bytes, ...])]"""
    body = bytes([1 if whole else 0]) + len(cells).to_bytes(4, "little")
    for x, y, g, s2, t in cells:
        body += x.to_bytes(2, "little", signed=True) + y.to_bytes(2, "little", signed=True)
        body += bytes([g, s2, t])
    body += len(lists).to_bytes(4, "little")
    for x, y, keep, lines in lists:
        body += x.to_bytes(2, "little", signed=True) + y.to_bytes(2, "little", signed=True)
        body += keep.to_bytes(4, "little") + len(lines).to_bytes(4, "little")
        for line in lines:
            body += len(line).to_bytes(4, "little") + line
    return len(body).to_bytes(4, "little") + hash64(body).to_bytes(8, "little") + body


T = "journal_load"
edits = (journal_record([(3, 4, 0x81, 0, 0x50)])
         + journal_record([(-180, 180, 0xFF, 0x3F, 0xF0)], [(180, -180, 0, [b"corner"])])
         + journal_record([], [(0, 0, 2, ["портал [1/2]".encode("cp1251"), b""])]))
write(T, "edits.journal", journal_header() + edits)
write(T, "no_map_file.journal", journal_header(False, 0, 0) + journal_record([(1, 1, 0x82, 0, 0)]))
write(T, "whole_map.journal", journal_header() + journal_record(
    [(x, 5, 0x80 | x % 4, 0, 0) for x in range(-20, 20)],
    [(7, 7, 0, [b"imported [3/3]", b"x" * 200])], whole=True) + edits)
write(T, "cut.journal", (journal_header() + edits)[:-5])
write(T, "header_only.journal", journal_header())
write(T, "not_a_journal.journal", b"RQM\x01" + bytes(40))

# --- regressions ------------------------------------------------------------
# Inputs that showed a fault; the replay tests run them (with a time limit).
def write_regression(target, name, data):
    d = os.path.join(ROOT, "regressions", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# BuildPortalLinks is quadratic in the length of a portal's description line
# made of ']' with the '[' and '/' at its end: one 2 MiB line takes about 30 s
# (a 16 MB map file of this kind would take most of an hour).
write_regression("map_load", "timeout-portal-line-quadratic.rqm",
                 rqm({(0, 0): (0x84, 0, 0)}, {(0, 0): [b"]" * (2 << 20) + b"[1/2"]}))
