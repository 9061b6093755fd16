#!/usr/bin/env python3
"""Checks the include order of the source tree.

Reads every `#include "..."` line under Engine/, Classes/ and Shell/ of ROOT, resolves it the way
the build does (the including file's folder, then the include roots Engine/, Classes/, Shell/)
and reports, as `file:line: message`:

  - Engine/ including anything of Classes/ or Shell/ (the engine knows nothing of the game);
  - Shell/ including Classes/ anywhere except the entry point Shell/main.cpp;
  - a file outside the application root including the application root;
  - headers that include each other through any chain (the chain is printed).

Exits 1 when something was reported, 0 when the tree is clean. Standard library only.
"""

import argparse
import os
import re
import sys

MODULES = ("Engine", "Classes", "Shell")
SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp", ".inl")

SHELL_ENTRY = "Shell/main.cpp"
# Headers only the application root (and the shell's entry point) may include.
ROOT_HEADERS = ("Classes/app/GameApplication.h", "Classes/app/GameRegistry.h")
# The application root: the application, its registration tables, the loading scene and the
# first screen. These may include every subsystem.
ROOT_FILES = (
    "Classes/app/GameApplication.h",
    "Classes/app/GameApplication.cpp",
    "Classes/app/GameRegistry.h",
    "Classes/app/GameRegistry.cpp",
    "Classes/app/PreloadingScene.h",
    "Classes/app/PreloadingScene.cpp",
    "Classes/app/MainMenuScene.h",
    "Classes/app/MainMenuScene.cpp",
    SHELL_ENTRY,
)

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def module_of(path):
    return path.split("/", 1)[0]


def list_sources(root):
    sources = []
    for module in MODULES:
        base = os.path.join(root, module)
        for folder, _, files in os.walk(base):
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    sources.append(os.path.relpath(full, root).replace(os.sep, "/"))
    return sorted(sources)


def read_includes(root, path):
    """[(line number, included text)] of the quoted includes of one file."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, start=1):
            match = INCLUDE_LINE.match(line)
            if match:
                found.append((number, match.group(1)))
    return found


def resolve(root, including, text):
    """The repository path `text` names when included from `including`, or None (outside the tree)."""
    candidates = [os.path.dirname(including)]
    own = module_of(including)
    candidates += [own] + [m for m in MODULES if m != own]
    for folder in candidates:
        path = os.path.normpath(os.path.join(folder, text)).replace(os.sep, "/")
        if module_of(path) in MODULES and os.path.isfile(os.path.join(root, path)):
            return path
    return None


def layer_violation(source, target):
    """The message for an include that breaks the layering, or None."""
    src, dst = module_of(source), module_of(target)
    if src == "Engine" and dst in ("Classes", "Shell"):
        return "the engine includes %s (the engine knows nothing of the game or the shell)" % target
    if src == "Shell" and dst == "Classes" and source != SHELL_ENTRY:
        return "the shell includes %s (only %s may include the game)" % (target, SHELL_ENTRY)
    if target in ROOT_HEADERS and source not in ROOT_FILES:
        return "includes the application root %s (only the root and %s may)" % (target, SHELL_ENTRY)
    return None


def find_cycles(graph):
    """Each cycle of the header graph once, as a list of (header, line) edges around it."""
    cycles = []
    seen_keys = set()
    state = {}  # header -> 1 while on the current path, 2 when finished
    path = []  # [(header, line of the include that leaves it)]

    def visit(node):
        state[node] = 1
        for line, target in graph.get(node, []):
            path.append((node, line))
            if state.get(target) == 1:
                start = next(i for i, (n, _) in enumerate(path) if n == target)
                cycle = path[start:]
                key = frozenset(n for n, _ in cycle)
                if key not in seen_keys:
                    seen_keys.add(key)
                    cycles.append(list(cycle))
            elif target not in state:
                visit(target)
            path.pop()
        state[node] = 2

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def check(root):
    """All reports of the tree at `root`, as sorted strings."""
    reports = []
    header_graph = {}
    for source in list_sources(root):
        for line, text in read_includes(root, source):
            target = resolve(root, source, text)
            if target is None:
                continue
            message = layer_violation(source, target)
            if message:
                reports.append("%s:%d: %s" % (source, line, message))
            if source.endswith(HEADER_SUFFIXES) and target.endswith(HEADER_SUFFIXES):
                header_graph.setdefault(source, []).append((line, target))
    for cycle in find_cycles(header_graph):
        first, line = cycle[0]
        chain = " -> ".join("%s:%d" % edge for edge in cycle) + " -> " + first
        reports.append("%s:%d: headers include each other: %s" % (first, line, chain))
    return sorted(reports)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the folder that holds Engine/, Classes/ and Shell/")
    parser.add_argument("--quiet", action="store_true", help="print only the reports")
    args = parser.parse_args()
    reports = check(args.root)
    for report in reports:
        print(report)
    if not args.quiet:
        print("includecheck: %d problem(s)" % len(reports), file=sys.stderr)
    return 1 if reports else 0


if __name__ == "__main__":
    sys.exit(main())
