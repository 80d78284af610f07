#!/usr/bin/env python3
"""Count the hooks under src/: how much of the code is still wired through std::function slots.

It prints two figures and fails when either is above its limit:
  members  the std::function data members of the structs and classes that have two or more of
           them (a table of hooks); the count with the single ones is printed beside it;
  sites    the "if set, call" sites: `if (h) h(...)` (a slot tested, then called) and
           `if (const auto& h = ...) h(...)` (with `auto`, `auto&` or `auto&&` alike), the call
           the statement of the `if` or the first of its block, `return` allowed before it.
It also prints the members of each struct that has a limit of its own (STRUCT_LIMITS, or
--max-struct), and fails when one is above it.

Comments, string and character literals are blanked before anything is read.

Usage:
    tools/hook_count.py [--root DIR] [--max-members N] [--max-sites N] [--max-struct NAME=N ...]
        DIR defaults to src/ beside tools/; the limits default to 83 and 51, the per-struct
        ones to STRUCT_LIMITS (--max-struct adds one or sets it anew).
"""
import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".cxx")
# The hook tables that may hold no more than so many members (by struct name, all files).
STRUCT_LIMITS = {"PageServices": 8, "CellEditingServices": 9}
ACCESS = re.compile(r"^\s*(?:(?:public|private|protected)\s*:|Q_OBJECT|Q_GADGET)\s*")
MEMBER = re.compile(r"^\s*(?:mutable\s+|const\s+)*std::function\s*<")
CLASS_KEY = re.compile(r"\b(struct|class|union)\b")
BOUND = re.compile(r"^(?:const\s+)?auto\s*(?:&&|&)?\s*(\w+)\s*=")
NAME = re.compile(r"[\w:.\->\[\]()]+")
CLASS_NAME = re.compile(r"\s*(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*)*(\w+)")


def blank_literals(text):
    """The text with comments, strings and characters replaced by spaces; line ends kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                       or text[i - 1] in "uU8L"):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            j = text.find(")" + delimiter + '"', open_paren)
            j = n if j < 0 else j + len(delimiter) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strip_angles(text):
    """The text without its template argument lists (balanced < >)."""
    out, depth = [], 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif not depth:
            out.append(c)
    return "".join(out)


def opens_class(head):
    """Whether a brace after `head` opens a struct, class or union body."""
    keys = list(CLASS_KEY.finditer(head))
    if not keys:
        return False
    last = keys[-1]
    if re.search(r"\benum\s*$", head[:last.start()]):
        return False
    rest = head[last.end():]
    return "(" not in rest and "=" not in rest and ")" not in rest


def class_name(head):
    """The name of the struct or class whose body opens after `head`; "" for an anonymous one."""
    last = list(CLASS_KEY.finditer(head))[-1]
    m = CLASS_NAME.match(head[last.end():])
    return m.group(1) if m else ""


def std_function_members(text):
    """The std::function member counts of every struct and class of a file, in order."""
    return [n for _, n in std_function_tables(text)]


def std_function_tables(text):
    """The name and std::function member count of every struct and class of a file, in order."""
    stack = []  # per open brace: "class", "init" (a member's brace initialiser) or "block"
    counts = []  # per class: [its name, its member count]
    class_index = []  # per open class brace: its index in counts
    head = []
    for c in text:
        if c == "{":
            h = "".join(head)
            in_class = bool(stack) and stack[-1] == "class"
            body = ACCESS.sub("", h)
            if opens_class(h):
                stack.append("class")
                class_index.append(len(counts))
                counts.append([class_name(h), 0])
                head = []
            elif in_class and body.strip() and "(" not in strip_angles(body) and "enum" not in body.split():
                stack.append("init")  # the statement goes on after it
                head.append(c)
            else:
                stack.append("block")
                head = []
        elif c == "}":
            kind = stack.pop() if stack else "block"
            if kind == "class":
                class_index.pop()
            if kind == "init":
                head.append(c)
            else:
                head = []
        elif c == ";":
            if stack and stack[-1] == "class" and MEMBER.match(ACCESS.sub("", "".join(head))):
                counts[class_index[-1]][1] += 1
            if not stack or stack[-1] != "init":
                head = []
            else:
                head.append(c)
        else:
            head.append(c)
    return [(name, n) for name, n in counts]


def matching(text, open_at):
    """The index just past the parenthesis that closes the one at `open_at`, or -1."""
    depth = 0
    for j in range(open_at, len(text)):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if not depth:
                return j + 1
    return -1


def set_then_called_sites(text):
    """The plain and the bound "if set, call" sites of a file."""
    plain = bound = 0
    for m in re.finditer(r"\bif\s*(?:constexpr\s*)?\(", text):
        end = matching(text, m.end() - 1)
        if end < 0:
            continue
        condition = text[m.end():end - 1].strip()
        then = text[end:end + 400].lstrip()
        if then.startswith("{"):
            then = then[1:].lstrip()
        if then.startswith("return "):
            then = then[len("return "):].lstrip()
        b = BOUND.match(condition)
        if b:
            called = b.group(1)
            if re.match(re.escape(called) + r"\s*\(", then):
                bound += 1
            continue
        if not NAME.fullmatch(condition.replace(" ", "")) or condition.startswith("!"):
            continue
        called = condition.replace(" ", "")
        if then.replace(" ", "").startswith(called + "(") or re.match(re.escape(condition) + r"\s*\(", then):
            plain += 1
    return plain, bound


def count(root, per_struct=None):
    """The figures of the tree; `per_struct` (a dict by struct name) receives every table's members."""
    members = structs = members_all = structs_all = plain = bound = 0
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                text = blank_literals(f.read())
            for struct, n in std_function_tables(text):
                if per_struct is not None and struct:
                    per_struct[struct] = per_struct.get(struct, 0) + n
                if n:
                    members_all += n
                    structs_all += 1
                if n >= 2:
                    members += n
                    structs += 1
            p, b = set_then_called_sites(text)
            plain += p
            bound += b
    return members, structs, members_all, structs_all, plain, bound


# The counting rules on a small sample, checked before every count.
SAMPLE = r"""
struct Hooks {
public:
    std::function<void()> a;
    mutable std::function<int(int)> b{};
    std::function<void(const QString& text,
                       int n)> c = nullptr;
    static int helper() { std::function<void()> local; if (local) local(); return 0; }
    Hooks() : x_{1} {}
    enum class Kind { One, Two };
    struct Inner {
        std::function<void()> only;
    };
    int x_ = 0;
};
class Lone {
    std::function<void()> one; // std::function<void()> two;
};
void f(const Hooks& h, std::function<void()> g)
{
    if (h.a) h.a();
    if (h.a) {
        h.a();
    }
    if (g) return g();
    if (const auto& run = h.b) run(1);
    if (auto&& run = pick(h)) { run(2); }
    if (h.a && ready) h.a();
    if (!h.a) h.a();
    const char* t = "if (h.a) h.a();";
    /* if (h.a) h.a(); */
}
"""


def self_check():
    text = blank_literals(SAMPLE)
    members = std_function_tables(text)
    sites = set_then_called_sites(text)
    if members != [("Hooks", 3), ("Inner", 1), ("Lone", 1)] or sites != (4, 2):
        print(f"the counting rules fail on their sample: members {members}, sites {sites}", file=sys.stderr)
        return False
    return True


def struct_limit(text):
    """NAME=N of --max-struct as (NAME, N)."""
    name, _, limit = text.partition("=")
    if not re.fullmatch(r"\w+", name) or not limit.isdigit():
        raise argparse.ArgumentTypeError(f"not NAME=N: {text}")
    return name, int(limit)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(here, os.pardir, "src"))
    parser.add_argument("--max-members", type=int, default=83)
    parser.add_argument("--max-sites", type=int, default=51)
    parser.add_argument("--max-struct", type=struct_limit, action="append", default=[], metavar="NAME=N")
    args = parser.parse_args()
    if not self_check():
        return 2

    limits = dict(STRUCT_LIMITS)
    limits.update(args.max_struct)
    per_struct = {}
    members, structs, members_all, structs_all, plain, bound = count(args.root, per_struct)
    sites = plain + bound
    print(f"std::function members in structs with two or more: {members} in {structs} structs "
          f"({members_all} in {structs_all} with the single ones); limit {args.max_members}")
    print(f"\"if set, call\" sites: {sites} ({plain} `if (h) h(...)` + {bound} `if (auto h = ...) h(...)`); "
          f"limit {args.max_sites}")
    failed = False
    if members > args.max_members:
        print(f"too many hook members: {members} > {args.max_members}", file=sys.stderr)
        failed = True
    if sites > args.max_sites:
        print(f"too many \"if set, call\" sites: {sites} > {args.max_sites}", file=sys.stderr)
        failed = True
    for struct, limit in sorted(limits.items()):
        n = per_struct.get(struct)
        print(f"{struct}: {n if n is not None else 'not found'} std::function members; limit {limit}")
        if n is not None and n > limit:
            print(f"too many members in {struct}: {n} > {limit}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
