#!/usr/bin/env python3
"""SIGTERM in the middle of a manual save of a large add-on: the run ends in order, with status 143.

The packaged fourth add-on is replaced by one of 150 MB; once the save's temporary file shows in the public folder
the run gets SIGTERM. Afterwards the public copy is whole and equal to the source (or absent), no temporary file is
left anywhere, and the install record and the preferences are whole JSON; a copy that arrived is in the record.
Usage: signal_mid_save.py APP ASSETS
"""
import filecmp
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ADDON = "04_Castle_Builder.mcaddon"
SAVED = "Castle_Builder .mcaddon"


def temporaries(folder):
    return [os.path.join(top, name) for top, _, names in os.walk(folder) for name in names
            if name.startswith(".modshelf-") and name.endswith(".tmp")]


def fail(why, log):
    print(why)
    with open(log) as out:
        sys.stdout.write(out.read()[-4000:])
    sys.exit(1)


def main():
    app, assets = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        copied = os.path.join(work, "assets")
        shutil.copytree(assets, copied)
        source = os.path.join(copied, "addons", ADDON)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_addons.py"), "--large", source, "150"],
                       check=True)
        data, public, prefs = (os.path.join(work, name) for name in ("data", "public", "prefs.json"))
        log = os.path.join(work, "log")
        with open(log, "w") as out:
            run = subprocess.Popen([app, "--headless", "--assets", copied, "--data-dir", data, "--public-dir", public,
                                    "--prefs", prefs, "--script", os.path.join(HERE, "save_then_signal.script")],
                                   stdout=out, stderr=subprocess.STDOUT)
            # No sleeping: the save's temporary file is watched for as fast as the folder can be listed.
            in_flight = False
            while run.poll() is None:
                if temporaries(public):
                    in_flight = True
                    run.send_signal(signal.SIGTERM)
                    break
                if os.path.exists(os.path.join(public, SAVED)):
                    # Too late to catch the save under way; the signal still comes, after it.
                    run.send_signal(signal.SIGTERM)
                    break
            status = run.wait()
        print("the signal came %s the save" % ("during" if in_flight else "after"))
        if status != 128 + signal.SIGTERM:
            fail("exit status %d, not 143" % status, log)
        left = temporaries(work)
        if left:
            fail("temporary files are left: %s" % left, log)
        saved = os.path.join(public, SAVED)
        if os.path.exists(saved) and not filecmp.cmp(saved, source, shallow=False):
            fail("the public copy differs from the packaged add-on", log)
        record_path = os.path.join(data, "installed_addons.json")
        try:
            record = {}
            if os.path.exists(saved) or os.path.exists(record_path):
                with open(record_path) as record_file:
                    record = json.load(record_file)
            with open(prefs) as prefs_file:
                stored = json.load(prefs_file)
        except (OSError, ValueError) as error:
            fail("a file is not whole: %s" % error, log)
        if os.path.exists(saved) and ADDON not in json.dumps(record):
            fail("the saved add-on is not in the install record: %s" % record, log)
        if stored.get("soundLv") != 1 or stored.get("IsAdmobNpa") is None:
            fail("the preferences lack what the run stored: %s" % stored, log)
        print("ended in order: the public copy %s, the record and the preferences whole"
              % ("whole" if os.path.exists(saved) else "absent"))


if __name__ == "__main__":
    main()
