#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/ from a built sample guide.

    fuzz/make-seeds.py BUILD_DIR     (BUILD_DIR holds doc/ as the build writes it)

Pages, queries and the three data files come from the sample guide (the data files cut to a
few rows per table, so that each run starts small); PNG and JPEG seeds are the guide's smallest
pictures. The guide has no GIF or BMP pictures: those seeds are small ones written here.
"""
import os
import shutil
import sqlite3
import struct
import sys
import zlib

build = sys.argv[1]
doc = os.path.join(build, "doc")
here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus")


def put(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def utf16(text):
    return text.encode("utf-16-le")


# Pages: the shortest texts of the sample guide, as a food page (0) and a region page (1).
xml = sqlite3.connect(os.path.join(doc, "varlo.db_xml"))
pages = xml.execute("SELECT fID, fContent FROM xmltxt ORDER BY length(fContent) LIMIT 4").fetchall()
for page_id, content in pages:
    put("fuzz_page", "food-%d" % page_id, b"\x00" + utf16(content))
    put("fuzz_page", "region-%d" % page_id, b"\x01" + utf16(content))
xml.close()

# Queries: keywords of the guide, alone and in pairs, for foods (0) and phrases (1).
main = sqlite3.connect(os.path.join(doc, "varlo.db"))
words = [row[0] for row in main.execute(
    "SELECT fName FROM keyword WHERE fParentType = 75 ORDER BY fID LIMIT 6")]
phrases = [row[0] for row in main.execute(
    "SELECT fName FROM keyword WHERE fParentType = 76 ORDER BY fID LIMIT 3")]
main.close()
for i, word in enumerate(words):
    put("fuzz_search", "food-%d" % i, b"\x00" + utf16(word))
put("fuzz_search", "food-pair", b"\x00" + utf16(" ".join(words[:2])))
put("fuzz_search", "food-prefix", b"\x00" + utf16(words[0][:2].upper()))
for i, word in enumerate(phrases):
    put("fuzz_search", "phrase-%d" % i, b"\x01" + utf16(word))

# Script lines: every command once.
put("fuzz_script", "commands", b"\n".join([
    b"# a comment", b"", b"key SoftRight", b"key Down 3", b"press Back", b"release Back",
    b"type korbana \xc3\xa9", b"tap 10 20", b"drag 0 0 239 319", b"wait 300",
    b"shot screen.png", b"dump tree.txt", b"key x"]))

# The data files, cut to three rows per table and written small.
tables = {"varlo.db": ["tagtype", "tag", "keyword", "picture", "map", "country", "region", "city",
                       "district"],
          "varlo.db_xml": ["xmltxt"],
          "varlo.db_food": ["food", "phrase", "restaurant"]}
targets = {"varlo.db": "fuzz_store_main", "varlo.db_xml": "fuzz_store_xml",
           "varlo.db_food": "fuzz_store_food"}
scratch = os.path.join(build, "fuzz-seeds")
os.makedirs(scratch, exist_ok=True)
for name, names in tables.items():
    path = os.path.join(scratch, name)
    shutil.copyfile(os.path.join(doc, name), path)
    db = sqlite3.connect(path)
    for table in names:
        db.execute("DELETE FROM %s WHERE fID > 3" % table)
    if name == "varlo.db":
        db.execute("UPDATE varlo SET fCount = min(fCount, 3)")
    db.commit()
    db.execute("PRAGMA page_size = 512")
    db.execute("VACUUM")
    db.close()
    with open(path, "rb") as f:
        put(targets[name], name, f.read())

# Pictures: the guide's smallest PNG and JPEG.
def smallest(ext):
    found = []
    for root, _, files in os.walk(os.path.join(doc, "pic")):
        found += [os.path.join(root, f) for f in files if f.endswith(ext)]
    return min(found, key=os.path.getsize)


with open(smallest(".png"), "rb") as f:
    png = f.read()
with open(smallest(".jpg"), "rb") as f:
    jpeg = f.read()


def bmp24(width, height):
    row = (width * 3 + 3) & ~3
    pixels = b"".join(
        bytes(sum(([x * 60 % 256, y * 80 % 256, (x + y) * 40 % 256] for x in range(width)), []))
        + b"\0" * (row - width * 3) for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def bmp8rle(width, height):
    palette = b"".join(struct.pack("<BBBB", i * 60, 255 - i * 60, i * 30, 0) for i in range(4))
    data = b""
    for y in range(height):
        data += bytes([width, y % 4, 0, 0])  # one run a row, then end of line
    data += b"\x00\x01"  # end of picture
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 4, 0)
    return header + info + palette + data


def gif(width, height):
    # Four colours, LZW with a clear code after every two pixels so that codes stay 3 bits.
    codes = []
    pixels = [(x + y) % 4 for y in range(height) for x in range(width)]
    for i in range(0, len(pixels), 2):
        codes += [4] + pixels[i:i + 2]
    codes.append(5)
    bits, nbits, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 255)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255])
                      for i in range(0, len(out), 255)) + b"\0"
    screen = struct.pack("<6sHHBBB", b"GIF89a", width, height, 0xF1, 0, 0)
    palette = bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    control = bytes([0x21, 0xF9, 4, 1, 0, 0, 3, 0])  # colour 3 is transparent
    image = struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0) + b"\x02" + blocks
    return screen + palette + control + image + b"\x3B"


pictures = {"png": [("sample.png", png)], "jpeg": [("sample.jpg", jpeg)],
            "bmp": [("rgb.bmp", bmp24(5, 3)), ("rle8.bmp", bmp8rle(6, 4))],
            "gif": [("small.gif", gif(5, 4))]}
for kind, files in pictures.items():
    for name, data in files:
        put("fuzz_picture_" + kind, name, data)
        put("fuzz_picture_detect", name, data)
print("seeds written to", corpus)
