#!/usr/bin/env python3
"""Checks that the manual page quotes a line the game printed in an online check as the game prints it:
the page must hold a quotation (between \\(lq and \\(rq) that is part of the printed line and holds all of
its fixed part (the line less the program's "rimblaze: " and anything from its first " (", where the
figures and build ids go). The line is read from the game's own output, so the message is written once,
in the code.

Usage: docs_quote.py MAN_PAGE PRINTED_FILE WHAT
  exits 0 and prints the quotation found, or 1 saying what is missing (WHAT names the case)
"""
import re
import sys

QUOTE = re.compile(r'\\\(lq\s*"?(.*?)"?\s*\\\(rq')


def quotations(roff):
    """Every quotation of the page, its roff escapes for the minus and the apostrophe undone."""
    found = []
    for line in roff.splitlines():
        for m in QUOTE.finditer(line):
            found.append(m.group(1).replace("\\-", "-").replace("\\(aq", "'").replace('" "', "").strip())
    return found


def main():
    page, printed, what = sys.argv[1:4]
    with open(printed, encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    if not lines:
        print("the game printed nothing for %s" % what)
        return 1
    line = lines[0]
    fixed = line[len("rimblaze: "):] if line.startswith("rimblaze: ") else line
    fixed = fixed.split(" (")[0]
    with open(page, encoding="utf-8") as f:
        quotes = quotations(f.read())
    for q in quotes:
        if fixed in q and q in line:
            print("%s: the manual quotes \"%s\" as printed" % (what, q))
            return 0
    near = [q for q in quotes if set(fixed.split()) & set(q.split())]
    print("%s: the game printed \"%s\", which the manual does not quote (its quotations nearest: %s)"
          % (what, line, "; ".join(near[:3]) or "none"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
