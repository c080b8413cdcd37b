#!/usr/bin/env python3
"""Fails when what the generators write differs from what is committed: each tool runs into a temporary folder, and
every folder it writes to must then hold exactly the committed files, byte for byte. So a change to a tool that was
not run, a hand edit of a generated file, or a file the tool no longer writes all show here.

Usage: check_generated.py [ROOT]   (the repository; by default the one this file is in)
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def run(tool, *args):
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", tool), *args], check=True, stdout=subprocess.DEVNULL)


def written(folder):
    """Every file under folder, relative to it."""
    found = set()
    for parent, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(parent, name), folder))
    return found


def compare(made, committed, label):
    """Problems of the committed tree against what the tool made: in each folder the tool wrote to, the same files
    with the same bytes."""
    problems = []
    ours = written(made)
    folders = {os.path.dirname(path) for path in ours}
    theirs = {path for path in written(committed) if os.path.dirname(path) in folders} if os.path.isdir(committed) else set()
    for path in sorted(ours - theirs):
        problems.append("%s writes %s, which is not committed" % (label, os.path.join(committed, path)))
    for path in sorted(theirs - ours):
        problems.append("%s no longer writes the committed %s" % (label, os.path.join(committed, path)))
    for path in sorted(ours & theirs):
        if not filecmp.cmp(os.path.join(made, path), os.path.join(committed, path), shallow=False):
            problems.append("%s writes %s otherwise than it is committed" % (label, os.path.join(committed, path)))
    return problems


def main():
    global ROOT
    ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    assets = os.path.join(ROOT, "assets")
    problems = []
    with tempfile.TemporaryDirectory(prefix="modshelf-generated-") as scratch:
        # make_ui.py rewrites part of the scene and reads the locales: it starts from the committed ones.
        ui = os.path.join(scratch, "ui")
        os.makedirs(os.path.join(ui, "scenes"))
        os.makedirs(os.path.join(ui, "localization"))
        shutil.copy(os.path.join(assets, "scenes", "main.scene.json"), os.path.join(ui, "scenes"))
        shutil.copy(os.path.join(assets, "localization", "locales.json"), os.path.join(ui, "localization"))
        run("make_ui.py", ui)
        shutil.rmtree(os.path.join(ui, "localization"))
        problems += compare(ui, assets, "make_ui.py")
        for tool, args, committed in [
            ("make_addons.py", [], assets),
            ("make_addons.py", ["--fixtures"], os.path.join(ROOT, "tests", "fixtures", "addons")),
            ("make_help_images.py", [], assets),
        ]:
            out = tempfile.mkdtemp(dir=scratch)
            run(tool, *args, out)
            problems += compare(out, committed, " ".join([tool] + args))
        out = tempfile.mkdtemp(dir=scratch)
        run("make_click.py", os.path.join(out, "sounds", "click.wav"))
        problems += compare(out, assets, "make_click.py")
    for problem in problems:
        print(problem)
    if problems:
        print("Run the tools named above (they write into the repository by default) and commit what they write.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
