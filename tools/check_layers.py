#!/usr/bin/env python3
"""Fails when platform/ includes app/, when the modules of platform/ include each other in a circle, or when an app
module includes one of those that stand on it (the screens use the ads manager, never the reverse).

The modules are the folders under platform/; a module may include the ones below it, never one that (through any
chain) includes it back. Prints each circle with the includes that make it.
"""
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"(platform|app)/([^/"]+)/[^"]*"')

# App modules and the app modules above them, which they never include.
APP_BELOW = {"ads": ("ui",)}


def includes(root, top):
    """Each include of a module under `top`: (the source's path below root, its line, "platform/x" or "app/x")."""
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield os.path.relpath(path, root), number, match.group(1) + "/" + match.group(2)


def module_includes(root):
    deps = {}
    for path, number, target in includes(root, "platform"):
        module = os.path.relpath(path, "platform").split(os.sep)[0]
        if target != "platform/" + module:
            deps.setdefault(module, {}).setdefault(target, f"{path}:{number}")
    return deps


def app_includes_up(root):
    failures = []
    for module, above in sorted(APP_BELOW.items()):
        for path, number, target in includes(root, os.path.join("app", module)):
            if target in {"app/" + name for name in above}:
                failures.append(f"{path}:{number}: app/{module} includes {target}, which stands on it")
    return failures


def circles(deps):
    found, state = [], {}

    def visit(module, trail):
        state[module] = "open"
        for target in sorted(deps.get(module, {})):
            if not target.startswith("platform/"):
                continue
            below = target.split("/", 1)[1]
            if state.get(below) == "open":
                found.append(trail[trail.index(below):] + [module, below] if below in trail else [module, below])
            elif below not in state:
                visit(below, trail + [module])
        state[module] = "done"

    for module in sorted(deps):
        if module not in state:
            visit(module, [])
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    deps = module_includes(root)
    failures = []
    for module, targets in sorted(deps.items()):
        for target, where in sorted(targets.items()):
            if target.startswith("app/"):
                failures.append(f"{where}: platform/{module} includes {target}; the platform never includes the app")
    for circle in circles(deps):
        steps = [f"platform/{a} -> platform/{b} ({deps[a]['platform/' + b]})" for a, b in zip(circle, circle[1:])]
        failures.append("a circle of includes: " + "; ".join(steps))
    failures += app_includes_up(root)
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
