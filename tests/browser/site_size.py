#!/usr/bin/python3
# The browser version's whole site, each file gzipped (as a server sends it), against its budget: a change
# that grows the site past it fails here, naming every file and its share. bench/web_page.py reports the
# same figures.
#   site_size.py SITE_DIR [BUDGET_BYTES]   (default 200 KB)
import gzip
import os
import sys

BUDGET = 200 * 1024


def gzipped_sizes(site):
    """[(name, bytes, bytes gzipped)] of every file of the site, by name."""
    sizes = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        sizes.append((name, len(data), len(gzip.compress(data, 9))))
    return sizes


def report(sizes):
    for name, raw, packed in sizes:
        print("  %-22s %8d bytes, %7d gzipped" % (name, raw, packed))
    total = sum(packed for _, _, packed in sizes)
    print("site gzipped: %d bytes (%.1f KB)" % (total, total / 1024.0))
    return total


if __name__ == "__main__":
    site = sys.argv[1]
    budget = int(sys.argv[2]) if len(sys.argv) > 2 else BUDGET
    if not os.path.exists(os.path.join(site, "rimblaze.wasm")):
        message = site + " holds no web build (./rimblaze.sh web build makes it)"
        if os.environ.get("CI") == "true":
            sys.exit("FAILED: " + message)
        print("skipped: " + message)
        sys.exit(77)
    total = report(gzipped_sizes(site))
    if total > budget:
        sys.exit("FAILED: the site is %d bytes gzipped, over its budget of %d (%.1f KB)" %
                 (total, budget, budget / 1024.0))
    print("within the budget of %d bytes (%.1f KB), %d to spare" % (budget, budget / 1024.0, budget - total))
