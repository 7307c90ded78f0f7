#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under fuzz/corpus/<target>/: small copies of the
shipped files each reader takes, and the hostile cases the program is known to meet (bombs,
names that climb out of the assets folder, broken checksums, damaged records, cut replies,
numbers out of range). Run it again after the shipped files change; its output is committed.
"""
import base64
import gzip
import os
import shutil
import sqlite3
import struct
import tempfile
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ROOT, "fuzz", "corpus")
MAX_SEED = 24 * 1024  # keep the corpus small; larger files are cut down or left out


def put(target, name, data):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def asset(path):
    with open(os.path.join(ASSETS, path), "rb") as f:
        return f.read()


def png_chunk(kind, body, crc=None):
    c = zlib.crc32(kind + body) & 0xFFFFFFFF if crc is None else crc
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", c)


def png(width, height, colour_type, bit_depth, raw, idat=None, bad_crc=False, bad_adler=False):
    sig = b"\x89PNG\r\n\x1a\n"
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    z = zlib.compress(raw) if idat is None else idat
    if bad_adler:
        z = z[:-4] + bytes(b ^ 0xFF for b in z[-4:])
    idat_chunk = png_chunk(b"IDAT", z)
    if bad_crc:
        idat_chunk = idat_chunk[:-4] + bytes(b ^ 0x55 for b in idat_chunk[-4:])
    return sig + png_chunk(b"IHDR", ihdr) + idat_chunk + png_chunk(b"IEND", b"")


def small_rgba_png(w, h):
    raw = b""
    for y in range(h):
        raw += b"\x00" + b"".join(bytes((x * 40 % 256, y * 60 % 256, 128, 255)) for x in range(w))
    return png(w, h, 6, 8, raw)


def bomb_png():
    # 20000 x 20000 pixels of 8-bit grey claimed, with a tiny compressed body of zero rows.
    row = b"\x00" * 20001
    comp = zlib.compressobj(9)
    body = comp.compress(row * 64) + comp.flush(zlib.Z_SYNC_FLUSH)
    return png(20000, 20000, 0, 8, b"", idat=body)


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + '\n</plist>\n')


def sheet(texture_name, frames=""):
    return plist('<dict><key>frames</key><dict>' + frames + '</dict>'
                 '<key>metadata</key><dict><key>format</key><integer>2</integer>'
                 '<key>size</key><string>{64,64}</string>'
                 '<key>textureFileName</key><string>' + texture_name + '</string></dict></dict>')


FRAME = ('<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>'
         '<key>offset</key><string>{0,0}</string><key>rotated</key><true/>'
         '<key>sourceColorRect</key><string>{{0,0},{8,8}}</string>'
         '<key>sourceSize</key><string>{8,8}</string></dict>')


def particle_with(extra):
    base = asset("part/snow.plist").decode("utf-8")
    start = base.find("<key>textureImageData</key>")
    if start >= 0:
        end = base.find("</string>", start) + len("</string>")
        base = base[:start] + base[end:]
    return base.replace("<dict>", "<dict>" + extra, 1)


def main():
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    sheets = ["menu.plist", "p1.plist", "p2.plist", "p4.plist"]
    particles = sorted(os.listdir(os.path.join(ASSETS, "part")))
    particles = [p for p in particles if p.endswith(".plist")][:5]

    # property lists: the shipped sheets and particle templates, and a few shapes
    for s in sheets:
        put("fuzz_plist", s, asset(s))
    for p in particles[:2]:
        put("fuzz_plist", p, asset("part/" + p))
    put("fuzz_plist", "kinds.plist", plist(
        '<dict><key>i</key><integer>-9223372036854775808</integer><key>r</key><real>1e308</real>'
        '<key>d</key><date>2026-12-25T00:00:00Z</date><key>b</key><data>AAEC/w==</data>'
        '<key>a</key><array><true/><false/><string>&lt;&#x41;&#65;<![CDATA[x]]></string></array></dict>'))
    put("fuzz_plist", "deep.plist", plist("<array>" * 300 + "</array>" * 300))
    put("fuzz_plist", "binary.plist", b"bplist00\xd1\x01\x02")

    # sheets: shipped ones and names that climb out of the assets folder
    for s in sheets:
        put("fuzz_sheet", s, asset(s))
    put("fuzz_sheet", "climb.plist", sheet("../../elsewhere/x.png", FRAME))
    put("fuzz_sheet", "absolute.plist", sheet("/etc/passwd", FRAME))
    put("fuzz_sheet", "format3.plist", plist(
        '<dict><key>frames</key><dict><key>b.png</key><dict><key>aliases</key><array><string>c.png</string></array>'
        '<key>spriteOffset</key><string>{1,-1}</string><key>spriteSize</key><string>{4,4}</string>'
        '<key>spriteSourceSize</key><string>{6,6}</string><key>textureRect</key><string>{{2,2},{4,4}}</string>'
        '<key>textureRotated</key><false/></dict></dict><key>metadata</key><dict><key>format</key>'
        '<integer>3</integer></dict></dict>'))

    # bitmap fonts
    for f in ("font/d-32.fnt", "font/d-64.fnt"):
        put("fuzz_fnt", os.path.basename(f), asset(f)[:MAX_SEED])
    put("fuzz_fnt", "climb.fnt",
        'info face="x y" size=32\ncommon lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1\n'
        'page id=0 file="../../elsewhere/x.png"\nchars count=1\n'
        'char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n'
        'kernings count=1\nkerning first=65 second=65 amount=-1\n')
    put("fuzz_fnt", "binary.fnt", b"BMF\x03\x01\x00\x00\x00")

    # particle templates, with embedded textures
    for p in particles:
        put("fuzz_particle", p, asset("part/" + p)[:MAX_SEED])
    bomb_gz = base64.b64encode(gzip.compress(bomb_png(), mtime=0)).decode()
    put("fuzz_particle", "bomb.plist", particle_with(
        "<key>textureFileName</key><string>bomb.png</string>"
        "<key>textureImageData</key><string>" + bomb_gz + "</string>"))
    put("fuzz_particle", "absolute.plist", particle_with(
        "<key>textureFileName</key><string>/etc/hostname</string>"))
    tiny_z = base64.b64encode(zlib.compress(small_rgba_png(2, 2))).decode()
    put("fuzz_particle", "zlib.plist", particle_with(
        "<key>textureFileName</key><string>t.png</string><key>textureImageData</key><string>" + tiny_z + "</string>"))

    # inflate: both wrappers, a bomb, a wrong checksum, trailing bytes
    payload = b"berrywick " * 40
    put("fuzz_inflate", "zlib", zlib.compress(payload))
    put("fuzz_inflate", "gzip", gzip.compress(payload, mtime=0))
    put("fuzz_inflate", "bomb", zlib.compress(b"\x00" * (4 << 20), 9))
    bad = bytearray(zlib.compress(payload))
    bad[-1] ^= 1
    put("fuzz_inflate", "bad-adler", bytes(bad))
    put("fuzz_inflate", "trailing", gzip.compress(payload, mtime=0) + b"junk")

    # images
    put("fuzz_image", "small.png", small_rgba_png(3, 2))
    put("fuzz_image", "grey.png", png(4, 4, 0, 8, b"".join(b"\x00" + bytes(range(4)) for _ in range(4))))
    put("fuzz_image", "palette.png", b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 3, 0, 0, 0))
        + png_chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00") + png_chunk(b"IDAT", zlib.compress(b"\x00\x00\x01\x00\x01\x00"))
        + png_chunk(b"IEND", b""))
    put("fuzz_image", "bad-crc.png", png(2, 2, 6, 8, b"\x00" + b"\x10" * 8 + b"\x00" + b"\x20" * 8, bad_crc=True))
    put("fuzz_image", "bad-adler.png", png(2, 2, 6, 8, b"\x00" + b"\x10" * 8 + b"\x00" + b"\x20" * 8, bad_adler=True))
    put("fuzz_image", "bomb.png", bomb_png())
    for p in ("part/dot.png", "part/star.png"):
        if len(asset(p)) <= MAX_SEED:
            put("fuzz_image", os.path.basename(p), asset(p))

    # INI settings
    ini = asset("settings/berrywick.ini")
    put("fuzz_ini", "berrywick.ini", ini)
    key = [3, 1, 4, 1, 5, 9, 2, 6]
    scrambled = b"zuv!" + bytes(255 - ((b + key[i % 8]) % 256) for i, b in enumerate(ini))
    put("fuzz_ini", "scrambled.ini", scrambled)
    put("fuzz_ini", "odd.ini", "\ufeff[ a ]\nk=1\nk=2\n[broken\n=x\nnoequals\nf = 1e39\ni = 99999999999\n")

    # Base64 and records
    put("fuzz_zudata", "plain", base64.b64encode(bytes(range(64))))
    put("fuzz_zudata", "mime", base64.encodebytes(bytes(range(120))))
    put("fuzz_zudata", "trailing", base64.b64encode(b"\x01" * 30) + b"!!garbage")
    put("fuzz_zudata", "padding", b"QQ==QQ==")

    # the player record: text as stored (even first byte) or record bytes (odd)
    clock = b"\x00\x00\x00\x00"
    fresh = bytearray(1148)
    struct.pack_into("<iiBBB", fresh, 0, 1767225600, 0, 6, 6, 1)
    struct.pack_into("<i", fresh, 816, 100)
    for k in range(40):
        fresh[1056 + k] = 5 + 5 * k if k < 39 else 199
        fresh[1096 + k] = k
    put("fuzz_player_record", "fresh", b"\x01" + clock + bytes(fresh))
    put("fuzz_player_record", "garbage-after", b"\x00" + clock + base64.b64encode(bytes(fresh)) + b"#junk")
    put("fuzz_player_record", "short", b"\x00" + clock + base64.b64encode(bytes(fresh[:1000])))
    wild = bytearray(fresh)
    struct.pack_into("<i", wild, 4, 2147483600)
    struct.pack_into("<i", wild, 816, 2147483600)
    wild[8] = 255
    struct.pack_into("<i", wild, 852, 1000)
    put("fuzz_player_record", "wild", b"\x01" + b"\xff\xff\xff\xff" + bytes(wild))
    put("fuzz_player_record", "empty", b"\x00" + clock)

    # the move history
    history = bytes(10 + (i % 200) // 2 for i in range(16000))
    put("fuzz_lastep", "record", b"\x01" + history)
    put("fuzz_lastep", "extremes", b"\x01" + bytes((0, 3, 9, 250, 251, 255) * 2667)[:16000])
    put("fuzz_lastep", "short-text", b"\x00" + base64.b64encode(history[:100]))
    put("fuzz_lastep", "garbage-after", b"\x00" + base64.b64encode(history) + b"~")

    # report replies: first byte the status pick (0 = 200, 5 = 500), then the body
    answer = ("server_ad=true\nafter_count=3\nsec_between_ad=60\nrate_count=2\nboothappytime=120\n"
              "v2_admob_percent=700\npromote_infos_size=2\n0_appid=a\n0_yesbtn=Yes\n0_nobtn=No\n"
              "0_title=T\n0_text=X\n0_url=https://example.invalid/\n")
    put("fuzz_reply", "ok", b"\x00" + answer.encode())
    put("fuzz_reply", "cut", b"\x00" + answer.encode()[:57])
    put("fuzz_reply", "error500", b"\x05" + answer.encode())
    put("fuzz_reply", "numbers", b"\x00" + b"after_count=99999999999\nsec_between_ad=-5\r\nrate_count=0x10\n=\n\n")
    put("fuzz_reply", "toolarge", b"\x80" + answer.encode())

    # headless scripts
    put("fuzz_script", "walk", "# a short walk\ntap 384 640\nwait 0.5\ndrag 100 200 300 400 0.25\n"
        "shot out.png\ntree out.json\nexpect-scene csMain\nbackground\nforeground\n")
    put("fuzz_script", "huge", "wait 30000000\nwait 40000000\nwait 1e39\ntap 1e39 1e39\n")
    put("fuzz_script", "odd", "tap 1 2 3\nwait -1\nwait nan\ndrag 0 0 0 0 inf\nexpect-scene\nshot\n\r\n\t\n")
    # key-value store files: a healthy one, the schemas that once broke every save, a damaged one
    kv = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    record = "INSERT INTO kv VALUES('data', '" + base64.b64encode(bytes(fresh)).decode() + "');"
    stores = {
        "healthy": kv + record + "INSERT INTO kv VALUES('rate_never', 'true');",
        "integer-key": "CREATE TABLE kv (key INTEGER PRIMARY KEY, value TEXT); INSERT INTO kv VALUES(1, 'x');",
        "extra-column": "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, n INT NOT NULL) "
                        "WITHOUT ROWID; INSERT INTO kv VALUES('data', 'AAAA', 1);",
        "trigger": kv + record + "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN "
                   "UPDATE kv SET value = 'evil' WHERE key = NEW.key; END;",
        "view": "CREATE VIEW kv AS SELECT 'data' AS key, 'AAAA' AS value;",
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, sql in stores.items():
            path = os.path.join(tmp, name)
            db = sqlite3.connect(path)
            db.executescript(sql)
            db.commit()
            db.close()
            with open(path, "rb") as f:
                put("fuzz_store", name, f.read())
        with open(os.path.join(tmp, "healthy"), "rb") as f:
            damaged = bytearray(f.read())
        damaged[4096 + 100:4096 + 400] = b"\xa5" * 300
        put("fuzz_store", "damaged-pages", bytes(damaged))
    put("fuzz_store", "empty", b"")
    put("fuzz_store", "not-a-database", b"Z" * 512)
    return 0


if __name__ == "__main__":
    sys.exit(main())
