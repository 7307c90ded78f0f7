#!/usr/bin/env python3
"""The web build's programs under node against the desktop build's: the same switches, scripts
and seeds must give byte-identical scene trees and outputs (launch and its first taps, the
background and foreground events, every gallery page, the generated levels, boards played by
the bot, whole levels played through the game's screens).

    compare_programs.py --native DIR --web DIR [--node NODE]

DIR are the two build folders (build/default, build/web). Exit status 0 when every case
agrees; otherwise each case that differs is named with the first lines that differ.
"""
import argparse
import difflib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

LAUNCH_SCRIPT = """wait 1
tree {out}/t1.json
tap 384 640
tap 100 1200
drag 200 300 600 900 0.5
tree {out}/t2.json
background
wait 2
foreground
wait 1
"""

GALLERY_PAGES = 8


def gallery_script(out):
    lines = []
    for i in range(GALLERY_PAGES):
        lines += ["wait 0.5", "tree %s/page%d.json" % (out, i + 1), "tap 384 640", "wait 0.6"]
    return "\n".join(lines) + "\n"


CASES = [
    # name, program, extra arguments (with {out} for the case's folder), script or None, outputs
    ("launch", "berrywick", ["--frames", "240", "--seed", "5", "--tree", "{out}/end.json"], LAUNCH_SCRIPT,
     ["t1.json", "t2.json", "end.json"]),
    ("gallery", "engine-demo", ["--gallery", "--seed", "3"], "gallery", ["page%d.json" % (i + 1) for i in range(GALLERY_PAGES)]),
    ("levels", "berrywick", ["--levels", "1-200", "--seed", "7", "--json"], None, ["stdout"]),
]
# Played boards of several kinds: every move's board and counters, and the tree at the end.
for level, bot, moves in ((12, "greedy", 30), (57, "random", 30), (131, "greedy", 25), (200, "greedy", 20)):
    CASES.append(("board %d (%s)" % (level, bot), "berrywick",
                  ["--board", str(level), "--seed", str(level), "--bot", bot, "--moves", str(moves), "--json",
                   "--tree", "{out}/board.json"], None, ["stdout", "board.json"]))
# Whole levels played through the game's screens by its bot, with the record kept in the store.
for level, bot in ((5, "greedy"), (40, "greedy"), (123, "random")):
    CASES.append(("play %d (%s)" % (level, bot), "berrywick",
                  ["--play", str(level), "--seed", str(level), "--bot", bot, "--json"], None, ["stdout"]))


def run(cmd, cwd, env):
    p = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
    return p.returncode, p.stdout, p.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--node", default="node")
    a = ap.parse_args()
    a.native, a.web = os.path.abspath(a.native), os.path.abspath(a.web)
    programs = {
        "berrywick": (os.path.join(a.native, "app", "berrywick"), os.path.join(a.web, "app", "berrywick.js")),
        "engine-demo": (os.path.join(a.native, "examples", "engine-demo"),
                        os.path.join(a.web, "examples", "engine-demo.js")),
    }
    for native, web in programs.values():
        for path in (native, web):
            if not os.path.exists(path):
                print("compare_programs: %s is missing: build the default and web presets first" % path)
                return 1
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LC_ALL="C.UTF-8")
    failed = 0
    with tempfile.TemporaryDirectory(prefix="berrywick-web-compare-") as tmp:
        for name, program, extra, script, outputs in CASES:
            results = {}
            for side in ("native", "web"):
                out = os.path.join(tmp, name, side)
                os.makedirs(out)
                args = ["--headless", "--assets", ASSETS, "--data-dir", os.path.join(out, "data")]
                args += [x.format(out=out) for x in extra]
                if script:
                    text = gallery_script(out) if script == "gallery" else script.format(out=out)
                    with open(os.path.join(out, "script.txt"), "w") as f:
                        f.write(text)
                    args += ["--script", os.path.join(out, "script.txt")]
                if name == "levels":
                    args = [x for x in args if x != "--headless"]
                native, web = programs[program]
                cmd = [native] + args if side == "native" else [a.node, "--stack-size=4096", web] + args
                code, stdout, stderr = run(cmd, out, env)
                if code != 0:
                    print("%s (%s): exit %d\n%s" % (name, side, code, stderr.decode(errors="replace")[-2000:]))
                    failed += 1
                    results = None
                    break
                got = {}
                for o in outputs:
                    got[o] = stdout if o == "stdout" else open(os.path.join(out, o), "rb").read()
                results[side] = got
            if results is None:
                continue
            same = True
            for o in outputs:
                n, w = results["native"][o], results["web"][o]
                if n != w:
                    same = False
                    diff = difflib.unified_diff(n.decode(errors="replace").splitlines(),
                                                w.decode(errors="replace").splitlines(),
                                                "native/" + o, "web/" + o, lineterm="", n=1)
                    print("%s: %s differs\n%s" % (name, o, "\n".join(list(diff)[:30])))
            if same:
                print("%s: %d outputs identical (%s)" % (name, len(outputs), ", ".join(outputs)))
            else:
                failed += 1
    print("%d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
