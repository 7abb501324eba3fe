#!/usr/bin/env python3
"""The screen floor: no module of the program touches another screen's members.

A screen made on first use (its header declares `extern ui::OnFirstUse<Class> object;`) is named,
by its class or its object, only in its own module (Class.h/Class.cpp); the others reach it through
the free functions its header declares (its entry points).
Prints each place that names another module's screen and fails when there is one.
    tests/scripts/screen_floor.py [SRC]
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
files = sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h"))
declared = re.compile(r"^extern ui::OnFirstUse<(\w+)> (\w+);", re.M)
owner = {}  # a screen's class or object -> the module that may name it
for path in files:
    for cls, obj in declared.findall(path.read_text(encoding="utf-8")):
        owner[cls] = owner[obj] = path.stem
if not owner:
    sys.exit("no screens found")
name = re.compile(r"\b(" + "|".join(map(re.escape, sorted(owner))) + r")\b")
comment = re.compile(r'"(?:[^"\\]|\\.)*"|//.*')  # texts and comments do not count
places = []
for path in files:
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = comment.sub("", line)
        for match in name.finditer(code):
            member = re.search(r"(\.|->)\s*$", code[: match.start()])  # some object's member of that name
            if owner[match.group(1)] != path.stem and not member:
                places.append(f"{path.relative_to(src.parent)}:{number}: {match.group(0)}: {line.strip()}")
for place in places:
    print(place)
print(f"{len(owner) // 2} screens; {len(places)} places name another module's screen")
sys.exit(1 if places else 0)
