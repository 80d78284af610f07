#!/usr/bin/env python3
"""Check the code map (docs/code-map.md) against the tree, so that it stays a true map.

It fails, naming each fault, when
  - a map file is 12,000 bytes or more;
  - a path the map names does not exist: a code span or a bare word with a "/" in it, or one
    ending in a file extension (.h, .cpp, .py ...), read from the checkout's root, from src/,
    or, in a library's row, from its folder; texts in double quotes are the program's own and
    are not read, nor is a path with a placeholder ("<folder>/") in it; a code span is kept on
    one line;
  - a library of the build (kvx_add_library or add_library in src/**/CMakeLists.txt) is not
    the first cell of exactly one table row, or a row names a library the build lacks;
  - a row's second cell does not start with a header of the library's folder, or its last cell
    does not list exactly the program libraries it links besides platform, frame, definitions,
    document and the widgets/ of the first two (by folder; "-" for none).

A library's row:  | `kvx_editor_pages` | `editor/pages/section_pages.h` | ... | project |

Usage:
    tools/code_map_check.py [--root DIR] [--map FILE ...]
        DIR is the checkout (default: the one of this tool); the map defaults to
        docs/code-map.md. Several maps are read as one (the fixture's faults on the real map).
"""
import argparse
import glob
import os
import re
import sys

MAX_BYTES = 12000
BASE = ("platform", "frame", "definitions", "document", "platform/widgets", "frame/widgets")
EXTENSION = r"\.(?:h|cpp|py|cmake|md|txt|html|png|supp|sh)"
CODE_SPAN = re.compile(r"`([^`\n]+)`")
QUOTED = re.compile(r"\"[^\"\n]*\"|«[^»\n]*»")
BARE = re.compile(r"(?<![\w./:-])([A-Za-z_.][\w.-]*(?:/[\w.*-]+)*/?)(?![\w/])")
LIBRARY_CALL = re.compile(r"\b(kvx_add_library|add_library)\s*\(")
LINK_CALL = re.compile(r"\btarget_link_libraries\s*\(")


def call_arguments(text, open_paren):
    """The words of a CMake call whose parenthesis opens at `open_paren`."""
    depth, j = 0, open_paren
    while j < len(text):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if not depth:
                break
        j += 1
    return text[open_paren + 1:j].split()


def libraries(root):
    """The program's libraries: target -> (folder under src/, the program libraries it links)."""
    found = {}
    src = os.path.join(root, "src")
    for path in sorted(glob.glob(os.path.join(src, "**", "CMakeLists.txt"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        folder = os.path.relpath(os.path.dirname(path), src).replace(os.sep, "/")
        here = {}
        for m in LIBRARY_CALL.finditer(text):
            words = call_arguments(text, m.end() - 1)
            if not words:
                continue
            if m.group(1) == "kvx_add_library":
                target = "kvx_" + words[0]
                links = words[words.index("LIBS") + 1:] if "LIBS" in words else []
                links = [w for w in links if w not in ("SOURCES", "WIDGETS")]
            else:
                target, links = words[0], []
            here[target] = (folder, links)
        for m in LINK_CALL.finditer(text):
            words = call_arguments(text, m.end() - 1)
            if words and words[0] in here:
                here[words[0]][1].extend(words[1:])
        found.update(here)
    return {t: (folder, sorted({w for w in links if w in found}))
            for t, (folder, links) in found.items()}


def table_cells(line):
    """The cells of a table row, or None for a line that is no row (or the rule under a head)."""
    line = line.strip()
    if not line.startswith("|") or re.fullmatch(r"[|:\-\s]+", line):
        return None
    return [c.strip() for c in line.strip("|").split("|")]


def path_candidates(text):
    """The paths a text names: its code spans and bare words that look like paths."""
    out = []
    for span in CODE_SPAN.findall(text):
        out += [w for w in span.split() if "/" in w or re.search(EXTENSION + "$", w)]
    rest = QUOTED.sub(" ", CODE_SPAN.sub(" ", text))
    for m in BARE.finditer(rest):
        w = m.group(1).rstrip(".")
        if ("/" in w and w != "/") or re.search(EXTENSION + "$", w):
            out.append(w)
    return [w.strip(".,;:()") for w in out if not re.search(r"[<>…]|\.\.\.|::|^https?:", w)]


def exists(root, word, folder):
    """Whether a path of the map is there: from the root, from src/ or from the row's folder.
    A path ending in "/" is a folder; one with "*" a pattern that matches something."""
    bases = [root, os.path.join(root, "src")]
    if folder is not None:
        bases.append(os.path.join(root, "src", folder))
    for base in bases:
        full = os.path.join(base, word.rstrip("/"))
        if "*" in word:
            found = bool(glob.glob(full))
        elif word.endswith("/"):
            found = os.path.isdir(full)
        else:
            found = os.path.exists(full)
        if found:
            return True
    return False


def check(root, maps):
    faults = []
    targets = libraries(root)
    rows = {}
    for map_path in maps:
        size = os.path.getsize(map_path)
        if size >= MAX_BYTES:
            faults.append(f"{map_path}: {size} bytes, the map stays under {MAX_BYTES}")
        with open(map_path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for n, line in enumerate(lines, 1):
            where = f"{map_path}:{n}"
            if line.count("`") % 2:
                faults.append(f"{where}: a code span broken over two lines; keep each on one line")
            cells = table_cells(line)
            row = re.fullmatch(r"`(\w+)`", cells[0]) if cells else None
            folder = None
            if row and (row.group(1) in targets or row.group(1).startswith("kvx_")):
                target = row.group(1)
                rows.setdefault(target, []).append(where)
                if target not in targets:
                    faults.append(f"{where}: `{target}` is no library of the build")
                else:
                    folder, links = targets[target]
                    span = CODE_SPAN.match(cells[1]) if len(cells) > 2 else None
                    if not span or os.path.dirname(span.group(1)) != folder:
                        faults.append(f"{where}: the second cell of `{target}` does not start with "
                                      f"a header of `{folder}/`")
                    listed = set(re.findall(r"[\w/-]+", cells[-1])) - {"-"}
                    linked = {targets[t][0] for t in links} - set(BASE)
                    if listed != linked:
                        faults.append(f"{where}: `{target}` links {', '.join(sorted(linked)) or '-'} "
                                      f"besides the base, the row says {', '.join(sorted(listed)) or '-'}")
            for word in path_candidates(line):
                if not exists(root, word, folder):
                    faults.append(f"{where}: `{word}` names no file or folder of the tree")
    for target in sorted(targets):
        if target not in rows:
            faults.append(f"the library `{target}` (src/{targets[target][0]}/) has no row in the map")
        elif len(rows[target]) > 1:
            faults.append(f"the library `{target}` has {len(rows[target])} rows: {', '.join(rows[target])}")
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, os.pardir)))
    parser.add_argument("--map", action="append", dest="maps")
    args = parser.parse_args()
    maps = args.maps or [os.path.join(args.root, "docs", "code-map.md")]
    faults = check(args.root, maps)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"the code map names {len(libraries(args.root))} libraries, each once, and only paths that exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
