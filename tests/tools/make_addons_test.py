#!/usr/bin/env python3
"""make_addons.py twice into two folders: the same bytes both times and the same as the shipped assets, every
add-on under its size limit, and every entry's listed game versions starting at its packs' min_engine_version."""

import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from make_addons import MODS, SIZE_LIMIT  # noqa: E402

LATEST_MINOR = 21


def files_under(folder):
    out = {}
    for parent, _dirs, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, folder)] = f.read()
    return out


def main():
    problems = []
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        runs = [subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "make_addons.py"), folder],
                                 stdout=subprocess.DEVNULL) for folder in (first, second)]
        if any(run.wait() != 0 for run in runs):
            print("make_addons.py failed")
            return 1
        a, b = files_under(first), files_under(second)
    if a != b:
        problems.append("two runs differ in: " + ", ".join(sorted(n for n in set(a) | set(b) if a.get(n) != b.get(n))))
    shipped = files_under(os.path.join(ROOT, "assets"))
    stale = sorted(name for name in a if shipped.get(name) != a[name])
    if stale:
        problems.append("assets out of step with tools/make_addons.py (run it): " + ", ".join(stale))
    for name, data in sorted(a.items()):
        if name.endswith(".mcaddon") and len(data) >= SIZE_LIMIT:
            problems.append("%s is %d bytes, over %d" % (name, len(data), SIZE_LIMIT))
    tables = {}
    for locale in os.listdir(os.path.join(ROOT, "assets", "localization")):
        path = os.path.join(ROOT, "assets", "localization", locale, "Translations.json")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                tables[locale] = json.load(f)
    for mod_id, (stem, *_rest) in enumerate(MODS):
        with zipfile.ZipFile(os.path.join(ROOT, "assets", "addons", stem + ".mcaddon")) as archive:
            engines = {tuple(json.loads(archive.read(n))["header"]["min_engine_version"])
                       for n in archive.namelist() if n.endswith("/manifest.json")}
        if len(engines) != 1:
            problems.append("%s: its packs need different game versions %s" % (stem, sorted(engines)))
            continue
        major, minor, _patch = engines.pop()
        wanted = ["%d.%d" % (major, m) for m in range(minor, LATEST_MINOR + 1)]
        for locale, table in sorted(tables.items()):
            listed = re.findall(r"\d+\.\d+", table["versions_%d" % (mod_id + 1)])
            if listed != wanted:
                problems.append("%s: versions_%d in %s lists %s, its packs need %s on" %
                                (stem, mod_id + 1, locale, listed, wanted[0]))
    for problem in problems:
        print(problem)
    print("%d files compared, %d problems" % (len(a), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
