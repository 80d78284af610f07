#!/usr/bin/env python3
"""Find commands dispatched by a chain of key comparisons instead of a command table.

A chain is an `if` with its `else if` branches, or a run of `if`s one after the other whose
conditions do nothing but compare. A branch compares a key when its condition compares a
subject named as a key (key, keyCode, buttonKey, an event's key()) with a literal (a string,
a number, a character), or any subject with a named key (Qt::Key_F3, QKeySequence::Save, or
through `matches(...)`). A chain that compares one key three or more times in two or more
branches, and runs a call in one of them, dispatches commands by key: it is printed as
"file:line: subject" and the tool fails. A chain whose branches only return, assign or declare
is a lookup (the icon of a key, the field a stored key fills) and passes.

Comments are blanked before anything is read (hook_count.py's reader).

Usage:
    tools/dispatch_chains.py [--root DIR] [FILE ...]
        DIR defaults to src/ beside tools/; files named are read instead of the tree.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hook_count import SOURCE_ENDINGS, blank_literals  # noqa: E402

SUBJECT = r"[A-Za-z_]\w*(?:(?:\.|->)\w+)*(?:\(\))?"
NAMED = r"(?:Qt::Key_\w+|QKeySequence::\w+)"
LITERAL = (r"(?:(?:u8|u|U|L)?\"[^\"\n]*\"|Q\w+\(\s*(?:u8|u|U|L)?\"[^\"\n]*\"\s*\)|'[^'\n]*'"
           r"|Q\w+\(\s*'[^'\n]*'\s*\)|" + NAMED + r"|\d+)")
COMPARED = [re.compile(r"(?<![\w.>])(" + SUBJECT + r")\s*==\s*(" + LITERAL + ")"),
            re.compile(r"(" + LITERAL + r")\s*==\s*(" + SUBJECT + r")(?![\w(])")]
MATCHES = re.compile(r"(?<![\w.>])(" + SUBJECT + r")\s*(?:\.|->)\s*matches\s*\(\s*" + NAMED + r"\s*\)")
KEY_NAME = re.compile(r"(?:^|[.>])(?:key\w*|\w*Key(?:Code)?)$")
EVENT_KEY = re.compile(r"\s*(?:\.|->)\s*key\(\)$")
WORD = re.compile(r"[A-Za-z_]\w*")
NOT_A_CALL = ("return", "break", "continue", "case", "default", "goto", "throw")


def closing(text, at):
    """The index just past the bracket that closes the one at `at`, or len(text)."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    stack = []
    for j in range(at, len(text)):
        c = text[j]
        if c in pairs:
            stack.append(pairs[c])
        elif stack and c == stack[-1]:
            stack.pop()
            if not stack:
                return j + 1
    return len(text)


def skip_space(text, i):
    while i < len(text) and text[i].isspace():
        i += 1
    return i


def word_at(text, i):
    m = WORD.match(text, i)
    return m.group(0) if m else ""


def condition_of(text, i):
    """The condition of the `if` (or loop) at `i` and the index past its parenthesis."""
    open_at = text.find("(", i)
    close = closing(text, open_at)
    return text[open_at + 1:close - 1], close


def statement_end(text, i):
    """The index just past the statement that starts at `i`."""
    i = skip_space(text, i)
    if i >= len(text):
        return i
    if text[i] == "{":
        return closing(text, i)
    word = word_at(text, i)
    if word in ("if", "for", "while", "switch"):
        end = statement_end(text, condition_of(text, i)[1])
        after = skip_space(text, end)
        if word == "if" and word_at(text, after) == "else":
            return statement_end(text, after + 4)
        return end
    depth = 0
    for j in range(i, len(text)):
        c = text[j]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif c == ";" and depth <= 0:
            return j + 1
    return len(text)


def top_level(statement):
    """The statement without what its brackets hold."""
    out, depth = [], 0
    for c in statement:
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif not depth:
            out.append(c)
    return "".join(out)


def runs_a_call(text, i=0, end=None):
    """Whether the statements from `i` to `end` call anything as a statement of their own."""
    end = len(text) if end is None else end
    while True:
        i = skip_space(text, i)
        if i >= end:
            return False
        stop = statement_end(text, i)
        word = word_at(text, i)
        if text[i] == "{":
            if runs_a_call(text, i + 1, stop - 1):
                return True
        elif word in ("if", "for", "while", "switch"):
            if runs_a_call(text, condition_of(text, i)[1], stop):
                return True
        elif word == "else":
            if runs_a_call(text, i + 4, stop):
                return True
        elif word not in NOT_A_CALL:
            statement = text[i:stop]
            # Neither an assignment nor a declaration: a call of its own.
            if "(" in statement and not re.search(r"(?<![=!<>])=(?!=)", top_level(statement)):
                return True
        i = stop


def comparisons(condition):
    """The keys a condition compares with a literal, one entry per comparison."""
    found = []
    for pattern, subject, literal in ((COMPARED[0], 1, 2), (COMPARED[1], 2, 1)):
        for m in pattern.finditer(condition):
            s = m.group(subject)
            if KEY_NAME.search(s) or re.fullmatch(NAMED, m.group(literal)):
                found.append(EVENT_KEY.sub("", s))
    found += [m.group(1) for m in MATCHES.finditer(condition)]
    return found


def only_compares(condition):
    """Whether a condition does nothing but compare subjects with literals."""
    rest = MATCHES.sub("", condition)
    for pattern in COMPARED:
        rest = pattern.sub("", rest)
    return not re.sub(r"[|()\s]", "", rest)


def branches(text, i):
    """The branches (start, condition, body) of the chain that starts with the `if` at `i`."""
    found = []
    while True:
        condition, close = condition_of(text, i)
        body_end = statement_end(text, close)
        found.append((i, condition, text[close:body_end]))
        after = skip_space(text, body_end)
        if word_at(text, after) == "else":
            after = skip_space(text, after + 4)
            if word_at(text, after) != "if":
                return found
            i = after
        elif (word_at(text, after) == "if" and only_compares(condition)
              and only_compares(condition_of(text, after)[0])):
            i = after
        else:
            return found


def chains(text):
    """The chains of a blanked text that dispatch by key: (line, key) each."""
    out = []
    seen = set()  # the branches of the chains already read
    for m in re.finditer(r"\bif\b", text):
        if m.start() in seen:
            continue
        chain = branches(text, m.start())
        seen.update(start for start, _, _ in chain)
        counts, branch_of = {}, {}
        for n, (_, condition, _) in enumerate(chain):
            for key in comparisons(condition):
                counts[key] = counts.get(key, 0) + 1
                branch_of.setdefault(key, set()).add(n)
        dispatching = [(count, key) for key, count in counts.items()
                       if count >= 3 and len(branch_of[key]) >= 2
                       and any(runs_a_call(chain[n][2]) for n in branch_of[key])]
        if dispatching:
            key = max(dispatching)[1]
            out.append((text.count("\n", 0, chain[min(branch_of[key])][0]) + 1, key))
    return out


def source_files(root):
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(folder, name)


# The rules on a small sample, checked before every run: the lines of the chains it must find.
SAMPLE = r"""
void Window::buttonClick(const QString& key)
{
    if (key == u"New")
        create();
    else if (key == QStringLiteral("Open")) {
        open();
    } else if (key == u"Save" || key == u"mSave")
        save();
}
bool Window::keyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3)
        findNext();
    if (e->matches(QKeySequence::New))
        create();
    if (e->matches(QKeySequence::Open))
        open();
    return true;
}
bool Tree::keyDown(int keyCode, int shift)
{
    if (keyCode == 45 && shift == 2) {
        copy();
    } else if (keyCode == 113 && shift == 0) {
        if (ready)
            copyPath();
    } else if (123 == keyCode) {
        jump();
    } else {
        return false;
    }
    return true;
}
QIcon iconOf(const QString& key)
{
    if (key == u"Macro") {
        static const char* const labels[] = {"a", "b"};
        return badge(labels[0]);
    }
    if (key == u"keyUp")
        return { bigger() };
    else if (key == u"keyDown")
        return smaller();
    return plain(key);
}
void read(const QString& key, const QString& value, Source& source)
{
    if (key == u"source")
        source.path = value;
    else if (key == u"size")
        source.size = value.toLongLong();
    else if (key == u"modified") {
        const QDateTime t = QDateTime::fromString(value);
        source.modified = t;
    }
}
void notKeys(const QString& id, int keyCode, bool atEnd)
{
    if (id == u"a" || id == u"b")
        one();
    else if (id == u"c")
        two();
    if (key == table.key || key == u"x")
        three();
    if ((keyCode == 39 && atEnd) || keyCode == 37)
        four();
    if (keyCode == 46 || keyCode == 8)
        five();
    // if (key == u"x") x(); else if (key == u"y") y(); else if (key == u"z") z();
    const char* text = "if (key == u\"x\") x(); else if (key == u\"y\") y();";
}
"""


def self_check():
    found = chains(blank_literals(SAMPLE))
    expected = [(4, "key"), (13, "e"), (23, "keyCode")]
    if found != expected:
        print(f"the rules fail on their sample: {found}, expected {expected}", file=sys.stderr)
        return False
    return True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(here, os.pardir, "src"))
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    if not self_check():
        return 2
    failed = False
    for path in args.files or source_files(args.root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = blank_literals(f.read())
        for line, key in chains(text):
            print(f"{os.path.relpath(path)}:{line}: commands dispatched by comparing `{key}` with keys; "
                  f"put them on the window's command table", file=sys.stderr)
            failed = True
    if not failed:
        print("no command is dispatched by a chain of key comparisons")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
