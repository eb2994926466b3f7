#!/usr/bin/env python3
"""linked_copies.py <build folder>/linked_copies.txt: whether the programs of the tests run the tree's
libraries' own copies of their inline and template code (feedsuite_product_copies_first,
cmake/FeedSuite.cmake).

Each line of the listing names a program's linker map and the tree's static libraries the program links.
A function of vague linkage (an inline function, a template's function) is compiled into every object
that uses it, each copy in a section of its own name (.text.<mangled name>, and its parts:
.text.unlikely.<name>, ...), of which the linker keeps the first it meets. For each such section that a
member of one of the libraries holds, the map tells which object's copy was kept (in the memory map) and
which were dropped (in "Discarded input sections"): every one kept must be a member of one of the
libraries. Ends with 0 when that holds for every program; with 1, naming the functions and the objects
whose copies were kept, when it does not; with 2 when a map is missing or names no such function at all
(nothing was checked).
"""
import os
import re
import sys

# A section of one function: .text.<name>, .text.unlikely.<name>, .text.hot.<name>, ... but not the
# sections of those names that gather the code of many (.text.unlikely, .text.startup, ...).
GENERIC = {".text.unlikely", ".text.hot", ".text.startup", ".text.exit", ".text.cold"}
ENTRY = re.compile(r"^ (\.text\.\S+)(?:\s+0x[0-9a-f]+\s+0x[0-9a-f]+\s+(\S.*))?$")
FOLLOWING = re.compile(r"^\s+0x[0-9a-f]+\s+0x[0-9a-f]+\s+(\S.*)$")
MEMBER = re.compile(r"^(.*)\(([^()]*)\)$")


def sections(lines, begin, end):
    """(section, input file) of the sections listed in lines[begin:end]; a long name stands on a line
    of its own, the address, size and file on the next."""
    found = []
    i = begin
    while i < end:
        match = ENTRY.match(lines[i])
        if match and match.group(1) not in GENERIC:
            name, origin = match.group(1), match.group(2)
            if origin is None and i + 1 < end:
                following = FOLLOWING.match(lines[i + 1])
                if following:
                    origin = following.group(1)
                    i += 1
            if origin:
                found.append((name, origin.strip()))
        i += 1
    return found


def check(map_path, libraries, build):
    """The functions of the libraries whose kept copy is another object's: (name, object) pairs; None
    when the map names no function of the libraries."""
    with open(map_path, errors="replace") as f:
        lines = f.read().split("\n")
    start = lines.index("Discarded input sections")
    memory = next(i for i, line in enumerate(lines) if line.startswith("Linker script and memory map"))
    end = next(i for i, line in enumerate(lines) if line.startswith("Memory Configuration"))
    discarded = sections(lines, start, end)
    kept = sections(lines, memory, len(lines))

    def of_library(origin):
        member = MEMBER.match(origin)
        return bool(member) and os.path.normpath(os.path.join(build, member.group(1))) in libraries

    held = {name for name, origin in discarded + kept if of_library(origin)}
    if not held:
        return None
    kept_from = {}
    for name, origin in kept:
        kept_from.setdefault(name, origin)
    return sorted((name, kept_from[name]) for name in held if name in kept_from and not of_library(kept_from[name]))


def main():
    listing = sys.argv[1]
    build = os.path.dirname(os.path.abspath(listing))
    failed = missing = 0
    with open(listing) as f:
        rows = [line.split() for line in f if line.strip()]
    for row in rows:
        map_path, libraries = row[0], {os.path.normpath(os.path.join(build, path)) for path in row[1:]}
        program = os.path.relpath(map_path[: -len(".map")], build)
        if not os.path.exists(map_path):
            print(f"{program}: no linker map ({map_path}): is it built?")
            missing += 1
            continue
        others = check(map_path, libraries, build)
        if others is None:
            print(f"{program}: its map names no function of its libraries: nothing to check")
            missing += 1
        elif others:
            print(f"{program}: {len(others)} functions of its libraries run another object's copy:")
            for name, origin in others[:20]:
                print(f"  {name}: {origin}")
            failed += 1
        else:
            print(f"{program}: every function of its libraries runs the library's copy")
    if missing:
        return 2
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
