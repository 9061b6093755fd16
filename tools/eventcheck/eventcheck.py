#!/usr/bin/env python3
"""Fails when a game event name is written as a string literal outside the event table.

Every game event is named once, in Classes/app/GameEvents.h; code posts and listens through those
constants. This reads the names from the table and reports, as "file:line: ...", each string
literal elsewhere under Classes/ whose text is one of them. Comments do not count; data files
(GameResources) are not looked at.

    eventcheck.py [ROOT]        ROOT holds Classes/ (default: the repository of this script)
"""

import pathlib
import re
import sys

TABLE = pathlib.Path("Classes/app/GameEvents.h")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
# One table entry: inline constexpr GameEvent<Payload> NAME{"text"};
ENTRY = re.compile(r'GameEvent<[^;]*?>\s+[A-Z0-9_]+\s*\{\s*"([^"\\]*)"\s*\}')


def string_literals(text):
    """Yields (line, contents) of each ordinary or raw string literal outside comments."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2 : open_paren]
            close = ")" + delimiter + '"'
            end = text.find(close, open_paren)
            end = n if end < 0 else end
            yield line, text[open_paren + 1 : end]
            line += text.count("\n", i, end)
            i = end + len(close)
        elif c == "'":
            # A character literal, or a digit separator (1'000): skip to its closing quote on the line.
            if i > 0 and text[i - 1].isalnum() and not text[i + 1 : i + 2] == "\\":
                i += 1
                continue
            j = i + 1
            while j < n and text[j] not in "'\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            j = i + 1
            chars = []
            while j < n and text[j] not in '"\n':
                if text[j] == "\\":
                    chars.append(text[j : j + 2])
                    j += 2
                else:
                    chars.append(text[j])
                    j += 1
            yield line, "".join(chars)
            i = j + 1
        else:
            i += 1


def event_names(table_text):
    return {match.group(1) for match in ENTRY.finditer(table_text)}


def check(root):
    table = root / TABLE
    if not table.is_file():
        print(f"{table}: no event table", file=sys.stderr)
        return 2
    names = event_names(table.read_text(encoding="utf-8"))
    if not names:
        print(f"{table}: no event names found", file=sys.stderr)
        return 2
    problems = 0
    for path in sorted((root / "Classes").rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or path.resolve() == table.resolve():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for line, literal in string_literals(text):
            if literal in names:
                print(f"{path.relative_to(root)}:{line}: event name \"{literal}\" written outside "
                      f"{TABLE}: use its GameEvents constant")
                problems += 1
    if problems:
        print(f"eventcheck: {problems} event name literal(s) outside the table")
        return 1
    print(f"eventcheck: {len(names)} event names, none written outside the table")
    return 0


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    return check(root)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
