#!/usr/bin/env python3
"""Compiles every batched source of a build folder alone.

A batch (cmake/FeedSuite.cmake, feedsuite_batch_sources) compiles several sources of one folder as one
unit, so a source that lacks an include compiles there as long as a source before it in its batch makes
that include; once files come and go and the batches shift, it fails. This compiles each source of each
batch of the build folder's compile_commands.json on its own, with its batch's compile line, several at
a time, and names every source that does not compile so. The first source of a batch is left out: its
batch compiles it as it is alone. The batch's line forces in its precompiled header, if it takes one
(cmake/FeedSuite.cmake): a header that holds is seen by every source, alone too.

By default the compile makes an object, into a temporary folder, through the compiler cache where it is
installed (ccache, as the build): a later run takes every source that has not changed, nor the headers
it reads, from the cache. With --syntax-only (as CI runs it) the compiler only parses and checks the
source (-fsyntax-only, without the cache, which cannot keep such a compile): about half of the
processor time of a compile to an object with the precompiled header, every time.

Usage: compile_alone.py <build folder> [-j <jobs>] [--syntax-only] [--except <folder of the tree>]...
JOBS, else the processors, sets the compiles at a time; the batches of sources below an --except folder
(relative to the tree: tests) are left out. Exit status 1 when a source does not compile alone (its
compiler output follows its name), 0 else.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

BATCH = re.compile(r"_batches/batch_[0-9]+\.cpp$")
INCLUDE = re.compile(r'^#include "([^"]+)"$', re.MULTILINE)


def source_dir(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    sys.exit("compile_alone.py: %s is not a configured build folder" % build)


def alone_line(words, batch, source, output):
    """The batch's compile line made a compile of one of its sources into output (syntax only: None)."""
    if words and os.path.basename(words[0]) == "ccache":
        words = words[1:]
    out = []
    skip = 0
    for w in words:
        if skip:
            skip -= 1
            continue
        if w in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
            continue
        if w in ("-c", "-MD", "-MMD") or w == batch:
            continue
        out.append(w)
    if output is None:
        return out + ["-fsyntax-only", source]
    cache = shutil.which("ccache")
    return ([cache] if cache else []) + out + ["-c", source, "-o", output]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=int(os.environ.get("JOBS") or os.cpu_count() or 1))
    parser.add_argument("--syntax-only", action="store_true")
    parser.add_argument("--except", dest="left_out", action="append", default=[])
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    tree = source_dir(build)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    objects = tempfile.TemporaryDirectory(prefix="compile_alone.")
    jobs = []
    for e in entries:
        batch = e["file"]
        if not BATCH.search(batch):
            continue
        words = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        with open(batch, encoding="utf-8") as f:
            sources = [os.path.join(tree, rel) for rel in INCLUDE.findall(f.read())]
        # The first source of a batch is compiled as it is alone: nothing stands before it.
        for s in sources[1:]:
            rel = os.path.relpath(s, tree)
            if any(rel.startswith(u.rstrip("/") + "/") for u in args.left_out):
                continue
            output = None if args.syntax_only else os.path.join(objects.name, "%d.o" % len(jobs))
            jobs.append((rel, e["directory"], alone_line(words, batch, s, output), output))
    if not jobs:
        sys.exit("compile_alone.py: no batched source in %s" % build)

    def run(job):
        rel, directory, line, output = job
        done = subprocess.run(line, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if output and os.path.exists(output):
            os.remove(output)
        return rel, done.returncode, done.stdout

    started = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for rel, rc, output in pool.map(run, sorted(jobs)):
            if rc != 0:
                failed.append(rel)
                sys.stdout.write("%s: does not compile alone, only in its batch (a missing include?):\n%s\n"
                                 % (rel, output))
    objects.cleanup()
    print("compile_alone.py: %d batched sources compiled alone%s in %.0f s with %d jobs, %d failed%s"
          % (len(jobs), " (syntax only)" if args.syntax_only else "", time.monotonic() - started, args.jobs,
             len(failed),
             (": " + " ".join(failed)) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
