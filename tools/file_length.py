#!/usr/bin/env python3
"""Check the length of the source files under src/: none over 1,350 lines.

It prints the longest files and fails, naming each one over the limit. A file that long holds
more than one thing to keep in mind: split it along its seams.

Usage:
    tools/file_length.py [--root DIR] [--max-lines N] [--show N]
        DIR defaults to src/ beside tools/; N lines default to 1350; the N longest are shown
        (5 by default).
"""
import argparse
import os
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".cxx")


def line_counts(root):
    """(lines, path relative to root) of every source file below root."""
    counts = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = sum(1 for _ in f)
            counts.append((lines, os.path.relpath(path, root)))
    return counts


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(here, os.pardir, "src"))
    parser.add_argument("--max-lines", type=int, default=1350)
    parser.add_argument("--show", type=int, default=5)
    args = parser.parse_args()

    counts = line_counts(args.root)
    if not counts:
        print(f"no source files under {args.root}", file=sys.stderr)
        return 2
    counts.sort(key=lambda c: (-c[0], c[1]))
    print(f"{len(counts)} source files; the longest (limit {args.max_lines} lines):")
    for lines, path in counts[:args.show]:
        print(f"  {lines:6}  {path}")
    over = [(lines, path) for lines, path in counts if lines > args.max_lines]
    for lines, path in over:
        print(f"{path}: {lines} lines, over the limit of {args.max_lines}", file=sys.stderr)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
