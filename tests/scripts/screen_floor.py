#!/usr/bin/env python3
"""The screen floor: no module of the program touches another screen's members.

A numbered screen (class TFormN, object FormN, module UnitN.cpp/.h) is named only in its own
module; the others reach it through the free functions its header declares (its entry points).
Prints each place that names another module's screen and fails when there is one.
    tests/scripts/screen_floor.py [SRC]
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
screen = re.compile(r"\bT?Form(\d+)\b")
comment = re.compile(r'"(?:[^"\\]|\\.)*"|//.*')  # texts and comments do not count
places = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".cpp", ".h"):
        continue
    own = re.fullmatch(r"Unit(\d+)", path.stem)
    own = own.group(1) if own else None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        for match in screen.finditer(comment.sub("", line)):
            if match.group(1) != own:
                places.append(f"{path.relative_to(src.parent)}:{number}: {match.group(0)}: {line.strip()}")
for place in places:
    print(place)
print(f"{len(places)} places name another module's screen")
sys.exit(1 if places else 0)
