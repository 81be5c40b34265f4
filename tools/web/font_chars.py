#!/usr/bin/env python3
"""Prints every character the browser build's fonts must hold, for subsetting them.

The game's own texts (string tables, layouts, and the sources' literals: money units, names, debug
lines) plus printable ASCII and the 2,350 Hangul syllables of KS X 1001, which cover the names a player
types or the ranking shows in all but rare cases. With --own, only the game's own texts and ASCII:
the small fonts the intro starts with, before the whole ones arrive.

    font_chars.py [--own] SOURCE_DIR > chars.txt
"""
import os
import sys

args = sys.argv[1:]
own = "--own" in args
root = [a for a in args if a != "--own"][0]
chars = {chr(c) for c in range(0x20, 0x7F)}
for folder in ("assets", "src"):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith((".json", ".cpp", ".hpp", ".txt")):
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F)
for high in range(0xB0, 0xC9) if not own else ():
    for low in range(0xA1, 0xFF):
        try:
            chars.add(bytes([high, low]).decode("euc-kr"))
        except UnicodeDecodeError:
            pass
chars.discard("\ufeff")
sys.stdout.write("".join(sorted(chars)))
