#!/usr/bin/env python3
"""Times modshelf's headless start-up to its first frame against a bare SDL program, and reads its peak memory
once the main menu shows. A headless run draws only when asked to, so both scripts end with `draw`: the frame is
drawn into the software surface as a window presents it. The time with a screenshot written as well is printed
beside it. Both processes are timed alike: wall time from spawn to exit, launched in turns so that
drifts in machine load fall on both.

Usage: bench/startup/measure.py MODSHELF BARE ASSETS [LAUNCHES]
"""
import os
import statistics
import sys
import tempfile
import time

WARMUPS = 3


def launch(argv, env, log):
    """Runs argv to its end; returns (wall seconds, peak resident KiB). A failed run stops the measurement."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    # posix_spawn rather than subprocess: less of Python's own work inside the timed span.
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        with open(log) as f:
            sys.exit(f"{' '.join(argv)} exited with {code}:\n{f.read()}")
    return wall, usage.ru_maxrss  # Linux gives ru_maxrss in KiB


def summary(times):
    ms = sorted(t * 1000 for t in times)
    q = statistics.quantiles(ms, n=4)
    return statistics.median(ms), f"min {ms[0]:.1f}, p25 {q[0]:.1f}, p75 {q[2]:.1f}, max {ms[-1]:.1f} ms"


def verdict(ok):
    return "goal met" if ok else "goal missed"


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    modshelf, bare, assets = (os.path.abspath(a) for a in sys.argv[1:4])
    launches = int(sys.argv[4]) if len(sys.argv) == 5 else 30
    for binary in (modshelf, bare):
        if not os.access(binary, os.X_OK):
            sys.exit(f"No binary at {binary}: build it with bench/startup.sh")

    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="modshelf-startup-") as tmp:
        scripts = {}
        picture = os.path.join(tmp, "frame.png")
        for name, text in (("first_frame", "frames 1\ndraw\n"), ("menu", "wait 1.2\ndraw\n"),
                           ("first_picture", f"frames 1\nscreenshot {picture}\n")):
            scripts[name] = os.path.join(tmp, name + ".script")
            with open(scripts[name], "w") as f:
                f.write(text)
        log = os.path.join(tmp, "stderr.log")
        runs = 0

        def app(script):
            # Fresh folders each launch: no preferences, downloads or public files carried from one run to the next.
            nonlocal runs
            runs += 1
            run = os.path.join(tmp, f"run{runs}")
            return [modshelf, "--headless", "--script", scripts[script], "--assets", assets,
                    "--data-dir", os.path.join(run, "data"), "--prefs", os.path.join(run, "prefs.json"),
                    "--public-dir", os.path.join(run, "public")]

        for _ in range(WARMUPS):
            launch([bare], env, log)
            launch(app("first_frame"), env, log)
        bare_times, app_times, picture_times, bare_peaks = [], [], [], []
        for i in range(launches):
            # The order swaps every round, so neither program always runs right after the other.
            order = ("bare", "app") if i % 2 == 0 else ("app", "bare")
            for which in order:
                if which == "bare":
                    wall, peak = launch([bare], env, log)
                    bare_times.append(wall)
                    bare_peaks.append(peak)
                else:
                    app_times.append(launch(app("first_frame"), env, log)[0])
                    picture_times.append(launch(app("first_picture"), env, log)[0])
        menu_peaks = [launch(app("menu"), env, log)[1] for _ in range(5)]

    bare_median, bare_spread = summary(bare_times)
    app_median, app_spread = summary(app_times)
    ratio = app_median / bare_median
    print(f"start-up to first frame, {launches} launches each after {WARMUPS} warm-ups (wall time, spawn to exit):")
    print(f"modshelf / bare SDL present = {ratio:.2f}x, modshelf {app_median:.1f} ms"
          f" ({verdict(ratio <= 2 and app_median < 150)}: at most 2x and under 150 ms)")
    print(f"  modshelf --headless, script `frames 1`, `draw`: median {app_median:.1f} ms ({app_spread})")
    picture_median, picture_spread = summary(picture_times)
    print(f"  the same with the frame written as a PNG: median {picture_median:.1f} ms ({picture_spread})")
    print(f"  bare SDL present, 540x960 software:     median {bare_median:.1f} ms ({bare_spread})")
    menu_mb = statistics.median(menu_peaks) / 1024
    print(f"peak resident memory with the main menu shown = {menu_mb:.1f} MiB ({verdict(menu_mb < 60)}: under 60 MiB)")
    print(f"  modshelf --headless, script `wait 1.2`, `draw`: median {menu_mb:.1f} MiB of 5 runs"
          f" (min {min(menu_peaks) / 1024:.1f}, max {max(menu_peaks) / 1024:.1f})")
    print(f"  bare SDL present:                       median {statistics.median(bare_peaks) / 1024:.1f} MiB")


main()
