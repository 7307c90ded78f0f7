"""The balance report: what the simulator's attempts say about how hard each level is.

Reads DIR/attempts.jsonl (one JSON object per attempt, as `berrywick --simulate` writes it; the
files of several shards may be concatenated into one) and writes DIR/report.html, a page that
holds everything it shows (the charts are embedded), and PNG copies of the charts under
DIR/charts/. The charts: pass rate by level coloured by kind; moves used against the budget;
stars by level; pass rate by kind for each bot; and, on the food-drop and mire levels, the board
cells where lost attempts left their goal (the attempts' leftCells; files written before that
field was kept draw an empty board). Tables list the hardest and easiest ten (level, kind) cells
with what the generator made of them.
"""
import base64
import collections
import html
import io
import json
import os
import statistics

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

KIND_NAMES = ["clear-count", "colour-collect", "food-drop", "mire", "boss"]
KIND_COLOURS = ["#d9534f", "#f0ad4e", "#5cb85c", "#8a6d3b", "#5b6fd6"]
CHARTS = ["pass_rate", "moves_budget", "stars", "kinds_bots", "goals_left"]


class ReportError(Exception):
    """The attempts cannot be read; the message says which line or file."""


def read_attempts(path):
    attempts = []
    try:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line:
                    continue
                try:
                    a = json.loads(line)
                except json.JSONDecodeError as e:
                    raise ReportError(f"{path}:{number}: not JSON ({e.msg})") from None
                for key in ("level", "kind", "won", "movesUsed", "moves", "stars", "bot"):
                    if key not in a:
                        raise ReportError(f"{path}:{number}: the attempt has no '{key}'")
                attempts.append(a)
    except OSError as e:
        raise ReportError(f"cannot read {path}: {e.strerror}") from None
    if not attempts:
        raise ReportError(f"{path} holds no attempt")
    return attempts


class Cell:
    """One (level, kind): its attempts and what they add up to."""

    def __init__(self, level, kind):
        self.level, self.kind = level, kind
        self.attempts = []

    @property
    def won(self):
        return [a for a in self.attempts if a["won"]]

    @property
    def pass_rate(self):
        return len(self.won) / len(self.attempts)

    @property
    def median_moves_won(self):
        w = [a["movesUsed"] for a in self.won]
        return statistics.median(w) if w else None

    @property
    def mean_budget(self):
        return statistics.mean(a["moves"] for a in self.attempts)

    def description(self):
        subs = sorted({a.get("subKind", -1) for a in self.attempts})
        colours = sorted({a.get("colours", 0) for a in self.attempts})
        cells = sorted({a.get("cells", 0) for a in self.attempts})
        goals = [a.get("goal", 0) for a in self.attempts]

        def span(v):
            return str(v[0]) if len(v) == 1 else f"{v[0]}..{v[-1]}"

        return (f"{KIND_NAMES[self.kind]}, sub-kind {', '.join(map(str, subs))}, {span(colours)} colours, "
                f"{span(cells)} cells, goal {round(statistics.mean(goals))}, budget {self.mean_budget:.0f} moves")


def cells_of(attempts):
    cells = {}
    for a in attempts:
        key = (a["level"], a["kind"])
        cells.setdefault(key, Cell(*key)).attempts.append(a)
    return [cells[k] for k in sorted(cells)]


def ranked(cells):
    """Hardest first: lowest pass rate, then most moves to win."""
    return sorted(cells, key=lambda c: (c.pass_rate, -(c.median_moves_won or 0), c.level, c.kind))


def _png(fig):
    buf = io.BytesIO()
    fig.savefig(buf, format="png", dpi=100)
    plt.close(fig)
    return buf.getvalue()


def _rolling(values, window):
    half = window // 2
    out = []
    for i in range(len(values)):
        part = values[max(0, i - half):i + half + 1]
        out.append(sum(part) / len(part))
    return out


def chart_pass_rate(cells):
    fig, ax = plt.subplots(figsize=(11, 4.2))
    for k, name in enumerate(KIND_NAMES):
        mine = [c for c in cells if c.kind == k]
        if not mine:
            continue
        x = [c.level for c in mine]
        y = [100 * c.pass_rate for c in mine]
        if len(mine) > 20:
            # Many levels: each level as a faint dot, the trend as a line through a running mean.
            ax.plot(x, y, "o", ms=2.5, color=KIND_COLOURS[k], alpha=0.35)
            ax.plot(x, _rolling(y, 9), "-", lw=1.8, color=KIND_COLOURS[k], label=name)
        else:
            ax.plot(x, y, "o-", ms=3, lw=1, color=KIND_COLOURS[k], label=name, alpha=0.85)
    ax.set_xlabel("level")
    ax.set_ylabel("pass rate (%)")
    ax.set_ylim(-3, 103)
    ax.set_title("Pass rate by level")
    ax.grid(alpha=0.3)
    ax.legend(loc="lower left", fontsize=8, ncol=5)
    fig.tight_layout()
    return _png(fig)


def chart_moves_budget(attempts):
    fig, ax = plt.subplots(figsize=(6.5, 5))
    won = [a for a in attempts if a["won"]]
    lost = [a for a in attempts if not a["won"]]
    ax.scatter([a["moves"] for a in lost], [a["movesUsed"] for a in lost], s=8, c="#999999", alpha=0.5,
               label=f"lost ({len(lost)})")
    for k, name in enumerate(KIND_NAMES):
        mine = [a for a in won if a["kind"] == k]
        if mine:
            ax.scatter([a["moves"] for a in mine], [a["movesUsed"] for a in mine], s=8, c=KIND_COLOURS[k],
                       alpha=0.7, label=f"won, {name}")
    top = max([a["moves"] for a in attempts] + [a["movesUsed"] for a in attempts] + [10])
    ax.plot([0, top], [0, top], "k--", lw=0.8, label="all the budget")
    ax.set_xlabel("move budget")
    ax.set_ylabel("moves used")
    ax.set_title("Moves used against the budget")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7, loc="upper left")
    fig.tight_layout()
    return _png(fig)


def chart_stars(cells):
    fig, ax = plt.subplots(figsize=(11, 3.6))
    levels = sorted({c.level for c in cells})
    by_level = collections.defaultdict(lambda: [0, 0, 0, 0])
    for c in cells:
        for a in c.attempts:
            s = a["stars"] if a["won"] else 0
            by_level[c.level][max(0, min(3, s))] += 1
    bottom = [0.0] * len(levels)
    colours = ["#cccccc", "#f7d774", "#f0b429", "#c77c02"]
    for s in range(4):
        share = []
        for lv in levels:
            counts = by_level[lv]
            share.append(100.0 * counts[s] / max(1, sum(counts)))
        ax.bar(levels, share, bottom=bottom, width=1.0, color=colours[s],
               label="not passed" if s == 0 else f"{s} star{'s' if s > 1 else ''}")
        bottom = [b + v for b, v in zip(bottom, share)]
    ax.set_xlabel("level")
    ax.set_ylabel("attempts (%)")
    ax.set_title("Stars by level")
    ax.set_ylim(0, 100)
    ax.legend(fontsize=8, ncol=4, loc="lower left")
    fig.tight_layout()
    return _png(fig)


def chart_kinds_bots(attempts):
    fig, ax = plt.subplots(figsize=(7, 4.2))
    bots = sorted({a["bot"] for a in attempts}, key=lambda b: ["random", "greedy", "goal", "lookahead"].index(b)
                  if b in ("random", "greedy", "goal", "lookahead") else 9)
    width = 0.8 / max(1, len(bots))
    for i, bot in enumerate(bots):
        rates = []
        for k in range(5):
            mine = [a for a in attempts if a["bot"] == bot and a["kind"] == k]
            rates.append(100.0 * sum(a["won"] for a in mine) / len(mine) if mine else 0)
        ax.bar([k + (i - (len(bots) - 1) / 2) * width for k in range(5)], rates, width=width, label=bot)
    ax.set_xticks(range(5))
    ax.set_xticklabels(KIND_NAMES, fontsize=8)
    ax.set_ylabel("pass rate (%)")
    ax.set_ylim(0, 100)
    ax.set_title("Pass rate by kind and bot")
    # Below the axes: pass rates near 100% would hide under a legend inside them.
    ax.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.1), ncol=4, frameon=False)
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    return _png(fig)


def goals_left(attempts, kind):
    """For the lost attempts of a kind: their count, a 9 x 9 count of the cells (row 0 at the
    bottom) where the goal was left, and how many of those cells lie in the bottom two rows."""
    lost = [a for a in attempts if a["kind"] == kind and not a["won"]]
    grid = [[0] * 9 for _ in range(9)]
    low = 0
    for a in lost:
        for x, y in a.get("leftCells", []):
            if 0 <= x < 9 and 0 <= y < 9:
                grid[y][x] += 1
                low += y <= 1
    return len(lost), grid, low


def chart_goals_left(attempts):
    fig, axes = plt.subplots(1, 2, figsize=(9, 4.4))
    for ax, kind, what in ((axes[0], 2, "food not brought out"), (axes[1], 3, "mire not broken")):
        lost, grid, low = goals_left(attempts, kind)
        total = sum(map(sum, grid))
        top = max(1, max(map(max, grid)))
        ax.imshow(grid, origin="lower", cmap="Reds", vmin=0, vmax=top)
        for y in range(9):
            for x in range(9):
                if grid[y][x]:
                    ax.text(x, y, str(grid[y][x]), ha="center", va="center", fontsize=7,
                            color="white" if grid[y][x] > top / 2 else "black")
        ax.set_xticks(range(9))
        ax.set_yticks(range(9))
        ax.tick_params(labelsize=7)
        share = f", {100 * low / total:.0f}% in rows 0-1" if total else ""
        ax.set_title(f"{KIND_NAMES[kind]}: {what}\n{total} cells in {lost} lost attempts{share}", fontsize=9)
        ax.set_xlabel("column")
        ax.set_ylabel("row (0 = bottom)")
    fig.suptitle("Where lost attempts left their goal")
    fig.tight_layout()
    return _png(fig)


def _table(rows):
    out = ["<table><tr><th>level</th><th>kind</th><th>pass rate</th><th>median moves to win</th>"
           "<th>attempts</th><th>what the generator made</th></tr>"]
    for c in rows:
        m = c.median_moves_won
        out.append(f"<tr><td>{c.level}</td><td>{html.escape(KIND_NAMES[c.kind])}</td><td>{100 * c.pass_rate:.0f}%</td>"
                   f"<td>{'-' if m is None else f'{m:g}'}</td><td>{len(c.attempts)}</td>"
                   f"<td>{html.escape(c.description())}</td></tr>")
    out.append("</table>")
    return "\n".join(out)


def build(folder):
    """Writes folder/report.html and folder/charts/*.png; returns the page's path."""
    attempts = read_attempts(os.path.join(folder, "attempts.jsonl"))
    cells = cells_of(attempts)
    charts = {
        "pass_rate": chart_pass_rate(cells),
        "moves_budget": chart_moves_budget(attempts),
        "stars": chart_stars(cells),
        "kinds_bots": chart_kinds_bots(attempts),
        "goals_left": chart_goals_left(attempts),
    }
    chart_dir = os.path.join(folder, "charts")
    os.makedirs(chart_dir, exist_ok=True)
    for name, data in charts.items():
        with open(os.path.join(chart_dir, name + ".png"), "wb") as f:
            f.write(data)

    order = ranked(cells)
    won = sum(a["won"] for a in attempts)
    levels = sorted({a["level"] for a in attempts})
    bots = ", ".join(sorted({a["bot"] for a in attempts}))
    ends = collections.Counter(a.get("end", "?") for a in attempts)
    kind_rows = []
    for k in range(5):
        mine = [a for a in attempts if a["kind"] == k]
        if not mine:
            continue
        w = [a["movesUsed"] for a in mine if a["won"]]
        kind_rows.append(
            f"<tr><td>{KIND_NAMES[k]}</td><td>{len(mine)}</td><td>{100 * len(w) / len(mine):.1f}%</td>"
            f"<td>{statistics.median(w) if w else '-'}</td><td>{statistics.mean(a['moves'] for a in mine):.1f}</td></tr>")

    def img(name, alt):
        data = base64.b64encode(charts[name]).decode("ascii")
        return f'<figure><img id="{name}" alt="{html.escape(alt)}" src="data:image/png;base64,{data}"></figure>'

    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Berrywick balance report</title>
<style>
body {{ font-family: sans-serif; margin: 2em; color: #222; max-width: 1150px; }}
table {{ border-collapse: collapse; margin: 0.5em 0 1.5em; font-size: 0.9em; }}
th, td {{ border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; }}
th {{ background: #f2f2f2; }}
figure {{ margin: 0.5em 0 1.5em; }}
img {{ max-width: 100%; }}
</style></head><body>
<h1>Balance report</h1>
<p>{len(attempts)} attempts by {html.escape(bots)} on levels {levels[0]}&ndash;{levels[-1]}:
{won} passed ({100 * won / len(attempts):.1f}%). How they ended:
{html.escape(", ".join(f"{k} {v}" for k, v in sorted(ends.items())))}.</p>
<h2>By kind</h2>
<table><tr><th>kind</th><th>attempts</th><th>pass rate</th><th>median moves to win</th><th>mean budget</th></tr>
{"".join(kind_rows)}</table>
<h2>Pass rate by level</h2>
{img("pass_rate", "pass rate by level, coloured by kind")}
<h2>Moves used against the budget</h2>
{img("moves_budget", "moves used against the move budget, per attempt")}
<h2>Stars</h2>
{img("stars", "share of attempts by stars, per level")}
<h2>Kinds and bots</h2>
{img("kinds_bots", "pass rate by kind for each bot")}
<h2>Where the goals were left</h2>
{img("goals_left", "board cells where lost food-drop and mire attempts left their goal")}
<h2>The hardest ten</h2>
{_table(order[:10])}
<h2>The easiest ten</h2>
{_table(list(reversed(order))[:10])}
</body></html>
"""
    path = os.path.join(folder, "report.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
    return path
