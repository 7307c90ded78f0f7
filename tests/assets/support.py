"""Paths and imports shared by the asset tests."""

import os
import shutil
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
PAGES = os.path.join(ROOT, "art", "pages")
NAMES = os.path.join(ROOT, "art", "names.txt")
sys.path[:0] = [os.path.join(ROOT, "tools"), os.path.join(ROOT, "art", "design")]


def missing_tools(*tools):
    """The tools of the art pipeline that this machine lacks (scripts/setup installs them).

    In CI the set-up has run, so a missing tool is a fault to report, not a reason to skip."""
    missing = [t for t in tools if shutil.which(t) is None]
    if missing and os.environ.get("CI") == "true":
        raise RuntimeError("art tools missing after set-up: " + ", ".join(missing))
    return missing


def read_names(path=NAMES):
    """(kind, name, line number) for each entry of the names list."""
    out = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 2:
                raise ValueError("%s:%d: expected 'kind name', got %r" % (path, n, line))
            out.append((parts[0], parts[1], n))
    return out
