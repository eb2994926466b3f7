#!/usr/bin/env python3
"""Checks the names batched library sources keep to themselves.

A batch (cmake/FeedSuite.cmake, feedsuite_batch_sources) compiles several sources of one folder as one
unit, one after the other: what a source declares at namespace scope is seen by the sources after it. Its
own names (declared in an unnamed namespace or `static` at namespace scope, and what a using-declaration
or a namespace alias at namespace scope brings in) could then be found where a later source means another
entity of that name, and a call bind to another function without a word. So a name a source keeps to
itself must be spelled by no other source of its folder (any of them may share a batch with it once files
come and go), other than as a member or a qualified name; two sources may bring in one entity by the same
using-declaration. An operator a source keeps to itself, whose name no source spells, and a
using-directive at namespace scope in a batched source are refused too.

Usage: batch_names.py <stamp> <source>...  The batched sources of one target (grouped here by folder).
Faults go to stderr, naming source and line, with exit status 1; without faults the stamp is written.
The reading is lexical (comments, literals and preprocessor lines left out) and knows the forms of
declaration the tree uses; what it cannot tell apart (a parameter or a local variable of a name another
source keeps) it refuses, and a rename settles it.
"""
import os
import re
import sys

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
public register reinterpret_cast requires return short signed sizeof static static_assert static_cast
struct switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq override final
""".split())

TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\()         # raw string start
  | (?P<string>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.'])*)
  | (?P<punct>::|->\*?|\.\.\.|<<=|>>=|<=>|[-+*/%^&|<>=!]=|&&|\|\||<<|\+\+|--|[{}()\[\];,<>=+\-*/%^&|~!?:.#])
  | (?P<space>\s+)
""", re.VERBOSE | re.DOTALL)


def tokens(text):
    """(kind, value, line) of the code: no comments, preprocessor lines or contents of literals."""
    out = []
    pos, line = 0, 1
    n = len(text)
    line_start = True  # only blanks since the last line end: a "#" starts a preprocessor line
    while pos < n:
        if line_start:
            m = re.compile(r"[ \t]*#(?:[^\n]|\\\n)*").match(text, pos)
            if m:
                line += m.group(0).count("\n")
                pos = m.end()
                continue
        m = TOKEN.match(text, pos)
        if not m:
            out.append(("punct", text[pos], line))
            pos += 1
            line_start = False
            continue
        kind, value = m.lastgroup, m.group(0)
        if kind == "delim":
            kind = "raw"
        if kind == "raw":
            close = text.find(")" + m.group("delim") + '"', m.end())
            end = n if close < 0 else close + len(m.group("delim")) + 2
            line += text.count("\n", pos, end)
            out.append(("string", '""', line))
            pos = end
            line_start = False
            continue
        line += value.count("\n")
        pos = m.end()
        if kind == "space":
            line_start = line_start or "\n" in value
            continue
        line_start = False
        if kind == "comment":
            continue
        out.append((kind, value, line))
    return out


def skip_balanced(toks, i, open_, close):
    """The index after the token that closes toks[i] (an opening token)."""
    depth = 0
    while i < len(toks):
        v = toks[i][1]
        if v == open_:
            depth += 1
        elif v == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_template_head(toks, i):
    """toks[i] is "template": the index after its parameter list."""
    i += 1
    if i < len(toks) and toks[i][1] == "<":
        depth = 0
        while i < len(toks):
            v = toks[i][1]
            if v in "([{":
                i = skip_balanced(toks, i, v, {"(": ")", "[": "]", "{": "}"}[v])
                continue
            if v == "<":
                depth += 1
            elif v == ">":
                depth -= 1
            elif v == ">>":
                depth -= 2
            i += 1
            if depth <= 0:
                break
    return i


class Source:
    def __init__(self, path):
        self.path = path
        self.own = {}          # name -> line it is declared on
        self.operators = []    # lines of operators declared for the source itself
        self.directives = []   # lines of using-directives at namespace scope
        self.spelled = set()   # every identifier the code spells unqualified
        self.brought = {}      # name -> what a using-declaration brings in ("platform::DbfField")
        with open(path, encoding="utf-8", errors="replace") as f:
            self.toks = tokens(f.read())
        previous = None
        for kind, value, _ in self.toks:
            # a member's or a qualified name (x.n, p->n, A::n) is not looked up where the source stands
            if kind == "ident" and previous not in (".", "->", "::"):
                self.spelled.add(value)
            previous = value
        self.scan(0, len(self.toks), own_scope=False)

    def declare(self, name, line):
        self.own.setdefault(name, line)

    def scan(self, i, end, own_scope):
        """The declarations of namespace scope between i and end; own_scope: inside an unnamed namespace."""
        toks = self.toks
        while i < end:
            kind, value, line = toks[i]
            if value == ";":
                i += 1
                continue
            if value == "namespace":
                j = i + 1
                names = []
                while j < end and (toks[j][0] == "ident" or toks[j][1] == "::"):
                    if toks[j][0] == "ident" and toks[j][1] != "inline":
                        names.append(toks[j][1])
                    j += 1
                if j < end and toks[j][1] == "=":  # namespace alias
                    if names:
                        self.declare(names[0], line)
                    while j < end and toks[j][1] != ";":
                        j += 1
                    i = j + 1
                    continue
                if j < end and toks[j][1] == "{":
                    close = skip_balanced(toks, j, "{", "}")
                    self.scan(j + 1, close - 1, own_scope or not names)
                    i = close
                    continue
                i = j
                continue
            if value == "extern" and i + 1 < end and toks[i + 1][0] == "string":
                if i + 2 < end and toks[i + 2][1] == "{":
                    close = skip_balanced(toks, i + 2, "{", "}")
                    self.scan(i + 3, close - 1, own_scope)
                    i = close
                    continue
                i += 2
                continue
            if value == "using":
                j = i + 1
                if j < end and toks[j][1] == "namespace":
                    self.directives.append(line)
                    while j < end and toks[j][1] != ";":
                        j += 1
                    i = j + 1
                    continue
                # using X = T; (an alias: a file-local one counts) or using A::b; (brings b in)
                if j + 1 < end and toks[j][0] == "ident" and toks[j + 1][1] == "=":
                    if own_scope:
                        self.declare(toks[j][1], line)
                    while j < end and toks[j][1] != ";":
                        j += 1
                    i = j + 1
                    continue
                last = None
                target = ""
                while j < end and toks[j][1] != ";":
                    if toks[j][1] != "typename":
                        target += toks[j][1]
                    if toks[j][0] == "ident" and toks[j][1] != "typename":
                        last = toks[j][1]
                    j += 1
                if last:
                    self.declare(last, line)
                    self.brought[last] = target.lstrip(":")
                i = j + 1
                continue
            i = self.declaration(i, end, own_scope)

    def declaration(self, i, end, own_scope):
        """One declaration or definition at namespace scope from i: records its names when they are the
        source's own. Returns the index after it."""
        toks = self.toks
        start_line = toks[i][2]
        own = own_scope
        names = []       # (name, line)
        depth_paren = 0
        depth_angle = 0  # template arguments in the declared type (a "<" before any "=" opens them)
        last_ident = None
        head = None      # "class" when a class/struct/union/enum head starts the declaration
        is_enum = False
        saw_operator = False
        saw_equals = False
        j = i
        first = True
        while j < end:
            kind, value, line = toks[j]
            if value == "template" and depth_paren == 0:
                j = skip_template_head(toks, j)
                continue
            if first and value in ("static",):
                own = True
            if value in ("struct", "class", "union", "enum") and depth_paren == 0 and head is None and not saw_equals:
                if value == "enum":
                    is_enum = True
                head = "class"
                k = j + 1
                while k < end and toks[k][1] in ("class", "struct", "alignas"):
                    k += 1
                if k < end and toks[k][0] == "ident" and toks[k][1] not in KEYWORDS:
                    names.append((toks[k][1], toks[k][2]))
                j = k + 1
                first = False
                continue
            if kind == "ident" and value == "operator" and depth_paren == 0:
                saw_operator = True
            if depth_paren == 0 and not saw_equals and not saw_operator:
                if value == "<":
                    depth_angle += 1
                elif value == ">" and depth_angle > 0:
                    depth_angle -= 1
                elif value == ">>" and depth_angle > 0:
                    depth_angle = max(0, depth_angle - 2)
                if depth_angle > 0 or value in (">", ">>"):  # inside template arguments
                    j += 1
                    first = False
                    continue
            if value == "(":
                if depth_paren == 0 and last_ident and not saw_equals and head is None and not saw_operator:
                    names.append(last_ident)
                depth_paren += 1
            elif value == ")":
                depth_paren -= 1
            elif value == "[" and depth_paren == 0:
                if last_ident and not saw_equals and head is None:
                    names.append(last_ident)
                j = skip_balanced(toks, j, "[", "]")
                last_ident = None
                first = False
                continue
            elif depth_paren == 0 and value == "=":
                if last_ident and not saw_equals and head is None:
                    names.append(last_ident)
                saw_equals = True
            elif depth_paren == 0 and value == ",":
                if last_ident and not saw_equals and head is None:
                    names.append(last_ident)
                saw_equals = False
            elif depth_paren == 0 and value == ";":
                if last_ident and not saw_equals and head is None and not names:
                    names.append(last_ident)
                j += 1
                break
            elif value == "{" and depth_paren == 0:
                close = skip_balanced(toks, j, "{", "}")
                if head == "class" and not saw_equals:
                    if is_enum and own:
                        body = toks[j + 1:close - 1]
                        expect = True
                        for bk, bv, bl in body:
                            if expect and bk == "ident":
                                names.append((bv, bl))
                                expect = False
                            elif bv == ",":
                                expect = True
                    # struct X {...} var; : the declaration goes on to its ";"
                    j = close
                    head = "done"
                    continue
                if saw_equals or (last_ident and head is None and not names and toks[j - 1][0] == "ident"):
                    # an initializer in braces: the declaration ends at its ";"
                    if not saw_equals and last_ident:
                        names.append(last_ident)
                    j = close
                    saw_equals = True
                    continue
                j = close  # a function body ends the definition
                break
            if kind == "ident" and value not in KEYWORDS and depth_paren == 0:
                last_ident = (value, line)
            if value == "::" and depth_paren == 0:
                # A qualified name (Foo::bar): what follows is a member of another scope, not a new name
                # of this one.
                last_ident = None
                k = j + 1
                if k < end and toks[k][0] == "ident":
                    j = k + 1
                    continue
            first = False
            j += 1
        if own:
            if saw_operator:
                self.operators.append(start_line)
            for name, line in names:
                self.declare(name, line)
        return j


def main():
    stamp = sys.argv[1]
    by_folder = {}
    for path in sys.argv[2:]:
        by_folder.setdefault(os.path.dirname(path), []).append(Source(path))
    faults = []
    for sources in by_folder.values():
        for s in sources:
            for line in s.directives:
                faults.append("%s:%d: a using-directive at namespace scope reaches the sources after it in its "
                              "batch: start its line with it (the configure then compiles the source alone) "
                              "or put it into the functions that use it" % (s.path, line))
            for line in s.operators:
                faults.append("%s:%d: an operator this source keeps to itself is found by the sources after it "
                              "in its batch, where it may be chosen in place of theirs: declare it beside its "
                              "type" % (s.path, line))
            for name, line in sorted(s.own.items(), key=lambda x: x[1]):
                others = [o.path for o in sources if o is not s and name in o.spelled and
                          not (name in s.brought and o.brought.get(name) == s.brought[name])]
                if others:
                    faults.append("%s:%d: \"%s\", which this source keeps to itself, is also spelled in %s: in "
                                  "a batch one could be taken for the other; give it a name of its own in the "
                                  "folder" % (s.path, line, name, ", ".join(sorted(others))))
    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        return 1
    with open(stamp, "w", encoding="utf-8") as f:
        f.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
