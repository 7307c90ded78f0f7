"""Regenerating from the sources gives the committed files, byte for byte."""

import filecmp
import os
import subprocess
import tempfile
import unittest

import support
from support import ASSETS, PAGES, ROOT

# Shipped files that another command makes, each with a test of its own: the move history comes
# from measured play (scripts/regen-lastep, checked on a slice by tools.regen_lastep_slice).
MADE_ELSEWHERE = {"lastep.dat"}


def tree(folder):
    out = set()
    for base, _, files in os.walk(folder):
        for f in files:
            out.add(os.path.relpath(os.path.join(base, f), folder))
    return out


@unittest.skipIf(support.missing_tools("rsvg-convert", "sox", "lame"), "needs the art tools (scripts/setup)")
class Regenerate(unittest.TestCase):
    def test_regenerating_reproduces_pages_and_assets(self):
        with tempfile.TemporaryDirectory() as tmp:
            proc = subprocess.run([os.path.join(ROOT, "scripts", "regen-assets"), "--out", tmp],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.assertEqual(proc.returncode, 0, proc.stdout.decode("utf-8", "replace"))
            for committed, fresh in ((ASSETS, os.path.join(tmp, "assets")), (PAGES, os.path.join(tmp, "pages"))):
                with self.subTest(folder=os.path.relpath(committed, ROOT)):
                    have, made = tree(committed), tree(fresh)
                    if committed == ASSETS:
                        have -= MADE_ELSEWHERE
                    self.assertEqual(sorted(made - have), [], "generated but not committed")
                    self.assertEqual(sorted(have - made), [], "committed but no longer generated")
                    differ = [f for f in sorted(have & made)
                              if not filecmp.cmp(os.path.join(committed, f), os.path.join(fresh, f), shallow=False)]
                    self.assertEqual(differ, [], "files that regenerate differently; run scripts/regen-assets")


if __name__ == "__main__":
    unittest.main()
