#!/usr/bin/python3
# The browser bundle's fonts: each of the kit's fonts (assets/fonts/fonts.list) cut down to the
# glyphs the game can draw, written to OUT_DIR. Prints one "SUBSET_FILE PATH" line per font for
# web.sh to pack at the path the list names.
#   web/subset-fonts.py ROOT OUT_DIR
# The texts the game can show are its code's string literals (the kit's screens, the dialogs,
# the track's labels and signs), the level and settings files (level names, labels) and every
# printable ASCII character (digits, signs, numbers made at run time). The bundle ships no
# system font, so the kit's plain sans, which draws texts without a face of their own, must hold
# every one of these characters: a missing one fails the build, naming it and where it is used.
import glob
import os
import re
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTFont

logging.getLogger('fontTools').setLevel(logging.ERROR)  # its notes on tables it drops
root, out_dir = sys.argv[1], sys.argv[2]
os.makedirs(out_dir, exist_ok=True)

chars = {chr(c): 'printable ASCII' for c in range(0x20, 0x7F)}
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
escape = re.compile(r'\\x([0-9a-fA-F]{2})')


def decode(text):
    # C++ literals spell some characters as UTF-8 bytes ("\xC3\xB7" is the division sign).
    if not escape.search(text):
        return text
    raw = bytearray()
    i = 0
    while i < len(text):
        m = escape.match(text, i)
        if m:
            raw.append(int(m.group(1), 16))
            i = m.end()
        else:
            raw += text[i].encode('utf-8')
            i += 1
    return raw.decode('utf-8', errors='ignore')


sources = []
for folder in ('engine/ui', 'game', 'content', 'app'):
    for ext in ('cpp', 'h'):
        sources += glob.glob(os.path.join(root, folder, '**', '*.' + ext), recursive=True)
for path in sorted(sources):
    with open(path, encoding='utf-8') as f:
        for m in literal.finditer(f.read()):
            for c in decode(m.group(1)):
                if c.isprintable():
                    chars.setdefault(c, os.path.relpath(path, root))
for path in sorted(glob.glob(os.path.join(root, 'assets', '**', '*.json'), recursive=True)):
    with open(path, encoding='utf-8') as f:
        for c in f.read():
            if c.isprintable():
                chars.setdefault(c, os.path.relpath(path, root))

fonts = []
with open(os.path.join(root, 'assets', 'fonts', 'fonts.list'), encoding='utf-8') as f:
    for line in f:
        parts = line.split()
        if not parts or parts[0].startswith('#'):
            continue
        name, path = parts[0], parts[1]
        if not os.path.isabs(path):
            path = os.path.join(root, 'assets', 'fonts', path)
        fonts.append((name, path))

failed = False
for name, path in fonts:
    if not os.path.isfile(path):
        print(f'subset-fonts: font {name} not found at {path}', file=sys.stderr)
        sys.exit(1)
    cmap = TTFont(path).getBestCmap()
    missing = [c for c in sorted(chars) if ord(c) not in cmap]
    if missing and name == 'Sans':
        for c in missing:
            print(f'subset-fonts: the fallback face {name} ({path}) has no glyph for U+{ord(c):04X} "{c}", '
                  f'used in {chars[c]}', file=sys.stderr)
        failed = True
    elif missing:
        print(f'subset-fonts: {name} has no glyph for {"".join(missing)}', file=sys.stderr)
    options = subset.Options()
    options.hinting = False  # the atlas is drawn at large sizes and scaled; hints only add bytes
    options.name_IDs = [1, 2, 4]  # the family name the engine reads, nothing else
    options.notdef_outline = True
    font = subset.load_font(path, options)
    s = subset.Subsetter(options)
    s.populate(unicodes=[ord(c) for c in chars])
    s.subset(font)
    target = os.path.join(out_dir, os.path.basename(path))
    subset.save_font(font, target, options)
    print(f'{target} {path}')
if failed:
    sys.exit(1)
