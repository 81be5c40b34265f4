#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not use.

    tools/check_includes.py [ROOT]

Every folder under src/ is a layer (src/data/tables/ is one of its own, below the rules engine);
velmora-server (server/src/) and velmora-tool (tools/velmora_tool/) are checked as layers too. A file
may include its own layer and the layers LAYERS lists for it; docs/ARCHITECTURE.md explains why each
one sits where it does. Each include against the rules is printed as FILE:LINE with what it reaches
for, and the exit status is 1; a folder of src/ that the table does not know is an error too, so that
a new library gets its place in the layers when it is added.
"""
import os
import re
import sys

# Lowest first. Each layer may include the ones listed (and itself), nothing else.
LAYERS = {
    "data/tables": [],
    "core": ["data/tables"],
    "history": ["core", "data/tables"],
    # The wire protocol the game and its server share.
    "protocol": ["core", "data/tables"],
    "engine": ["core", "data/tables"],
    "fx": ["engine", "core", "data/tables"],
    "data": ["fx", "engine", "core", "data/tables"],
    "ads": ["data", "fx", "engine", "core", "data/tables"],
    "shop": ["ads", "data", "fx", "engine", "history", "core", "data/tables"],
    # The two scenes are peers: neither includes the other.
    "table": ["shop", "ads", "data", "fx", "engine", "history", "core", "data/tables"],
    "lobby": ["shop", "ads", "data", "fx", "engine", "history", "core", "data/tables"],
    # The online services plug their panels into the lobby's hooks.
    "services": ["protocol", "lobby", "shop", "ads", "data", "fx", "engine", "history", "core", "data/tables"],
    "app": ["protocol", "services", "table", "lobby", "shop", "ads", "data", "fx", "engine", "history", "core",
            "data/tables"],
    # The server knows no scene, no engine and no saved game: only the rules engine and its tables.
    "server": ["protocol", "core", "data/tables"],
    "velmora_tool": ["history", "core", "data/tables"],
}
# Where each checked program's sources live (besides the layers of src/).
PROGRAMS = {"server": "server/src", "velmora_tool": "tools/velmora_tool"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE = (".cpp", ".hpp", ".h", ".cc")


def layer_of_path(rel):
    """The layer of a path below src/ ('data/tables/x.hpp' -> 'data/tables'), or None."""
    parts = rel.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "data" and len(parts) > 2 and parts[1] == "tables":
        return "data/tables"
    return parts[0]


def files_below(root, folder):
    for base, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith(SOURCE):
                yield os.path.join(base, name)


def check(root):
    problems = []
    checked = []  # (file, its layer)
    src = os.path.join(root, "src")
    for entry in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, entry)):
            continue
        if entry not in LAYERS:
            problems.append(f"src/{entry}/: a folder the layer table of tools/check_includes.py does not know "
                            "(give it its place there and in docs/ARCHITECTURE.md)")
            continue
        for path in files_below(root, os.path.join("src", entry)):
            checked.append((path, layer_of_path(os.path.relpath(path, src).replace(os.sep, "/"))))
    for program, folder in PROGRAMS.items():
        if os.path.isdir(os.path.join(root, folder)):
            checked.extend((path, program) for path in files_below(root, folder))

    for path, layer in checked:
        allowed = set(LAYERS[layer]) | {layer}
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                # A header named without a folder is one beside the file, in its own layer.
                if "/" not in target or target.startswith("."):
                    continue
                reached = layer_of_path(target)
                if reached is None or reached not in LAYERS:
                    continue  # not a header of the game's layers (a generated file, a library's)
                if reached not in allowed:
                    rel = os.path.relpath(path, root)
                    problems.append(f"{rel}:{number}: {layer} may not include {target} (layer {reached})")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers; the rules are in docs/ARCHITECTURE.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
