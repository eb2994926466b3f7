#!/usr/bin/env python3
"""removal_roads.py --tree <source tree> --list <roads> [--list <roads>]... [--jobs N] [--part]
[--build <folder> --archives <listing> --link <map>...] [<object listing>]: the rule of removal on the code as
compiled (docs/design.md "The rule of removal"). Every call of a primitive (a function that removes a file,
renames over a name, loads code or starts a program), and every address of one taken (a function pointer, in code
or in data), in the objects read, must be a road of the lists: its source file, the function it stands in and the
primitive, with the number of its calls (the lines of the source the objects place them at) and the reason why it
may be (tests/removal/roads.txt says how it is written).

The objects read are those of each link whose map (-Map) --link names: its objects, the members of the static
libraries of the build it took (the listing --archives names each with its objects), and for each shared library
of the build it loads, the objects of that library's own link (its map beside it). What a link takes from the tree
or the build that cannot be read so (a shared library without its map, a static library the listing does not
name, an input outside the tree, the build and the system's folders) is refused. Objects may be named directly too
(a path a line).

The objects are read as compiled, so no spelling hides a road: a primitive is known by the symbol a relocation
names (objdump -r), whatever the source calls it (through a using-declaration, a namespace alias, a variable of
any name, a pointer, a macro, a call split over lines, a file of any ending included from anywhere). Where the
call stands is read from the line tables (-g1 keeps them): addr2line gives for the relocation's address the file
and line of the call and, where the compiler inlined it, of each call that inlined it. The function is the one
whose definition encloses that line in the source (enclosing_function): the objects cannot tell it, for the debug
information at -g1 names no function of an unnamed namespace that was inlined, and binutils then names its caller.
A primitive of the tree therefore has a name of its own (not one of its unit alone), so that each call of it is
seen, inlined or not.

The primitives are the system's (SYSTEM below, each group with its reason, and the calls judged and left out, and
why) and the tree's own that take what they act on from their caller, which the lists declare ("primitive"
entries), each a function of a source that an object defines: a call of one is a road of its caller, by a
relocation, or in the object that defines it by a call that needs none or inlined (its debug information names
each call inlined). An address of a primitive kept in data (a table of pointers) is a road that no line names: it
is never listed, and is to be taken in a function instead.

Ends with 0 when every road is listed with its calls, every listed road is found and every primitive of the lists
is defined (with --part, the objects being a part of the product, what none of them has, or calls fewer times, is
not told); with 1, naming each road not listed, each listed road called at more or fewer lines than listed (with
each of its calls), each listed road that no object has any longer and each primitive no object defines; with 2
when the objects cannot be read as asked (a tool, a map or an object missing, a link's input refused, an object
without line tables or a call they do not place: the objects are compiled with -g1).
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

# The system's primitives, by the symbol's name without its parameters (every overload), each group with its reason.
SYSTEM_GROUPS = {
    "removes a file or renames over a name (syscall makes any of these by its number)":
        ["unlink", "unlinkat", "remove", "rename", "renameat", "renameat2", "syscall",
         "QFile::remove", "QFile::rename", "QFile::moveToTrash", "QDir::remove", "QDir::removeRecursively",
         "QDir::rename", "QFileSystemModel::remove", "QTemporaryFile::rename", "QTemporaryDir::remove"],
    "removes or renames a file of its own when it ends or is asked to (Qt's own temporary, lock and settings files, "
    "under the name its caller gives them)":
        ["QSaveFile::commit", "QSaveFile::~QSaveFile", "QTemporaryFile::~QTemporaryFile",
         "QTemporaryDir::~QTemporaryDir", "QLockFile::lock", "QLockFile::tryLock", "QLockFile::unlock",
         "QLockFile::removeStaleLockFile", "QLockFile::~QLockFile", "QSettings::sync", "QSettings::~QSettings"],
    "loads code, or finds a function by its name, at run time: a call through what it gives names no symbol that a "
    "relocation of the objects shows (unlink found by its name)":
        ["dlopen", "dlmopen", "dlsym", "dlvsym", "QLibrary::load", "QLibrary::resolve", "QPluginLoader::load",
         "QPluginLoader::instance"],
    "starts a program, which may remove any file: what it runs is not in the objects":
        ["QProcess::start", "QProcess::startDetached", "QProcess::startCommand", "QProcess::execute", "QProcess::open",
         "QDesktopServices::openUrl", "system", "popen", "execl", "execle", "execlp", "execv", "execve", "execvp",
         "execvpe", "execveat", "fexecve", "posix_spawn", "posix_spawnp"],
}
SYSTEM = {name: reason for reason, names in SYSTEM_GROUPS.items() for name in names}
# Left out, each for its reason: rmdir, QDir::rmdir and QDir::rmpath remove an empty folder only, no file; link,
# linkat, symlink and QFile::copy never take a name that is there; truncate, ftruncate, an open with O_TRUNC,
# QFile::resize and std::filesystem::copy_file write a file's contents, never a name (the writers of a whole file
# over a name refuse a name of a work file's form: platform/work_file_names.h); fork and clone run this program's
# own code.
# The standard library's filesystem (every overload, the experimental one too): removes a file or renames over a name.
FILESYSTEM = re.compile(r"^std::(?:experimental::)?filesystem::(?:v1::)?(?:__cxx11::)?(?:remove|remove_all|rename)$")

CODE = re.compile(r"^\.text(?:\..*)?$")
# Sections that hold no code and no pointer a program follows to call a function.
NOT_DATA = re.compile(r"^\.(?:debug|eh_frame|note|comment|gcc_except_table|rela?\b|group|stack)")
HEADER = re.compile(r"^(.+):\s+file format \S+$")
RELOCATION = re.compile(r"^([0-9a-f]+) \S+\s+(.+?)(?:[-+]0x[0-9a-f]+)?$")
SYMBOL = re.compile(r"^([0-9a-f]+) (.{7}) (\S+)\s+([0-9a-f]+) (.+)$")
INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\t(.*)$")
CALL_TARGET = re.compile(r"^(?:call|jmp)\S*\s+[0-9a-f]+ <([^+]+)>$")
LOCATION = re.compile(r"^(.*):(\d+|\?)(?: \(discriminator \d+\))?$")
INDIRECT = re.compile(r"^\(indirect [^)]*\): ")


class Failure(Exception):
    """The objects cannot be read as asked (ends with 2)."""


def run(command, kept=None):
    """What `command` writes (only the lines the extended regular expression `kept` matches, which grep keeps
    faster than Python reads them); Failure where it cannot run or ends with another status than 0."""
    try:
        with tempfile.TemporaryFile() as errors:
            with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors) as reading:
                if kept is None:
                    out = reading.stdout.read()
                else:
                    out = subprocess.run(["grep", "-E", kept], stdin=reading.stdout, stdout=subprocess.PIPE).stdout
            errors.seek(0)
            said = errors.read().decode(errors="replace").strip()
    except OSError as error:
        raise Failure(f"{command[0]}: {error}")
    if reading.returncode != 0:
        raise Failure(f"{' '.join(command[:3])} ... ended with {reading.returncode}: {said}")
    return out.decode(errors="replace")


def bare_name(symbol):
    """A demangled symbol without its parameters: "QFile::remove(QString const&)" -> "QFile::remove"."""
    depth = 0
    for i, c in enumerate(symbol):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and i > 0 and not symbol.startswith("(anonymous namespace)", i):
            return symbol[:i]
    return symbol


def is_primitive(symbol, primitives):
    """Whether a demangled symbol is a primitive of the system or of the tree (`primitives`)."""
    # The name before the parameters as most symbols spell it: no primitive is of a template but the standard
    # library's.
    head = symbol.split("(", 1)[0]
    if head not in SYSTEM and head not in primitives and not head.startswith("std::"):
        return False
    name = bare_name(symbol)
    return bool(name in SYSTEM or name in primitives or FILESYSTEM.match(name)) and not within_function(symbol, name)


def within_function(symbol, name):
    """Whether a demangled symbol, whose name without parameters is `name`, is of what a function defines within it
    ("RemovalPermit::remove(int, QString const&) const::{lambda(...)#1}::operator()", a lambda whose code a
    std::function keeps unless the compiler inlined it), not the function: after its parameters and qualifiers,
    more than an ABI tag or a clone's name."""
    depth = 0
    for i in range(len(name), len(symbol)):
        depth += symbol[i] in "(<[{"
        depth -= symbol[i] in ")>]}"
        if depth == 0 and symbol.startswith("::", i):
            return True
    return False


# --- The source, read where the line tables say a road stands.

NUMBER_BEFORE = re.compile(r"(?<![\w.])[0-9][0-9A-Za-z']*$")
RAW_STRING = re.compile(r'(?<!\w)(?:u8|[uUL])?R"([^()\\ ]{0,16})\(')
KEYWORDS = {"if", "for", "while", "switch", "else", "do", "try", "catch", "return", "case", "default", "co_return",
            "throw", "new", "delete", "sizeof", "static_assert", "decltype", "alignof", "using", "typedef"}
HEAD = re.compile(r"((?:[A-Za-z_]\w*::)*(?:~?[A-Za-z_]\w*|operator\s*(?:\(\)|[^\s(]+)))\s*\(")


def code_lines(path, cache={}):
    """The source's lines, read as code: comments and quoted texts (raw ones too) blanked, lines kept."""
    if path in cache:
        return cache[path]
    with open(path, errors="replace") as f:
        text = f.read()
    out, i, n = [], 0, len(text)

    def blank(until):
        out.append(re.sub(r"[^\n]", " ", text[i:until]))
        return until

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = blank(n if end < 0 else end)
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = blank(n if end < 0 else end + 2)
        elif c in "uUL8R" and RAW_STRING.match(text, i):
            delimiter = RAW_STRING.match(text, i).group(1)
            end = text.find(")" + delimiter + '"', i)
            i = blank(n if end < 0 else end + len(delimiter) + 2)
        elif c == '"' or (c == "'" and not NUMBER_BEFORE.search(text, max(0, i - 40), i)):
            # A quoted text or character (not a digit separator), up to its closing quote.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c)
            i = blank(min(j, n))
            if i < n and text[i] == c:
                out.append(c)
                i += 1
        else:
            out.append(c)
            i += 1
    cache[path] = "".join(out).split("\n")
    return cache[path]


def indentation(line):
    return len(line) - len(line.lstrip())


def opens_body(lines, start):
    """Whether the declaration that begins on lines[start] defines its function: a body ("{" before any ";"
    outside brackets), or "= default"."""
    depth, text = 0, ""
    for line in lines[start:start + 40]:
        for c in line:
            text += c
            if c in "([":
                depth += 1
            elif c in ")]":
                depth -= 1
                if depth < 0:
                    return False  # the end of an expression begun above: no declaration
            elif depth == 0 and c == ";":
                return bool(re.search(r"=\s*default\s*;$", text))
            elif depth == 0 and c == "{":
                return True
    return False


def without_template_arguments(text):
    """The text with every template's arguments left out ("std::function<int(char)> f(" -> "std::function f(")."""
    out, depth = [], 0
    for i, c in enumerate(text):
        if c == "<" and depth == 0 and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] in "_>")):
            out.append(c)  # a comparison, or an operator's name
        elif c == "<" and (depth > 0 or not text[:i].rstrip().endswith("operator")):
            depth += 1
        elif c == ">" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def head_name(lines, index):
    """The function a line begins the definition of, or None: a name and its parameters, then a body; for a class's
    own line, the class (the members the compiler writes for it, and its members' initial values, stand there)."""
    text = without_template_arguments(lines[index].strip().lstrip("}").strip())
    text = re.sub(r"^(?:\[\[[^\]]*\]\]\s*|__attribute__\s*\(\((?:[^()]|\([^()]*\))*\)\)\s*)+", "", text)
    kind = re.match(r"^(?:template\s*)?(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)[^;(]*$", text)
    if kind and opens_body(lines, index):
        return kind.group(1)
    first = re.match(r"[A-Za-z_]\w*", text)
    if not text or (first and first.group(0) in KEYWORDS) or text.startswith("#"):
        return None
    match = HEAD.search(text)
    # Before the name only what a declaration's type is spelled with: a variable given a value, a call's
    # argument, an operand, a lambda begin no function.
    if not match or not re.match(r"^(?:[\w\s*&~]|::)*$", text[:match.start()]) or not opens_body(lines, index):
        return None
    return re.sub(r"\s+", "", match.group(1))


def enclosing_function(path, number):
    """The function whose definition encloses line `number` (from 1) of the source: the nearest line above it
    (or it) that begins a function's definition, less indented than every line between (a lambda, a block, a
    statement's first line are passed on the way up); "(file scope)" for none."""
    lines = code_lines(path)
    index = min(number, len(lines)) - 1
    name = head_name(lines, index)
    if name:
        return name
    # A brace on the line belongs to the block it opens or closes (where the block's objects end).
    stripped = lines[index].strip()
    limit = indentation(lines[index]) + (stripped[:1] in ("{", "}")) if stripped else 1 << 30
    for i in range(index - 1, -1, -1):
        line = lines[i]
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        level = indentation(line)
        if level >= limit:
            continue
        name = head_name(lines, i)
        if name:
            return name
        # A brace on a line of its own opens the block of the line above it, at its own indentation.
        limit = level + (line.strip() == "{")
    return "(file scope)"


class Tree:
    """Paths of the line tables as paths below the source tree. A unit the compiler cache compiled in another
    folder names the sources below that one, so a path is known by its longest ending that is a file here."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.known = {}

    def relative(self, path):
        if path not in self.known:
            normal = os.path.normpath(path)
            result = None
            if normal.startswith(self.root + os.sep):
                result = os.path.relpath(normal, self.root)
            else:
                parts = normal.strip(os.sep).split(os.sep)
                for i in range(len(parts) - 1):
                    tail = os.path.join(*parts[i:])
                    if os.path.isfile(os.path.join(self.root, tail)):
                        result = tail
                        break
            self.known[path] = result
        return self.known[path]

    def function(self, relative, line):
        return enclosing_function(os.path.join(self.root, relative), line)


# --- The objects.

class Unit:
    """What one object holds: its functions that are primitives of the tree ((section, value, size, flags, name)),
    and the primitives its sections name ((section, offset, name without parameters)), debug information and
    unwinding tables aside."""

    def __init__(self):
        self.symbols, self.named = [], []


def read_units(text, wanted):
    """The objects of an `objdump -t -r -C` listing, with the symbols and relocations `wanted` takes for primitives."""
    units, unit, section, in_symbols = {}, None, None, False
    for line in text.split("\n"):
        if not line:
            continue
        if line[0] in "0123456789abcdef" and len(line) > 24 and line[16] == " ":
            if in_symbols:
                # "<value> <7 flags> <section>\t<size> <name>": the functions defined here.
                entry = SYMBOL.match(line)
                if entry and entry.group(2)[6] == "F" and wanted(entry.group(5)):
                    unit.symbols.append((entry.group(3), int(entry.group(1), 16), int(entry.group(4), 16),
                                         entry.group(2), entry.group(5)))
            elif section is not None:
                entry = RELOCATION.match(line)
                if entry and wanted(entry.group(2)):
                    unit.named.append((section, int(entry.group(1), 16), bare_name(entry.group(2))))
        elif line.startswith("RELOCATION RECORDS FOR ["):
            section = line[len("RELOCATION RECORDS FOR ["):-2]
            section = None if NOT_DATA.match(section) else section
            in_symbols = False
        elif line == "SYMBOL TABLE:":
            in_symbols, section = True, None
        elif "file format" in line:
            header = HEADER.match(line)
            if header:
                unit = units.setdefault(header.group(1), Unit())
                in_symbols, section = False, None
    return units


def direct_calls(obj, names):
    """The calls of an object's code that need no relocation, to a function of its own among `names` (a local
    alias or a copy of it made for its callers there, "[clone .localalias]", "[clone .constprop.0]", or the
    function itself outside position-independent code): [(section, offset, name)]."""
    found, section, pending = [], None, None
    for line in run(["objdump", "-dr", "-C", "--no-show-raw-insn", obj]).split("\n"):
        if line.startswith("Disassembly of section "):
            section, pending = line[len("Disassembly of section "):-1], None
        elif line.startswith("\t\t\t"):
            pending = None  # the call just read names its target by a relocation, read with the others
        elif "\tcall" in line or "\tjmp" in line:
            if pending:
                found.append(pending)
            instruction = INSTRUCTION.match(line)
            target = CALL_TARGET.search(instruction.group(2)) if instruction else None
            name = bare_name(target.group(1)) if target else None
            pending = (section, int(instruction.group(1), 16) + 1, name) \
                if name in names and not within_function(target.group(1), name) else None
        elif pending and INSTRUCTION.match(line):
            found.append(pending)
            pending = None
    if pending:
        found.append(pending)
    return found


def data_symbol(obj, section, offset):
    """The symbol of data that holds `offset` of `section`."""
    for line in run(["objdump", "-t", "-C", "-j", section, obj]).split("\n"):
        entry = SYMBOL.match(line)
        if entry and entry.group(3) == section and \
                int(entry.group(1), 16) <= offset < int(entry.group(1), 16) + max(int(entry.group(4), 16), 1):
            return entry.group(5)
    return section


# --- Where a call stands: the line tables and the inlined calls.

def read_file_table(lines):
    """The files of a line table (index -> path), from the lines of `readelf --debug-dump=rawline`."""
    folders, files, table = {}, {}, None
    for line in lines:
        if "The Directory Table" in line or "The File Name Table" in line:
            table = folders if "Directory" in line else files
        elif table is not None and re.match(r"^\s+\d+\t", line):
            fields = line.strip().split("\t")
            name = INDIRECT.sub("", fields[-1])
            if table is folders:
                folders[int(fields[0])] = name
            else:
                files[int(fields[0])] = os.path.join(folders.get(int(fields[1]), ""), name)
        elif "Line Number Statements" in line:
            break
    return files


def file_table(obj):
    """The files of the object's line table, read from the table's head alone."""
    with subprocess.Popen(["readelf", "--debug-dump=rawline", obj], stdout=subprocess.PIPE, text=True,
                          errors="replace") as reading:
        files = read_file_table(reading.stdout)
        reading.kill()
    return files


def line_rows(obj):
    """The object's line table as readelf reads it: its files and, per code section, its rows [(address, file
    index, line)], the end of a sequence as line 0. binutils' addr2line (2.40) names the unit's own source for
    the rows of the table's first file that come before any row names a file (DWARF 5), which a unit that only
    includes its sources (a batch) never is."""
    sections = {}
    for line in run(["objdump", "-r", "-j", ".debug_line", obj]).split("\n"):
        entry = re.match(r"^([0-9a-f]+) R_X86_64_64\s+(\S+?)(?:\+0x[0-9a-f]+)?$", line)
        if entry:
            sections[int(entry.group(1), 16)] = entry.group(2)
    text = run(["readelf", "--debug-dump=rawline", obj])
    rows, section, address, file, number = {}, None, 0, 1, 1
    for line in text.split("\n"):
        statement = re.match(r"^\s+\[0x([0-9a-f]+)\]\s+(.*)$", line)
        if not statement:
            continue
        at, said = int(statement.group(1), 16), statement.group(2)
        if said.startswith("Extended opcode 2: set Address"):
            section = sections.get(at + 3, section)  # the address's relocation, after the opcode's three bytes
        moved = re.search(r"Address by \d+ to 0x([0-9a-f]+)|PC by .* to 0x([0-9a-f]+)|set Address to (0x[0-9a-f]+|0)",
                          said)
        if moved:
            address = int(next(g for g in moved.groups() if g), 16)
        lined = re.search(r"Line by -?\d+ to (\d+)", said)
        if said.startswith("Set File Name to entry"):
            file = int(said.split()[5])
        elif lined:
            number = int(lined.group(1))
        if said.startswith("Special opcode") or said.startswith("Copy"):
            rows.setdefault(section, []).append((address, file, number))
        elif said.startswith("Extended opcode 1: End of Sequence"):
            rows.setdefault(section, []).append((address, file, 0))
            section, address, file, number = None, 0, 1, 1
    for entries in rows.values():
        entries.sort(key=lambda row: row[0])
    return read_file_table(text.split("\n")), rows


class LineTable:
    """An object's line table, read only where addr2line names the unit's own source."""

    def __init__(self, obj):
        self.obj, self.source, self.read = obj, None, None

    def own_source(self):
        if self.source is None:
            self.source = os.path.normpath(file_table(self.obj).get(0, ""))
        return self.source

    def at(self, section, offset):
        """The file and line of the row that holds `offset` of `section`, or None."""
        if self.read is None:
            self.read = line_rows(self.obj)
        files, rows = self.read
        found = None
        for address, file, number in rows.get(section, []):
            if address > offset:
                break
            found = (files.get(file), number) if number else None
        return found


def frames(obj, section, offsets, table):
    """For each offset of a code section, the calls that lead to it: [(file, line)], the innermost first."""
    text = run(["addr2line", "-a", "-i", "-e", obj, "-j", section, *[hex(o) for o in offsets]])
    result, current, offset = {}, None, 0
    for line in text.split("\n"):
        if re.match(r"^0x[0-9a-f]+$", line):
            offset = int(line, 16)
            current = result.setdefault(offset, [])
        elif line and current is not None:
            where = LOCATION.match(line)
            if where:
                file, number = where.group(1), int(where.group(2)) if where.group(2) != "?" else 0
                if not current and os.path.normpath(file) == table.own_source():
                    file, number = table.at(section, offset) or (file, number)
                current.append((file, number))
    return result


def inlined_calls(obj, primitives):
    """Where the compiler inlined a primitive of the tree (`primitives`) into a function of this object, from its
    debug information: [(file, line, primitive)], the call inlined."""
    dies, die, enclosing = {}, None, []
    # The attribute that leads a function defined outside its class to its declaration, which holds the linkage name:
    # kept as "declaration", known by the beginning of its name (no other DWARF attribute begins so).
    declaration = "DW_AT_spec"
    kept = f"Abbrev Number|DW_AT_(linkage_name|abstract_origin|call_file|call_line)|{declaration}"
    for line in run(["readelf", "--debug-dump=info", obj], kept).split("\n"):
        if "Abbrev Number" in line:
            head = re.match(r"^\s*<(\d+)><([0-9a-f]+)>: Abbrev Number: \d+ \((\w+)\)", line)
            die = None
            if head:
                # The function whose code holds it: the nearest subprogram above it.
                level = int(head.group(1))
                del enclosing[level:]
                enclosing += [None] * (level - len(enclosing))
                function = next((f for f in reversed(enclosing) if f is not None), None)
                offset = int(head.group(2), 16)
                die = dies[offset] = {"tag": head.group(3), "function": function}
                enclosing.append(offset if head.group(3) == "DW_TAG_subprogram" else None)
        elif die is not None:
            attribute = re.match(r"^\s*<[0-9a-f]+>\s+(DW_AT_\w+)\s*: (.*)$", line)
            if attribute:
                name = "declaration" if attribute.group(1).startswith(declaration) else attribute.group(1)
                die[name] = INDIRECT.sub("", attribute.group(2)).strip()

    def linkage_name(offset, depth=0):
        entry = dies.get(offset, {})
        if "DW_AT_linkage_name" in entry or depth > 4:
            return entry.get("DW_AT_linkage_name")
        link = entry.get("DW_AT_abstract_origin") or entry.get("declaration")
        return linkage_name(int(link.strip("<>"), 16), depth + 1) if link else None

    # A part of a function that the compiler split off ("[clone .part.0]") holds the rest of it as inlined into it:
    # no call.
    calls = [(linkage_name(int(e["DW_AT_abstract_origin"].strip("<>"), 16)), int(e["DW_AT_call_file"]),
              int(e.get("DW_AT_call_line", "0")))
             for e in dies.values()
             if e["tag"] == "DW_TAG_inlined_subroutine" and "DW_AT_call_file" in e and "DW_AT_abstract_origin" in e and
             (e["function"] is None or linkage_name(e["function"]) !=
              linkage_name(int(e["DW_AT_abstract_origin"].strip("<>"), 16)))]
    names = sorted({name for name, _, _ in calls if name})
    if not names:
        return []
    demangled = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True, text=True).stdout
    primitive_of = {m: bare_name(d) for m, d in zip(names, demangled.split("\n")) if bare_name(d) in primitives}
    files = file_table(obj) if primitive_of else {}
    return [(files.get(file, ""), line, primitive_of[name]) for name, file, line in calls if name in primitive_of]


# --- The objects of a link, as its map tells them.

# The folders of the system's own files (its compiler's start files, its libraries): a link's input there is no
# code of the tree.
SYSTEM_FOLDERS = ("/usr/", "/lib/", "/lib32/", "/lib64/", "/libx32/")
LOAD = re.compile(r"^LOAD (.+)$", re.M)
MEMBER = re.compile(r"(\S+\.a)\(([^()\s]+)\)")
SHARED = re.compile(r"\.so(?:\.[0-9]+)*$")


def read_archives(path):
    """The objects of each static library of the build ("<archive>\t<object>\t..." a line): archive -> objects."""
    archives = {}
    try:
        with open(path) as f:
            for line in f:
                fields = [os.path.normpath(field) for field in line.rstrip("\n").split("\t") if field]
                if fields:
                    archives[os.path.realpath(fields[0])] = fields[1:]
    except OSError as error:
        raise Failure(f"{path}: {error.strerror}")
    return archives


class Link:
    """The objects of the tree that links put together, read from each link's map (-Map): its objects, the members it
    took of the static libraries of the build, and of each shared library of the build it loads, the objects of that
    library's own link (its map beside it, "<library>.map"). What a link takes from the build that cannot be read so
    is refused (Failure)."""

    def __init__(self, build, tree, archives):
        self.roots = [os.path.realpath(build) + os.sep, os.path.realpath(tree) + os.sep]
        self.build, self.archives, self.read = os.path.realpath(build), archives, set()

    def ours(self, path):
        """Whether a link's input is of the tree (below the build or the tree), passed over (the system's), or
        neither (None: refused)."""
        if any(path.startswith(root) for root in self.roots):
            return True
        return False if path.startswith(SYSTEM_FOLDERS) else None

    def objects(self, map_path):
        map_path = os.path.realpath(map_path)
        if map_path in self.read:
            return []
        self.read.add(map_path)
        try:
            with open(map_path, errors="replace") as f:
                text = f.read()
        except OSError as error:
            raise Failure(f"{map_path}: the map of a link cannot be read ({error.strerror}): the programs, shared and "
                          "module libraries of the build are linked with -Map=<file>.map (cmake/FeedSuite.cmake)")
        members = set()
        for line in text.split("\n"):
            if ".a(" in line:
                members.update(MEMBER.findall(line))
        taken = {}
        for archive, member in members:
            taken.setdefault(os.path.realpath(os.path.join(self.build, archive)), set()).add(member)
        found = []
        for given in LOAD.findall(text):
            path = os.path.realpath(os.path.join(self.build, given.strip()))
            ours = self.ours(path)
            if ours is False:
                continue
            if ours is None:
                raise Failure(f"{map_path}: the link takes {given.strip()}, outside the tree, the build and the "
                              "system's folders: its code cannot be read as the tree's")
            if path.endswith(".o"):
                found.append(path)
            elif path.endswith(".a"):
                found += self.members(map_path, path, taken.get(path, set()))
            elif SHARED.search(path):
                beside = next((m for m in (path + ".map", os.path.join(self.build, given.strip()) + ".map")
                               if os.path.isfile(m)), None)
                if beside is None:
                    raise Failure(f"{map_path}: the link loads {given.strip()}, a shared library of the build without "
                                  f"the map of its own link beside it ({path}.map): its objects cannot be read")
                found += self.objects(beside)
            else:
                raise Failure(f"{map_path}: the link takes {given.strip()}, a file of the build that is neither an "
                              "object, a static library nor a shared one: its code cannot be read")
        return found

    def members(self, map_path, archive, members):
        objects = self.archives.get(archive)
        if objects is None:
            raise Failure(f"{map_path}: the link takes members of {archive}, a static library that the listing of the "
                          "build's libraries does not name: its objects cannot be read")
        found = []
        for member in sorted(members):
            named = [o for o in objects if os.path.basename(o) == member]
            if len(named) != 1:
                raise Failure(f"{map_path}: the member {member} of {archive} is "
                              f"{'none' if not named else 'more than one'} of its library's objects: it cannot be read")
            found.append(named[0])
        return found


# --- The roads.

class Road:
    """A call of `primitive` at `line` of `file` (below the tree) in `function`; with `file` None, one no line of the
    tree places, told as `where`."""

    def __init__(self, file, line, function, primitive, where=None):
        self.file, self.line, self.function, self.primitive, self.where = file, line, function, primitive, where

    def key(self):
        return (self.file, self.function, self.primitive)

    def text(self):
        if self.file is None:
            return f"{self.where} calls {self.primitive}"
        return f"{self.file}:{self.line}: {self.function} calls {self.primitive}"


def read_list(paths):
    """The roads listed ((file, function, primitive) -> (count, reason)) and the tree's own primitives (name ->
    reason), from the lists `paths`."""
    roads, primitives = {}, {}
    for path in paths:
        entry = None
        with open(path) as f:
            for number, line in enumerate(f, 1):
                if not line.strip() or line.startswith("#"):
                    entry = None
                elif line[0].isspace():
                    if entry is None:
                        raise Failure(f"{path}:{number}: a reason without its road")
                    entry.append(line.strip())
                else:
                    fields = line.split()
                    if fields[0] == "primitive" and len(fields) == 2:
                        key, table, value = fields[1], primitives, []
                    elif fields[0] != "primitive" and len(fields) == 4 and re.fullmatch(r"[1-9][0-9]*", fields[3]):
                        key, table, value = tuple(fields[:3]), roads, (int(fields[3]), [])
                    else:
                        raise Failure(f"{path}:{number}: neither \"<file> <function> <primitive> <calls>\" "
                                      "nor \"primitive <name>\"")
                    if key in table:
                        raise Failure(f"{path}:{number}: listed twice")
                    table[key] = value
                    entry = value[1] if table is roads else value
    for key, (_, reason) in roads.items():
        if not reason:
            raise Failure(f"{' '.join(key)}: listed without its reason")
    for key, reason in primitives.items():
        if not reason:
            raise Failure(f"primitive {key}: listed without its reason")
    return roads, primitives


def named_primitives(objects, primitives, workers):
    """Per object, where its code calls or takes the address of a primitive and where its data holds one
    ([(section, offset, primitive)]), and the primitives of the tree it defines."""
    chunks = [objects[i:i + 8] for i in range(0, len(objects), 8)]
    # A line that may name a primitive (one of their names, whole, before its parameters or an addend), or that
    # says what the lines after it are.
    names = "|".join(sorted(set(SYSTEM) | set(primitives), key=len, reverse=True))
    kept = (r"[[:space:]](std::(experimental::)?filesystem::|(" + names + r")([(+-]|$))|file format|"
            r"^RELOCATION RECORDS|^SYMBOL TABLE:")
    units = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for text in pool.map(lambda chunk: run(["objdump", "-t", "-r", "-C", *chunk], kept), chunks):
            units.update(read_units(text, lambda symbol: is_primitive(symbol, primitives)))
    missing = [o for o in objects if o not in units]
    if missing:
        raise Failure("not read: " + ", ".join(missing))
    found = {}
    for obj, unit in units.items():
        # A primitive of the tree defined here may be called here without a relocation, or inlined.
        own = {bare_name(name) for _, _, _, flags, name in unit.symbols if flags[6] == "F"} & set(primitives)
        found[obj] = (unit.named + (direct_calls(obj, own) if own else []), own)
    return found


def roads_in(obj, hits, own, tree):
    """The roads of one object, and the calls of primitives in it that no line table places."""
    roads, unlined, code = [], [], {}
    for file, line, primitive in inlined_calls(obj, own) if own else []:
        relative = tree.relative(file)
        if relative is None:
            continue
        roads.append(Road(relative, line, tree.function(relative, line), primitive))
    for section, offset, name in hits:
        if CODE.match(section):
            code.setdefault(section, []).append((offset, name))
        else:
            symbol = data_symbol(obj, section, offset)
            roads.append(Road(None, 0, symbol, name, f"{os.path.basename(obj)}: {section}: data {symbol}"))
    table = LineTable(obj)
    for section, calls in code.items():
        located = frames(obj, section, sorted({o for o, _ in calls}), table)
        for offset, name in calls:
            chain = located.get(offset, [])
            if not chain or chain[0][0] in ("??", "") or not any(number for _, number in chain):
                unlined.append(f"{obj}: {section}+{hex(offset)}: {name}")
                continue
            # The call is a road where the tree's code stands: a header of the system's inlined there is passed over.
            placed = next(((tree.relative(file), line) for file, line in chain if tree.relative(file)), None)
            if placed:
                roads.append(Road(placed[0], placed[1], tree.function(*placed), name))
            else:
                file, line = chain[0]
                roads.append(Road(None, line, file, name, f"{file}:{line}: outside the tree"))
    return roads, unlined


def without_line_tables(objects):
    """Of the objects, those that hold no line table at all."""
    return [obj for obj in objects if ".debug_line" not in run(["objdump", "-h", obj])]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", required=True)
    parser.add_argument("--list", required=True, action="append", help="a list of roads (again: one more)")
    parser.add_argument("--jobs", type=int, default=2, help="tools run at once")
    parser.add_argument("--part", action="store_true",
                        help="the objects are a part of the product: a listed road none of them has, or has fewer "
                             "calls of, is not told")
    parser.add_argument("--link", action="append", default=[],
                        help="the map of a link whose objects are read (again: one more)")
    parser.add_argument("--build", help="the folder the links ran in (their paths are below it)")
    parser.add_argument("--archives", help="the static libraries of the build and their objects, a line each")
    parser.add_argument("objects", nargs="?", help="a file naming an object a line")
    arguments = parser.parse_args()
    try:
        listed, primitives = read_list(arguments.list)
        objects = []
        if arguments.objects:
            with open(arguments.objects) as f:
                objects = [line.strip() for line in f if line.strip()]
        if arguments.link:
            if not arguments.build or not arguments.archives:
                raise Failure("--link needs --build and --archives")
            link = Link(arguments.build, arguments.tree, read_archives(arguments.archives))
            for map_path in arguments.link:
                objects += link.objects(map_path)
        objects = list(dict.fromkeys(objects))
        if not objects:
            raise Failure("no object to read")
        tree = Tree(arguments.tree)
        roads, unlined = [], []
        found = named_primitives(objects, primitives, arguments.jobs)
        defined = set().union(*(own for _, own in found.values()))
        with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
            for more, missed in pool.map(lambda item: roads_in(item[0], *item[1], tree), found.items()):
                roads += more
                unlined += missed
        if unlined:
            bare = without_line_tables(sorted({line.split(":")[0] for line in unlined}))
            if bare:
                raise Failure("objects without line tables, in which no call can be placed (compile them with -g1, "
                              "as the build does, or -g):\n  " + "\n  ".join(bare))
            raise Failure("calls that the line tables do not place (compile with -g1 or -g):\n  " +
                          "\n  ".join(sorted(unlined)))
    except Failure as failure:
        print(f"removal_roads: {failure}", file=sys.stderr)
        return 2
    failed, shown = False, set()
    lists = ", ".join(arguments.list)
    # The calls of each road: the lines of the source at which the objects place them.
    calls = {}
    for road in roads:
        if road.file is not None:
            calls.setdefault(road.key(), {})[road.line] = road
    for road in sorted(roads, key=lambda r: (r.file or "", r.line, r.function, r.primitive)):
        if (road.file is not None and road.key() in listed) or road.text() in shown:
            continue
        shown.add(road.text())
        failed = True
        print(f"{road.text()}\n  removes a file, renames over a name, loads code or starts a program outside the list "
              f"({lists}): a file of a work file's form goes through the remover (core/tables/removal_permit.h); any "
              "other road is listed there with its reason" +
              ("; an address kept in data is taken in a function instead" if ": data " in (road.where or "") else ""))
    for key, lines in sorted(calls.items()):
        if key not in listed:
            continue
        count = listed[key][0]
        if len(lines) == count or (arguments.part and len(lines) < count):
            continue
        failed = True
        for line in sorted(lines):
            print(lines[line].text())
        print(f"  called at {len(lines)} lines ({', '.join(str(line) for line in sorted(lines))}) where the list "
              f"gives {count}: each call beyond those listed is a road of its own, listed with its reason")
    for key in sorted(listed):
        if key not in calls and not arguments.part:
            failed = True
            print(f"a listed road no object has any longer: {' '.join(key)}")
    for name in sorted(primitives):
        if name not in defined and not arguments.part:
            failed = True
            print(f"a primitive of the list that no object defines (its name as its symbol's, without parameters): "
                  f"{name}")
    if not failed:
        print(f"removal_roads: {sum(len(lines) for lines in calls.values())} calls of {len(calls)} roads in "
              f"{len(objects)} objects, each listed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
