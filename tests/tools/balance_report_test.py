"""The balance report builds from a small run's attempts and holds its charts; bad input is refused."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.environ.get("BALANCE_REPORT") or os.path.join(HERE, "..", "..", "tools", "balance-report")
FIXTURE = os.path.join(HERE, "data", "attempts-small.jsonl")
PNG = b"\x89PNG\r\n\x1a\n"


class BalanceReport(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="balance-report-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, timeout=120)

    def test_page_holds_every_chart_and_the_tables(self):
        shutil.copy(FIXTURE, os.path.join(self.dir, "attempts.jsonl"))
        r = self.run_tool(self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        page_path = os.path.join(self.dir, "report.html")
        self.assertEqual(r.stdout.strip(), page_path)
        with open(page_path, encoding="utf-8") as f:
            page = f.read()
        for chart in ("pass_rate", "moves_budget", "stars", "kinds_bots", "goals_left"):
            # Embedded, so the page stands alone, and copied beside it.
            self.assertIn(f'<img id="{chart}"', page)
            with open(os.path.join(self.dir, "charts", chart + ".png"), "rb") as f:
                self.assertEqual(f.read(8), PNG, chart)
        self.assertEqual(page.count('src="data:image/png;base64,'), 5)
        self.assertNotIn('src="charts/', page)
        self.assertIn("The hardest ten", page)
        self.assertIn("The easiest ten", page)
        # 93 attempts; food-drop above level 9 never passes, so level 10 food-drop heads the hardest.
        self.assertIn("93 attempts", page)
        hardest = page[page.index("The hardest ten"):page.index("The easiest ten")]
        first_row = hardest[hardest.index("<tr><td>"):]
        self.assertTrue(first_row.startswith("<tr><td>10</td><td>food-drop</td><td>0%</td>"), first_row[:120])
        self.assertIn("food-drop, sub-kind 7, 4 colours, 72 cells", hardest)

    def test_goals_left_count_the_cells_of_lost_attempts_only(self):
        sys.path.insert(0, os.path.dirname(TOOL))
        import balance_report

        def attempt(kind, won, cells=None):
            a = {"level": 5, "kind": kind, "won": won, "movesUsed": 9, "moves": 9, "stars": 0, "bot": "goal"}
            if cells is not None:
                a["leftCells"] = cells
            return a

        attempts = [
            attempt(3, False, [[1, 1], [7, 1]]),
            attempt(3, False, [[1, 1], [2, 6]]),
            attempt(3, True, []),
            attempt(3, True, [[4, 4]]),  # a won attempt's cells are not where it was lost
            attempt(3, False),  # written before the field was kept
            attempt(2, False, [[0, 1]]),
            attempt(0, False, []),
        ]
        lost, grid, low = balance_report.goals_left(attempts, 3)
        self.assertEqual((lost, low), (3, 3))
        self.assertEqual(grid[1][1], 2)
        self.assertEqual(grid[1][7], 1)
        self.assertEqual(grid[6][2], 1)
        self.assertEqual(sum(map(sum, grid)), 4)
        lost, grid, low = balance_report.goals_left(attempts, 2)
        self.assertEqual((lost, low, grid[1][0]), (1, 1, 1))
        self.assertEqual(balance_report.goals_left(attempts, 4)[0], 0)
        # The chart draws from such a mix, and from a run without any lost attempt of the kinds.
        self.assertEqual(balance_report.chart_goals_left(attempts)[:8], PNG)
        self.assertEqual(balance_report.chart_goals_left([attempt(0, True)])[:8], PNG)

    def test_concatenated_shards_make_one_report(self):
        with open(FIXTURE, encoding="utf-8") as f:
            rows = f.read().splitlines(keepends=True)
        with open(os.path.join(self.dir, "attempts.jsonl"), "w", encoding="utf-8") as f:
            f.writelines(rows[:40] + rows[40:])
        self.assertEqual(self.run_tool(self.dir).returncode, 0)

    def test_bad_input_is_refused_with_the_line(self):
        sys.path.insert(0, os.path.dirname(TOOL))
        import balance_report

        cases = [
            ("", "holds no attempt"),
            ('{"level": 1, "kind": 0}\n', "attempts.jsonl:1: the attempt has no 'won'"),
            ('{"won": true, "level": 1, "kind": 0, "movesUsed": 3, "moves": 9, "stars": 3, "bot": "goal"}\n'
             '{"level": 1,\n', "attempts.jsonl:2: not JSON"),
        ]
        for text, message in cases:
            with open(os.path.join(self.dir, "attempts.jsonl"), "w", encoding="utf-8") as f:
                f.write(text)
            with self.assertRaises(balance_report.ReportError) as e:
                balance_report.build(self.dir)
            self.assertIn(message, str(e.exception))
            self.assertFalse(os.path.exists(os.path.join(self.dir, "report.html")))
        r = self.run_tool(os.path.join(self.dir, "missing"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("cannot read", r.stderr)
        self.assertEqual(self.run_tool().returncode, 2)


if __name__ == "__main__":
    unittest.main()
