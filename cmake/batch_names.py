#!/usr/bin/env python3
"""Checks the names batched library sources keep to themselves.

A batch (cmake/FeedSuite.cmake, feedsuite_batch_sources) compiles several sources of one folder as one
unit, one after the other: what a source declares at namespace scope, and what the headers it includes
declare, is seen by the sources after it (and by a template's call that looks up its arguments'
namespaces, from a source before it). A name a source keeps to itself could then be found where another
source of the folder means another entity, and a call bound to another function without a word.

A source keeps to itself: what it declares in an unnamed namespace, `static` (wherever among the
specifiers), as a `const`/`constexpr` variable; what it declares with external linkage (a function, a
variable, a class, a `typedef` or `using` alias, an unscoped enumeration's enumerator, which are names of
the namespace around it) under a name that no header of the tree it includes declares in that namespace,
and a function of a name the headers declare there with other parameters (an overload of its own); what a
using-declaration or a namespace alias at namespace scope brings in. A header of the tree keeps to itself
what it declares so (but the names of external linkage) and its macros, and declares besides its
functions, variables, aliases and unscoped enumerators. Refused are:
- a name a source keeps to itself that another source of the folder (any of them may share a batch with
  it once files come and go), or a header of the tree another source includes, spells where a lookup may
  find it: unqualified, inside its namespace (a function's anywhere: an argument's type may take the
  lookup there), or qualified by its namespace; a using-declaration's name is no fault where another
  brings in the same or the spelling lies in the namespace of its entity;
- a name a header keeps to itself or declares, spelled so by a source of the folder that does not include
  the header;
- an operator a source keeps to itself, or that no header it includes declares with the same parameters;
- a using-directive or using-enum-declaration at namespace scope, in a source or a header;
- a specialisation at namespace scope (template <>, or a class template's partial one) in a source, unless
  its head spells a name the source keeps to itself (a type of its own, which no other source can name);
  in a header, unless its head spells a name the header declares, where a source of the folder that does
  not include the header spells the template's name;
- a macro defined or undefined in a batched source that the configure does not compile alone (it does so
  with a source of which a line starts with #define or #undef, blanks before them or not).
A declaration is no lookup: a member's, and its uses in its class, a parameter's and its uses in its
function, a scoped enumerator, a name declared at namespace scope.

What the check cannot see, and a batch can still change: the declarations and macros of headers outside
the tree (the standard library's, Qt's) that only a batch-mate includes (an overload, glibc's `major`),
and a call in their templates that finds a source's own function by its argument's type (`swap`,
`qHash`); a type or an operator that only a batch-mate's header of the tree declares; what only a macro's
expansion declares or specialises (`Q_GLOBAL_STATIC`, `Q_DECLARE_METATYPE`); a header's specialisation
that a source instantiates without spelling the template's name (through a template outside the tree); a
variable template's partial specialisation; a deduction guide; a #pragma whose effect outlasts its line
(`pack`, `push_macro`); an overload whose parameters differ from a header's only in their qualification
(a::Cell, b::Cell); a header included by another path than below the tree or beside its includer (a
generated one); a declaration of a form the lexical reading misreads (it knows those the tree uses).

Usage: batch_names.py <stamp> <tree> <source>...  The batched sources of one target (grouped here by
folder); <tree> is the top of the source tree, where the headers a source includes ("x/y.h") are found.
Faults go to stderr, naming source (or header) and line, with exit status 1; without faults the stamp is
written, and beside it <stamp>.d, the headers read, for the build to run the check again when one
changes. The reading is lexical (comments, literals and preprocessor lines left out, every branch of an
#if read); what it cannot tell apart (a local variable of a name another source keeps, an overload whose
parameters a header spells otherwise: `T const&` for `const T&`) it refuses, and a rename settles it.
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

# What may stand before ":" at the start of a member declaration (an access specifier, Qt's sections).
ACCESS = {"public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"}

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
DIRECTIVE = re.compile(r"[ \t]*#[ \t]*(?P<word>[A-Za-z_]*)[ \t]*(?P<rest>(?:\\\n|[^\n])*)")
INCLUDE = re.compile(r'["<](?P<path>[^">]+)[">]')
MACRO = re.compile(r"(?P<name>[A-Za-z_][A-Za-z0-9_]*)")


def tokens(text):
    """(kind, value, line) of the code, without comments, preprocessor lines or contents of literals; and
    the preprocessor lines as (word, rest, line)."""
    out = []
    directives = []
    pos, line = 0, 1
    n = len(text)
    line_start = True  # only blanks since the last line end: a "#" starts a preprocessor line
    while pos < n:
        if line_start:
            m = DIRECTIVE.match(text, pos)
            if m:
                directives.append((m.group("word"), m.group("rest"), line))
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
        if kind == "comment":
            # a comment alone before "#" leaves the line a preprocessor line
            continue
        line_start = False
        out.append((kind, value, line))
    return out, directives


CLOSE = {"(": ")", "[": "]", "{": "}"}
OPEN = {v: k for k, v in CLOSE.items()}


def matching(toks, i):
    """The index of the token that closes toks[i] (an opening token) or opens it (a closing one); the
    end (or 0) when there is none."""
    step = 1 if toks[i][1] in CLOSE else -1
    same, other = toks[i][1], (CLOSE if step == 1 else OPEN)[toks[i][1]]
    depth = 0
    while 0 <= i < len(toks):
        v = toks[i][1]
        if v == same:
            depth += 1
        elif v == other:
            depth -= 1
            if depth == 0:
                return i
        i += step
    return min(max(i, 0), len(toks))


def skip_balanced(toks, i, open_, close):
    """The index after the token that closes toks[i] (open_, which close closes)."""
    return min(matching(toks, i) + 1, len(toks))


def skip_template_head(toks, i):
    """toks[i] is "template": the index after its parameter list."""
    i += 1
    if i < len(toks) and toks[i][1] == "<":
        depth = 0
        while i < len(toks):
            v = toks[i][1]
            if v in CLOSE:
                i = skip_balanced(toks, i, v, CLOSE[v])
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


def specialisation(toks, i, end):
    """toks[i] is "template" at namespace scope: (the template's name, the identifiers of the
    declaration's head) when the declaration specialises a template (template <> ..., a class template's
    partial specialisation), else None. The head runs up to a body, bases, an initializer or the end. The
    name is that of the function before the parameter list (grade of template <> int grade<int>(int)), or
    of the class whose member it is (Weight of template <> int Weight<int>::value()), else the last name
    followed by template arguments (Weight of template <> struct Weight<int>)."""
    explicit = i + 2 < end and toks[i + 1][1] == "<" and toks[i + 2][1] == ">"
    j = skip_template_head(toks, i)
    if not explicit and not (toks[i + 1][1] == "<" and j + 2 < end and toks[j][1] in ("struct", "class", "union")
                             and toks[j + 1][0] == "ident" and toks[j + 2][1] in ("<", "::")):
        return None
    idents = set()
    depth = 0
    paren = None        # the parameter list's "("
    template_id = None  # the last name followed by template arguments
    k = j
    while k < end and not (depth == 0 and toks[k][1] in ("{", ";", "=", ":")):
        kind, value, _ = toks[k]
        if kind == "ident" and value not in KEYWORDS:
            idents.add(value)
            if depth == 0 and k + 1 < end and toks[k + 1][1] == "<":
                template_id = value
        if value == "(":
            if depth == 0 and paren is None:
                paren = k
            close = skip_balanced(toks, k, "(", ")")
            idents |= {v for t, v, _ in toks[k + 1:close] if t == "ident" and v not in KEYWORDS}
            k = close
            continue
        if value == "<":
            depth += 1
        elif value in (">", ">>"):
            depth = max(0, depth - len(value))
        k += 1

    def before_arguments(q):
        """toks[q] closes template arguments: the index before their "<"."""
        depth = 0
        while q > j:
            depth += {">": 1, ">>": 2, "<": -1}.get(toks[q][1], 0)
            q -= 1
            if depth <= 0:
                break
        return q

    name = template_id
    if paren is not None and paren - 1 > j:
        q = paren - 1
        if toks[q][1] in (">", ">>"):
            q = before_arguments(q)
        elif q - 2 > j and toks[q - 1][1] == "::" and toks[q - 2][1] in (">", ">>"):
            q = before_arguments(q - 2)
        if toks[q][0] == "ident":
            name = toks[q][1]
    if name is None:
        return None
    return name, idents


def class_body(toks, i):
    """toks[i] is struct/class/union (or enum): (start, end, scoped, name, bases) of the body's tokens when
    a class or enumeration is defined there, else None. scoped: an enum class/struct; name: the index of
    its name (None without one); bases: the names of its base classes."""
    if i > 0 and toks[i - 1][1] == "enum" and toks[i][1] in ("class", "struct"):
        return None  # the enum's head, read from "enum"
    scoped = False
    name = None
    j = i + 1
    if toks[i][1] == "enum" and j < len(toks) and toks[j][1] in ("class", "struct"):
        scoped = True
        j += 1
    while j < len(toks):
        v = toks[j][1]
        if v == "[" and j + 1 < len(toks) and toks[j + 1][1] == "[":
            j = skip_balanced(toks, j, "[", "]")
        elif v in ("alignas", "__attribute__") and j + 1 < len(toks) and toks[j + 1][1] == "(":
            j = skip_balanced(toks, j + 1, "(", ")")
        elif toks[j][0] == "ident" and v not in KEYWORDS or v in ("::", "final"):
            if toks[j][0] == "ident" and v not in KEYWORDS:
                name = j
            j += 1
        elif v == "<" and j > i + 1:  # a specialisation's arguments
            depth = 0
            while j < len(toks):
                if toks[j][1] == "<":
                    depth += 1
                elif toks[j][1] == ">":
                    depth -= 1
                elif toks[j][1] == ">>":
                    depth -= 2
                j += 1
                if depth <= 0:
                    break
        else:
            break
    bases = []
    if j < len(toks) and toks[j][1] == ":":  # bases, or an enumeration's underlying type
        while j < len(toks) and toks[j][1] not in ("{", ";", ")", "=", "}"):
            if toks[j][0] == "ident" and toks[j][1] not in KEYWORDS and toks[j + 1][1] in (",", "{", "<"):
                bases.append(toks[j][1])
            j += 1
    if j < len(toks) and toks[j][1] == "{":
        close = skip_balanced(toks, j, "{", "}")
        return j + 1, close - 1, scoped, name, bases
    return None


def declarator_chain(toks, start, end):
    """The declaration toks[start:end] at namespace scope: (index, qualifiers) of its declarator's name
    (the one before its first parameter list, else before "=", "[", "{" or ";"), where qualifiers are the
    names that qualify it ("lib", "Foo" of lib::Foo::name; a leading "::" gives "::" first), or None."""
    k = start
    angle = 0
    at = None
    while k < end:
        v = toks[k][1]
        if v == "template":
            k = skip_template_head(toks, k)
            continue
        if v == "operator":
            at = k
            break
        if v == "<" and k > start and toks[k - 1][0] == "ident":
            angle += 1
        elif v in (">", ">>") and angle > 0:
            angle = max(0, angle - len(v))
        elif angle == 0 and v in ("(", "=", "[", "{", ";"):
            at = k - 1 if k > start and toks[k - 1][0] == "ident" else None
            break
        k += 1
    if at is None:
        return None
    qualifiers = []
    q = at
    while q - 2 >= start and toks[q - 1][1] == "::":
        q -= 2
        if toks[q][1] in (">", ">>"):  # Foo<T>::name
            depth = 0
            while q > start:
                if toks[q][1] == ">":
                    depth += 1
                elif toks[q][1] == ">>":
                    depth += 2
                elif toks[q][1] == "<":
                    depth -= 1
                q -= 1
                if depth <= 0:
                    break
        if toks[q][0] != "ident":
            break
        qualifiers.insert(0, toks[q][1])
    if q - 1 >= start and toks[q - 1][1] == "::" and (q - 2 < start or toks[q - 2][0] != "ident"):
        qualifiers.insert(0, "::")
    return at, qualifiers


def parameter_list(toks, at):
    """toks[at] is a declarator's name (or "operator"): the index of its parameter list's "(", or None."""
    k = at + 1
    if toks[at][1] == "operator":
        if k + 1 < len(toks) and toks[k][1] == "(" and toks[k + 1][1] == ")":
            k += 2
        while k < len(toks) and toks[k][1] not in ("(", ";", "{"):
            k += 1
    return k if k < len(toks) and toks[k][1] == "(" else None


def function_head(toks, start, end):
    """Whether toks[start:end], before a "{", is the head of a function's definition: a parameter list,
    and no "=" outside it."""
    depth = 0
    params = False
    for k in range(start, end):
        v = toks[k][1]
        if v == "(":
            depth += 1
            params = True
        elif v == ")":
            depth -= 1
        elif v == "=" and depth == 0:
            return False
    return params


def operator_signature(toks, at):
    """toks[at] is "operator": its symbol and its parameters' types ("operator<(constP&,int)"), without the
    parameters' names, default arguments and qualifiers, to tell its overloads apart."""
    open_ = parameter_list(toks, at)
    if open_ is None:
        return None
    return "operator%s%s" % ("".join(t[1] for t in toks[at + 1:open_]), parameter_types(toks, open_))


def parameter_types(toks, open_):
    """The parameters' types of the parameter list at toks[open_] ("(constP&,int)"), without the
    parameters' names, default arguments and qualifiers, to tell a function's overloads apart."""
    close = skip_balanced(toks, open_, "(", ")") - 1
    params = []
    part = []
    depth = 0
    default = False
    for k in range(open_ + 1, close + 1):
        v = toks[k][1]
        if k == close or depth == 0 and v == ",":
            if len(part) > 1 and toks[part[-1]][0] == "ident" and toks[part[-1]][1] not in KEYWORDS:
                part.pop()  # the parameter's name
            params.append("".join(toks[i][1] for i in part))
            part = []
            default = False
            continue
        if v in CLOSE:
            depth += 1
        elif v in (")", "]", "}"):
            depth -= 1
        default = default or depth == 0 and v == "="
        # a parameter's name in a function type among the parameters (std::function<void(int n)>)
        nested_name = depth > 0 and toks[k][0] == "ident" and v not in KEYWORDS and toks[k + 1][1] in (",", ")") \
            and (toks[k - 1][0] == "ident" or toks[k - 1][1] in ("&", "&&", "*", ">", ">>"))
        if not default and not nested_name and v != "::" and toks[k + 1][1] != "::":
            part.append(k)
    return "(%s)" % ",".join(p for p in params if p)


def namespace_paths(toks, parameters, declared, member_scopes):
    """For each token, the named namespaces a lookup from there searches, innermost last (inline and
    unnamed namespaces belong to the one around them); in a definition of a qualified name (int
    lib::Foo::size() {...}) the qualifiers are added from the name on. The "(" of the parameter lists of
    the functions declared at namespace scope go to parameters, the names declared there (not qualified)
    to declared, (start, end, class) of a definition of a class's member outside the class (int
    Foo::size() const {...}: from its name on, a lookup searches the class first) to member_scopes."""
    paths = [()] * len(toks)

    def level(i, end, path):
        stmt = i
        while i < end:
            v = toks[i][1]
            if v == "namespace":
                j = i + 1
                names = []
                while j < end and (toks[j][0] == "ident" or toks[j][1] == "::"):
                    if toks[j][0] == "ident" and toks[j][1] != "inline" and toks[j - 1][1] != "inline":
                        names.append(toks[j][1])
                    j += 1
                if j < end and toks[j][1] == "{":
                    if i > 0 and toks[i - 1][1] == "inline":
                        names = []
                    close = skip_balanced(toks, j, "{", "}")
                    level(j + 1, close - 1, path + tuple(names))
                    i = stmt = close
                    continue
            if v == "extern" and i + 2 < end and toks[i + 1][0] == "string" and toks[i + 2][1] == "{":
                close = skip_balanced(toks, i + 2, "{", "}")
                level(i + 3, close - 1, path)
                i = stmt = close
                continue
            if v == "template":
                i = skip_template_head(toks, i)
                continue
            if v in ("(", "[", "{"):
                close = skip_balanced(toks, i, v, CLOSE[v])
                body = v == "{" and toks[i - 1][1] not in ("=", ",") and function_head(toks, stmt, i)
                i = close
                if not body:
                    continue  # an initializer or a class's body: the declaration goes on
            elif v != ";":
                i += 1
                continue
            else:
                i += 1
            # the declaration toks[stmt:i] ends
            found = declarator_chain(toks, stmt, i)
            for k in range(stmt, i):
                paths[k] = path
            if found:
                at, qualifiers = found
                if parameter_list(toks, at) is not None:
                    parameters.append(parameter_list(toks, at))
                if not qualifiers and toks[at][1] != "operator":
                    declared.append(at)
                if qualifiers and qualifiers[-1] != "::":
                    member_scopes.append((at, i, qualifiers[-1]))
                inner = tuple(qualifiers[1:]) if qualifiers[:1] == ["::"] else path + tuple(qualifiers)
                for k in range(at, i):
                    paths[k] = inner
            stmt = i
        for k in range(stmt, end):
            paths[k] = path

    level(0, len(toks), ())
    return paths


class Spelling:
    """Where a unit spells names: its identifiers looked up where they stand, unqualified (spelled: name ->
    the namespace paths a lookup there searches, namespace_paths) or qualified (qualified: (the name
    before "::", or "" for "::n", name)), and every identifier (for macros). A member's declaration, a use
    of a member in its class and a scoped enumerator are left out: a lookup there does not reach a
    namespace."""

    def __init__(self, toks):
        self.toks = toks
        # indices of identifiers that no lookup in a namespace reaches: a member's or a parameter's
        # declaration and its uses in its class or function, a scoped enumerator
        self.not_looked_up = set()
        # "(" of the parameter lists of the functions declared at namespace or class scope, and lambdas'
        self.parameter_lists = []
        # the classes the unit defines: name -> (the names of their members, the names of their bases)
        self.classes = {}
        self.friends = set()  # the names the classes' friend declarations declare
        self.friends_in = set()  # the same as (name, the named namespaces around the class)
        self.friend_overloads = set()  # (name, named namespaces, parameters' types) of friend functions
        declared = []
        member_scopes = []
        paths = namespace_paths(toks, self.parameter_lists, declared, member_scopes)
        self.paths = paths
        self.not_looked_up.update(declared)  # a declaration of a name at namespace scope is no lookup
        scope_class = [None] * len(toks)
        for start, end, name in member_scopes:
            for k in range(start, end):
                scope_class[k] = name
        for i, (_, value, _) in enumerate(toks):
            if value in ("struct", "class", "union", "enum"):
                body = class_body(toks, i)
                if body:
                    if value == "enum":
                        self.enumeration(body[0], body[1], member=body[2])
                    else:
                        members = self.members(body[0], body[1])
                        if body[3] is not None:
                            known = self.classes.setdefault(toks[body[3]][1], (set(), set()))
                            known[0].update(members)
                            known[1].update(body[4])
            elif value == "(" and i > 1 and toks[i - 1][1] == "]":
                # a lambda's parameters, after its captures (not a call of an element: a[i](x))
                start = matching(toks, i - 1)
                if start > 0 and (toks[start - 1][0] != "ident" or toks[start - 1][1] in KEYWORDS) \
                        and toks[start - 1][1] not in (")", "]"):
                    self.parameter_lists.append(i)
        for i in self.parameter_lists:
            self.parameters(i)
        self.spelled = {}
        self.qualified = set()
        self.idents = set()
        previous = None
        for k, (kind, value, _) in enumerate(toks):
            if kind == "ident":
                self.idents.add(value)
                if previous == "::":
                    # qualified by a name (a namespace's or a class's), by template arguments, or by "::"
                    before = toks[k - 2] if k >= 2 else ("punct", "", 0)
                    if before[0] == "ident" and before[1] not in KEYWORDS:
                        self.qualified.add((before[1], value))
                    elif before[1] not in (">", ">>"):
                        self.qualified.add(("", value))
                elif previous not in (".", "->") and k not in self.not_looked_up and value not in KEYWORDS:
                    self.spelled.setdefault(value, set()).add((paths[k], scope_class[k]))
            previous = value

    def enumeration(self, start, end, member):
        """An enumeration's body: its enumerators are members of the enclosing class (member) or, scoped,
        of the enumeration; the uses of them inside it mean them too."""
        names = set()
        expect = True
        depth = 0
        for k in range(start, end):
            kind, value, _ = self.toks[k]
            if value in CLOSE:
                depth += 1
            elif value in (")", "]", "}"):
                depth -= 1
            elif expect and kind == "ident":
                names.add(value)
                self.not_looked_up.add(k)
                expect = False
            elif value == "," and depth == 0:
                expect = True
        if member:
            for k in range(start, end):
                if self.toks[k][1] in names:
                    self.not_looked_up.add(k)
        return names

    def parameters(self, open_):
        """A parameter list from its "(": the names it declares, and their uses in the function's body
        (a default argument's names are looked up where they stand)."""
        toks = self.toks
        close = skip_balanced(toks, open_, "(", ")")
        names = set()
        part = []  # the indices of the tokens of one parameter, up to its default argument
        depth = 0
        angle = 0
        in_default = False
        for k in range(open_ + 1, close):
            v = toks[k][1]
            if k == close - 1 or depth == 0 and angle == 0 and v in (",", "="):
                # the name: the last identifier, after a type (a name, a keyword of one, *, &, >)
                if len(part) >= 2:
                    last, before = toks[part[-1]], toks[part[-2]]
                    if last[0] == "ident" and last[1] not in KEYWORDS and (
                            before[0] == "ident" and before[1] not in ("return", "case", "new", "delete",
                                                                        "throw", "sizeof", "typename") or
                            before[1] in ("*", "&", "&&", ">", ">>")):
                        names.add(last[1])
                        self.not_looked_up.add(part[-1])
                part = []
                in_default = v == "="
                continue
            if v in ("(", "[", "{"):
                depth += 1
            elif v in (")", "]", "}"):
                depth -= 1
            elif depth == 0 and not in_default and v == "<":
                angle += 1
            elif depth == 0 and not in_default and v in (">", ">>") and angle > 0:
                angle = max(0, angle - len(v))
                part.append(k)
                continue
            if not in_default and depth == 0 and angle == 0:
                part.append(k)
        if not names:
            return
        # the body: after cv- and ref-qualifiers, noexcept, a trailing return type or a constructor's
        # initializers
        k = close
        initializers = False
        while k < len(toks):
            v = toks[k][1]
            if v in (";", "}") or v == "," and not initializers:
                return
            if v == ":":
                initializers = True
            if v == "(" or v == "[":
                k = skip_balanced(toks, k, v, CLOSE[v])
                continue
            if v == "{":
                if initializers and (toks[k - 1][0] == "ident" or toks[k - 1][1] == ">"):
                    k = skip_balanced(toks, k, "{", "}")
                    continue
                break
            k += 1
        if k >= len(toks):
            return
        body_end = skip_balanced(toks, k, "{", "}")
        for j in range(close, body_end):
            kind, value, _ = toks[j]
            if kind == "ident" and value in names and toks[j - 1][1] not in (".", "->", "::"):
                self.not_looked_up.add(j)

    def members(self, start, end):
        """A class's body: the names its members declare (at their declarations and wherever the class's
        own scope finds them first: after the declaration, or in a function body of the class). Returns
        them."""
        toks = self.toks
        declared = {}  # name -> index of its first declaration
        bodies = []    # (start, end) of the function bodies defined in the class
        k = start
        while k < end:
            # one member declaration
            while k < end and toks[k][1] in ACCESS and k + 1 < end and toks[k + 1][1] in ACCESS | {":"}:
                k += 1
                if toks[k][1] == ":":
                    k += 1
            if k < end and re.fullmatch(r"Q_[A-Z_]+", toks[k][1]):  # a Qt macro: Q_OBJECT, Q_PROPERTY(...)
                k += 1
                if k < end and toks[k][1] == "(":
                    k = skip_balanced(toks, k, "(", ")")
                continue
            friend = False
            saw_equals = False
            saw_params = False  # a parameter list at the declaration's level: a function
            operator_at = None
            angle = 0
            while k < end:
                kind, value, _ = toks[k]
                if value == "friend":
                    friend = True
                if friend and kind == "ident" and value not in KEYWORDS and k + 1 < end \
                        and toks[k + 1][1] in ("(", ";"):
                    self.friends.add(value)  # a friend's name: a name of the namespace around
                    self.friends_in.add((value, self.paths[k]))
                    if toks[k + 1][1] == "(":
                        self.friend_overloads.add((value, self.paths[k], parameter_types(toks, k + 1)))
                if friend and value == "operator":
                    self.friends.add(operator_signature(toks, k))
                if value == "template" and not saw_equals:
                    k = skip_template_head(toks, k)
                    continue
                if value in ("struct", "class", "union", "enum") and not saw_equals:
                    body = class_body(toks, k)
                    if body:
                        if body[3] is not None:
                            declared.setdefault(toks[body[3]][1], body[3])
                            self.not_looked_up.add(body[3])
                        if value == "enum":
                            for n in self.enumeration(body[0], body[1], member=True):
                                if not body[2]:
                                    declared.setdefault(n, body[0])
                        k = body[1] + 1
                        continue
                if value == "operator":  # its symbol, up to its parameters
                    operator_at = parameter_list(toks, k)
                    k = operator_at if operator_at is not None else k + 1
                    continue
                if value == ";" and angle == 0:
                    k += 1
                    break
                if value == "=" and angle == 0:
                    saw_equals = True
                elif not saw_equals and not saw_params and value == "<":
                    angle += 1
                elif not saw_equals and not saw_params and value in (">", ">>") and angle > 0:
                    angle = max(0, angle - len(value))
                if kind == "ident" and value not in KEYWORDS and not friend and not saw_equals and angle == 0 \
                        and k + 1 < end and toks[k + 1][1] in ("(", "=", ";", "{", "[", ",", ":") \
                        and toks[k - 1][1] not in (".", "->", "::"):
                    declared.setdefault(value, k)
                    self.not_looked_up.add(k)
                if value == "(":
                    if angle == 0 and not saw_equals and not saw_params and (
                            toks[k - 1][0] == "ident" and toks[k - 1][1] not in KEYWORDS or operator_at == k):
                        self.parameter_lists.append(k)
                    if angle == 0 and not saw_equals:
                        saw_params = True
                    k = skip_balanced(toks, k, "(", ")")
                    continue
                if value == "[":
                    k = skip_balanced(toks, k, "[", "]")
                    continue
                if value == "{":
                    close = skip_balanced(toks, k, "{", "}")
                    prev = toks[k - 1]
                    if saw_params and not saw_equals and not (prev[0] == "ident" or prev[1] == ">") \
                            or saw_params and not saw_equals and prev[1] in ("const", "override", "final",
                                                                               "noexcept", "volatile"):
                        bodies.append((k, close))  # a function body ends the member
                        k = close
                        break
                    k = close  # an initializer in braces
                    continue
                k += 1
        for k in range(start, end):
            kind, value, _ = toks[k]
            if kind == "ident" and value in declared and toks[k - 1][1] not in (".", "->", "::") and (
                    k > declared[value] or any(b <= k < e for b, e in bodies)):
                self.not_looked_up.add(k)
        return set(declared)


class Unit:
    """A batched source or a header of the tree it includes: what it keeps to itself, where it spells
    names, which headers of the tree it includes."""

    def __init__(self, path, tree):
        self.path = path
        # (name, the named namespaces it lies in) -> (line, the same namespaces, what it is: "function",
        # "using" (a using-declaration's, which may be a function's), "other" or "macro")
        self.own = {}
        self.operators = []    # (line, None) of operators declared for the unit itself
        self.operator_names = []  # (line, "operator==") of the others it declares at namespace scope
        self.directives = []   # lines of using-directives and using-enum-declarations at namespace scope
        self.macros = []       # (line, word, name) of #define and #undef
        # as own: what the unit declares at namespace scope with external linkage (but extern
        # declarations), and the functions, variables, aliases and enumerators it declares so (extern ones
        # too)
        self.external = {}
        self.entities = {}
        # (name, named namespaces) -> [(its parameters' types, line)] of each function among them
        self.overloads = {}
        self.brought = {}      # name -> what a using-declaration brings in ("platform::DbfField")
        # (line, the template's name, the names its head spells) of the specialisations of templates at
        # namespace scope
        self.specialisations = []
        with open(path, encoding="utf-8", errors="replace") as f:
            self.toks, directives = tokens(f.read())
        self.includes = []
        bodies = []  # the macros' replacement lists, which spell names where the macro is used
        for word, rest, line in directives:
            if word == "include":
                m = INCLUDE.search(rest)
                if m:
                    for base in (os.path.dirname(path), tree):
                        candidate = os.path.normpath(os.path.join(base, m.group("path")))
                        if candidate.startswith(tree + os.sep) and os.path.isfile(candidate):
                            self.includes.append(candidate)
                            break
            elif word in ("define", "undef"):
                m = MACRO.match(rest)
                if m:
                    self.macros.append((line, word, m.group("name")))
                    self.declare(m.group("name"), line, (), "macro")
                    bodies.append(rest[m.end():].replace("\\\n", " \n"))
        self.spelling = Spelling(self.toks)
        for body in bodies:
            spelling = Spelling(tokens(body)[0])
            for name, where in spelling.spelled.items():
                self.spelling.spelled.setdefault(name, set()).update(where)
            self.spelling.qualified |= spelling.qualified
            self.spelling.idents |= spelling.idents
        self.scan(0, len(self.toks), own_scope=False, ns=())

    def declare(self, name, line, ns, kind):
        self.note(self.own, name, (line, ns, kind))

    @staticmethod
    def note(table, name, what):
        """Records a name in one of the tables own, external and entities: its first declaration in each
        namespace."""
        table.setdefault((name, what[1]), what)

    def scan(self, i, end, own_scope, ns):
        """The declarations of namespace scope between i and end; own_scope: inside an unnamed namespace;
        ns: the named namespaces around them."""
        toks = self.toks
        while i < end:
            kind, value, line = toks[i]
            if value == ";" or value == "inline" and i + 1 < end and toks[i + 1][1] == "namespace":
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
                        self.declare(names[0], line, ns, "other")
                    while j < end and toks[j][1] != ";":
                        j += 1
                    i = j + 1
                    continue
                if j < end and toks[j][1] == "{":
                    close = skip_balanced(toks, j, "{", "}")
                    inline = i > 0 and toks[i - 1][1] == "inline"  # its names belong to the one around
                    self.scan(j + 1, close - 1, own_scope or not names, ns + (() if inline else tuple(names)))
                    i = close
                    continue
                i = j
                continue
            if value == "extern" and i + 1 < end and toks[i + 1][0] == "string":
                if i + 2 < end and toks[i + 2][1] == "{":
                    close = skip_balanced(toks, i + 2, "{", "}")
                    self.scan(i + 3, close - 1, own_scope, ns)
                    i = close
                    continue
                i += 2
                continue
            if value == "using":
                j = i + 1
                if j < end and toks[j][1] in ("namespace", "enum"):
                    self.directives.append((line, {"namespace": "using-directive",
                                                   "enum": "using-enum-declaration"}[toks[j][1]]))
                    while j < end and toks[j][1] != ";":
                        j += 1
                    i = j + 1
                    continue
                # using X = T; (an alias, as a typedef: a file-local one is the unit's own, another one a
                # name of its namespace) or using A::b; (brings b in)
                if j + 1 < end and toks[j][0] == "ident" and toks[j + 1][1] == "=":
                    if own_scope:
                        self.declare(toks[j][1], line, ns, "other")
                    else:
                        self.note(self.external, toks[j][1], (line, ns, "other"))
                        self.note(self.entities, toks[j][1], (line, ns, "other"))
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
                    self.declare(last, line, ns, "using")
                    self.brought[last] = target.lstrip(":")
                i = j + 1
                continue
            found = specialisation(toks, i, end) if value == "template" else None
            if found:  # no name of its own: the template's
                self.specialisations.append((line, found[0], found[1]))
            i = self.declaration(i, end, own_scope, ns, records=not found)

    def declaration(self, i, end, own_scope, ns, records=True):
        """One declaration or definition at namespace scope from i: records its names (where records) when
        they are the unit's own. Returns the index after it."""
        toks = self.toks
        start_line = toks[i][2]
        own = own_scope
        names = []       # (name, line)
        variables = []   # the names among them that are variables (a const one is the unit's own)
        enumerators = []  # (name, line) of an unscoped enumeration's, where it is not the unit's own
        types = {}       # (name, line) -> the parameters' types of a name declared before a parameter list
        depth_paren = 0
        depth_angle = 0  # template arguments in the declared type (a "<" before any "=" opens them)
        last_ident = None
        head = None      # "class" when a class/struct/union/enum head starts the declaration
        is_enum = False
        scoped_enum = False
        saw_operator = False
        saw_equals = False
        const = False    # const or constexpr among the specifiers
        external = False  # extern
        j = i
        while j < end:
            kind, value, line = toks[j]
            if value == "template" and depth_paren == 0:
                j = skip_template_head(toks, j)
                continue
            if value == "__attribute__" and j + 1 < end and toks[j + 1][1] == "(":
                j = skip_balanced(toks, j + 1, "(", ")")
                continue
            if value == ":" and depth_paren == 0 and j > i and toks[j - 1][1] == ")":
                # a constructor's initializers (Foo::Foo(int n) : QDialog(nullptr), n_{n} {...}): no names
                # of this scope, up to the body
                j += 1
                while j < end and not (toks[j][1] == "{" and toks[j - 1][0] != "ident" and toks[j - 1][1] != ">"):
                    j = skip_balanced(toks, j, toks[j][1], CLOSE[toks[j][1]]) if toks[j][1] in CLOSE else j + 1
                j = skip_balanced(toks, j, "{", "}") if j < end else j
                break
            if depth_paren == 0 and depth_angle == 0 and not saw_equals and not names:
                # the specifiers before the first declarator, wherever they stand among attributes
                if value == "static":
                    own = True
                elif value == "extern":
                    external = True
                elif value in ("const", "constexpr"):
                    const = True
            if value in ("struct", "class", "union", "enum") and depth_paren == 0 and head is None and not saw_equals \
                    and class_body(toks, j) is None:
                k = j + 1
                while k < end and (toks[k][0] == "ident" or toks[k][1] == "::"):
                    k += 1
                if k < end and toks[k][1] != ";" and toks[k][1] != ":":
                    # an elaborated type (struct stat st), not a declaration of the type
                    j = k
                    continue
            if value in ("struct", "class", "union", "enum") and depth_paren == 0 and head is None and not saw_equals:
                if value == "enum":
                    is_enum = True
                head = "class"
                k = j + 1
                while k < end and toks[k][1] in ("class", "struct", "alignas"):
                    if toks[k][1] in ("class", "struct") and is_enum:
                        scoped_enum = True
                    k += 1
                if k < end and toks[k][0] == "ident" and toks[k][1] not in KEYWORDS and \
                        not (k + 1 < end and toks[k + 1][1] == "::"):  # (not struct std::hash<Row>)
                    names.append((toks[k][1], toks[k][2]))
                j = k + 1
                continue
            if kind == "ident" and value == "operator" and depth_paren == 0:
                saw_operator = True
                if toks[j - 1][1] == "::":
                    saw_operator = "member"  # Foo::operator==: a member's, defined outside its class
                else:
                    saw_operator = operator_signature(toks, j) or "operator"
            if depth_paren == 0 and not saw_equals and not saw_operator:
                if value == "<":
                    depth_angle += 1
                elif value == ">" and depth_angle > 0:
                    depth_angle -= 1
                elif value == ">>" and depth_angle > 0:
                    depth_angle = max(0, depth_angle - 2)
                if depth_angle > 0 or value in (">", ">>"):  # inside template arguments
                    j += 1
                    continue
            if value == "(":
                if depth_paren == 0 and last_ident and not saw_equals and head is None and not saw_operator \
                        and j - 1 > i:  # (a name first is a macro's: Q_DECLARE_METATYPE(Row))
                    names.append(last_ident)
                    types[last_ident] = parameter_types(toks, j)
                    # a const one, ended by ";", is a variable initialised in parentheses (or a function's
                    # declaration, which a rename settles)
                    k = skip_balanced(toks, j, "(", ")")
                    if k < end and toks[k][1] in (";", ","):
                        variables.append(last_ident)
                depth_paren += 1
            elif value == ")":
                depth_paren -= 1
            elif value == "[" and depth_paren == 0:
                if j + 1 < end and toks[j + 1][1] == "[":  # an attribute
                    j = skip_balanced(toks, j, "[", "]")
                    continue
                if last_ident and not saw_equals and head is None:
                    names.append(last_ident)
                    variables.append(last_ident)
                j = skip_balanced(toks, j, "[", "]")
                last_ident = None
                continue
            elif depth_paren == 0 and value == "=":
                if last_ident and not saw_equals and head is None:
                    names.append(last_ident)
                    variables.append(last_ident)
                saw_equals = True
            elif depth_paren == 0 and value == ",":
                if last_ident and not saw_equals and head is None:
                    names.append(last_ident)
                    variables.append(last_ident)
                saw_equals = False
            elif depth_paren == 0 and value == ";":
                if last_ident and not saw_equals and head is None and not names:
                    names.append(last_ident)
                    variables.append(last_ident)
                j += 1
                break
            elif value == "{" and depth_paren == 0:
                close = skip_balanced(toks, j, "{", "}")
                if head == "class" and not saw_equals:
                    if is_enum and not scoped_enum:
                        # the enumerators of an unscoped enumeration are names of the namespace around it
                        body = toks[j + 1:close - 1]
                        expect = True
                        depth = 0
                        for bk, bv, bl in body:
                            if bv in CLOSE:
                                depth += 1
                            elif bv in (")", "]", "}"):
                                depth -= 1
                            elif expect and bk == "ident":
                                (names if own else enumerators).append((bv, bl))
                                expect = False
                            elif bv == "," and depth == 0:
                                expect = True
                    # struct X {...} var; : the declaration goes on to its ";"
                    j = close
                    head = "done"
                    continue
                if saw_equals or (last_ident and head is None and not names and toks[j - 1][0] == "ident"):
                    # an initializer in braces: the declaration ends at its ";"
                    if not saw_equals and last_ident:
                        names.append(last_ident)
                        variables.append(last_ident)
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
                if k < end and toks[k][0] == "ident" and toks[k][1] != "operator":
                    j = k + 1
                    continue
            j += 1
        if not records:
            return j
        if saw_operator not in (False, "member"):
            if own:
                self.operators.append((start_line, None))
            else:
                self.operator_names.append((start_line, saw_operator))
        if own:
            for name, line in names:
                self.declare(name, line, ns, "other" if head or (name, line) in variables else "function")
        elif const and not external:
            for name, line in variables:
                self.declare(name, line, ns, "other")
        elif not saw_operator:
            for name, line in names:
                what = (line, ns, "other" if head or (name, line) in variables else "function")
                if not external:
                    self.note(self.external, name, what)
                if not head:
                    self.note(self.entities, name, what)
                if (name, line) in types:
                    self.overloads.setdefault((name, ns), []).append((types[(name, line)], line))
        for name, line in enumerators:
            self.note(self.external, name, (line, ns, "other"))
            self.note(self.entities, name, (line, ns, "other"))
        return j

    def spells(self, name, ns, kind, within=None, classes=None):
        """Whether the unit spells a name that lies in the named namespaces ns where a lookup may find it:
        a macro's anywhere; a function's unqualified anywhere (an argument's type may take the lookup to
        its namespace); another name's unqualified inside ns; qualified by a namespace of ns, or by "::"
        when ns is the global one. within: a namespace inside which a spelling finds the same entity (that
        of a using-declaration). classes: the classes known where the unit is read (Spelling.classes),
        whose members a definition of a member outside its class finds first."""
        s = self.spelling
        if kind == "macro" or name not in s.idents:
            return name in s.idents
        if any((q, name) in s.qualified for q in ns or ("",)):
            return True
        for path, member_of in s.spelled.get(name, ()):
            if within is not None and path[:len(within)] == within:
                continue
            if member_of is not None and classes is not None and has_member(classes, member_of, name):
                continue
            if kind in ("function", "using") or path[:len(ns)] == ns:
                return True
        return False


def has_member(classes, name, member, seen=None):
    """Whether the class of that name (classes: Spelling.classes) or a base of it has the member."""
    seen = seen if seen is not None else set()
    if name in seen or name not in classes:
        return False
    seen.add(name)
    members, bases = classes[name]
    return member in members or any(has_member(classes, b, member, seen) for b in bases)


class Units:
    """The units read, each once."""

    def __init__(self, tree):
        self.tree = tree
        self.read = {}

    def get(self, path):
        if path not in self.read:
            self.read[path] = Unit(path, self.tree)
        return self.read[path]

    def headers(self, unit):
        """The headers of the tree a unit includes, directly or through other headers."""
        found = []
        seen = set()
        todo = list(unit.includes)
        while todo:
            p = todo.pop()
            if p in seen:
                continue
            seen.add(p)
            h = self.get(p)
            found.append(h)
            todo.extend(h.includes)
        return found


def rel(path, tree):
    return os.path.relpath(path, tree)


def folder_faults(sources, units, tree):
    """The faults of the batched sources of one folder."""
    faults = []
    headers = {s.path: units.headers(s) for s in sources}
    for s in sources:
        for line, word, name in s.macros:
            faults.append("%s:%d: #%s %s in a batched source reaches the sources after it in its batch (the "
                          "configure compiles a source alone when a line of it starts with #define or #undef, "
                          "blanks before them or not)" % (s.path, line, word, name))
        for line, what in s.directives:
            faults.append("%s:%d: a %s at namespace scope reaches the sources after it in its batch: start its "
                          "line with it (the configure then compiles the source alone) or put it into the "
                          "functions that use it" % (s.path, line, what))
        # An operator that no header the source includes declares (at namespace scope or as a friend) is
        # the source's own too.
        declared = set()
        for h in headers[s.path]:
            declared |= {name for _, name in h.operator_names} | h.spelling.friends
        for line, name in s.operators + [o for o in s.operator_names if o[1] not in declared]:
            faults.append("%s:%d: an operator this source keeps to itself (no header it includes declares it) is "
                          "found by the sources after it in its batch, where it may be chosen in place of "
                          "theirs: declare it beside its type" % (s.path, line))

    classes = {}  # source -> the classes it and its headers define
    for s in sources:
        classes[s.path] = {}
        for u in [s] + headers[s.path]:
            for name, (members, bases) in u.spelling.classes.items():
                known = classes[s.path].setdefault(name, (set(), set()))
                known[0].update(members)
                known[1].update(bases)

    def spelled_in(name, ns, kind, o, origin):
        """Where a source o, or a header it includes, spells a name of origin (a unit) in a lookup. A
        spelling inside the namespace a using-declaration takes its entity from finds that entity alone."""
        within = tuple(origin.brought[name].split("::")[:-1]) if kind == "using" else None
        where = [rel(o.path, tree)] if o.spells(name, ns, kind, within, classes[o.path]) else []
        return where + ["%s (which %s includes)" % (rel(h.path, tree), rel(o.path, tree))
                        for h in headers[o.path]
                        if h is not origin and h.spells(name, ns, kind, within, classes[o.path])]

    for s in sources:
        # A name of external linkage that no header of the tree the source includes declares is the
        # source's own too (a helper without "static", a class of the source): no other source declares it.
        # So is an overload of a function that the headers declare under its name with other parameters.
        in_headers = set()
        overloads = set()  # (name, named namespaces, parameters' types)
        for h in headers[s.path]:
            in_headers |= set(h.own) | set(h.external) | set(h.entities) | h.spelling.friends_in
            overloads |= {key + (types,) for key, found in h.overloads.items() for types, _ in found}
            overloads |= h.spelling.friend_overloads
        declared = {o[:2] for o in overloads}
        own = dict(s.own)
        for key, what in s.external.items():
            if key not in in_headers:
                own.setdefault(key, what)
            elif key in declared:
                added = [line for types, line in s.overloads.get(key, []) if key + (types,) not in overloads]
                if added:
                    own.setdefault(key, (added[0], what[1], "function"))
        # A specialisation for no type the source keeps to itself is the template's, in a batch, for the
        # sources after it, which alone do not see it.
        own_names = {name for name, _ in own}
        for line, name, spelled in s.specialisations:
            if not spelled & own_names:
                faults.append("%s:%d: a specialisation of \"%s\" for no type this source keeps to itself is, in a "
                              "batch, the template's for the sources after it, which alone do not see it: "
                              "specialise it beside the template, in its header, or for a type of this source's "
                              "own" % (s.path, line, name))
        for (name, _), (line, ns, kind) in sorted(own.items(), key=lambda x: x[1][0]):
            if kind == "macro":
                continue
            where = []
            for o in sources:
                if o is not s and not (name in s.brought and o.brought.get(name) == s.brought[name]):
                    where += spelled_in(name, ns, kind, o, s)
            if where:
                faults.append("%s:%d: \"%s\", which this source keeps to itself, is also spelled in %s: in a "
                              "batch one could be taken for the other; give it a name of its own in the folder"
                              % (s.path, line, name, ", ".join(where)))
    # What a header keeps to itself, read by some sources of the folder: a source that does not include it
    # sees it only in a batch.
    readers = {}
    for s in sources:
        for h in headers[s.path]:
            readers.setdefault(h.path, (h, []))[1].append(s)
    for path, (h, read_by) in sorted(readers.items()):
        # ...and what it declares with external linkage: a function's overloads, a variable of a namespace
        # inside another's (not a type, which the header may only declare ahead: class QWidget)
        declares = dict(h.entities)
        declares.update(h.own)
        # ...and its specialisations for no type it declares
        names = {name for name, _ in set(h.own) | set(h.external) | set(h.entities)}
        for line, name, spelled in h.specialisations:
            where = [rel(o.path, tree) for o in sources if o not in read_by and (
                name in o.spelling.idents or any(name in g.spelling.idents for g in headers[o.path]))]
            if not spelled & names and where:
                faults.append("%s:%d: a specialisation of \"%s\" for no type this header declares is, in a batch, "
                              "the template's for %s, which may share a batch with %s, which include the header: "
                              "specialise it beside the template, in its header, or for a type of this header's "
                              "own" % (h.path, line, name, ", ".join(where), ", ".join(rel(r.path, tree) for r in read_by)))
        for line, what in h.directives:
            faults.append("%s:%d: a %s at namespace scope in a header reaches, in a batch, the sources after "
                          "the one that includes it: put it into the functions that use it" % (h.path, line, what))
        for (name, _), (line, ns, kind) in sorted(declares.items(), key=lambda x: x[1][0]):
            where = []
            for o in sources:
                if o not in read_by:
                    where += spelled_in(name, ns, kind, o, h)
            if where:
                faults.append("%s:%d: %s, which this header declares, is also spelled in %s, which may share a "
                              "batch with %s, which include the header: in a batch one could be taken for the "
                              "other; give it a name of its own in the folder, or include the header there too"
                              % (h.path, line, ("the macro \"%s\"" if kind == "macro" else "\"%s\"") % name,
                                 ", ".join(where), ", ".join(rel(r.path, tree) for r in read_by)))
    return faults


def main():
    stamp, tree = sys.argv[1], os.path.abspath(sys.argv[2])
    units = Units(tree)
    sources = [os.path.abspath(p) for p in sys.argv[3:]]
    by_folder = {}
    for path in sources:
        by_folder.setdefault(os.path.dirname(path), []).append(units.get(path))
    faults = []
    for folder in by_folder.values():
        faults += folder_faults(folder, units, tree)
    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        return 1
    # The headers read, for the build to check again when one changes (the sources are its dependencies).
    deps = sorted(p for p in units.read if p not in sources)
    with open(stamp + ".d", "w", encoding="utf-8") as f:
        f.write("%s: %s\n" % (stamp.replace(" ", "\\ "), " \\\n  ".join(d.replace(" ", "\\ ") for d in deps)))
    with open(stamp, "w", encoding="utf-8") as f:
        f.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
