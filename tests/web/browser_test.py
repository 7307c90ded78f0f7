#!/usr/bin/python3
"""The pages in headless Chromium against the desktop build.

Serves build/web/page on a loopback port, starts tools/report-server on another, runs
browser_pass.cjs (playwright-core driving Debian's chromium) and checks what it saw:

- every gallery page, stepped with mouse and touch taps, and the game's launch screen look like
  the desktop program's offscreen shots of the same moment. Tolerance: pixels that move in the
  desktop's own shots a little earlier and later (animations, which a browser's real clock never
  catches at the same phase, particles above all) are left out, grown by 6 pixels, at most 45 %
  of the frame; of the rest at least 99 % must be within 24 levels per channel of the desktop's
  pixel (still pages match 100 %: the figure is printed for each);
- the game's usage report went out by fetch to the report server (CORS) and its answer was
  stored in the browser's storage;
- leaving the page runs the exit hooks (a record taken away behind the game's back is written
  again) and the reload finds the record as it was;
- the first tap unlocks sound;
- the fetch transport's own check (fetch_check.cpp) passes as a page in Chromium;
- in a landscape window (bars beside the picture) the mouse takes a player from the main menu
  through the map and the pre-level panel to a swap on the board, which then looks like the
  desktop's.
It also prints the figures: load to first frame, frame times, shot differences.

    browser_test.py --native BUILD_DIR --web BUILD_DIR [--node NODE] [--keep DIR]
"""
import argparse
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GALLERY_PAGES = 8
LEVELS = 24            # per channel
MATCH_SHARE = 0.99     # of the pixels compared
MAX_MASKED = 0.45      # of the frame
SHOT_NAMES = "abcdefgh"
# A player's way into a level, in design units from the top left: play on the main menu, level 1
# on the map, start on the pre-level panel, the tutorial's swap (seed 3), the board settled.
JOURNEY = [
    {"wait": 2.5, "tap": [384, 718]},
    {"wait": 2.5, "tap": [384, 1124]},
    {"wait": 2.0, "tap": [384, 1013]},
    {"wait": 3.0, "drag": [304, 1081, 304, 1161]},
    {"wait": 3.0, "shot": "journey"},
]
JOURNEY_WINDOW = (432, 720)  # the picture in a 1280x720 window: the design whole, bars beside it


def start(cmd, ready_prefix):
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = p.stdout.readline()
    if ready_prefix not in line:
        p.kill()
        raise SystemExit("browser_test: %s did not start: %r" % (cmd[1], line))
    return p, line.strip()


def native_shots(program, args, script, out, env):
    with open(os.path.join(out, "script.txt"), "w") as f:
        f.write(script)
    cmd = [program, "--headless", "--render", "offscreen", "--assets", os.path.join(ROOT, "assets"),
           "--data-dir", os.path.join(out, "data"), "--script", os.path.join(out, "script.txt")] + args
    r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    if r.returncode != 0:
        raise SystemExit("browser_test: the desktop program failed:\n" + r.stdout.decode(errors="replace")[-2000:])


def moving_mask(shots):
    """Pixels that differ between the desktop's shots of nearby moments, grown by a few pixels."""
    base = shots[0]
    mask = Image.new("L", base.size, 0)
    for other in shots[1:]:
        d = ImageChops.difference(base, other).convert("L").point(lambda v: 255 if v > 8 else 0)
        mask = ImageChops.lighter(mask, d)
    # Grow the moving area so that edges caught at another phase are left out too.
    return mask.filter(ImageFilter.MaxFilter(13))


def compare(browser_png, native_pngs):
    shots = [Image.open(p).convert("RGB") for p in native_pngs]
    page = Image.open(browser_png).convert("RGB")
    if page.size != shots[0].size:
        return {"ok": False, "why": "size %s, desktop %s" % (page.size, shots[0].size)}
    mask = moving_mask(shots)
    masked = sum(1 for v in mask.getdata() if v) / (mask.size[0] * mask.size[1])
    best = None
    for ref in shots:
        diff = ImageChops.difference(page, ref)
        total = bad = 0
        for m, px in zip(mask.getdata(), diff.getdata()):
            if m:
                continue
            total += 1
            if max(px) > LEVELS:
                bad += 1
        share = 1 - bad / max(total, 1)
        if best is None or share > best:
            best = share
    ok = masked <= MAX_MASKED and best >= MATCH_SHARE
    return {"ok": ok, "match": best, "masked": masked}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--node", default="node")
    ap.add_argument("--keep", help="keep the shots and results in this folder")
    a = ap.parse_args()
    native, web = os.path.abspath(a.native), os.path.abspath(a.web)
    playwright = os.path.join(ROOT, "build", "web-tools", "node_modules", "playwright-core")
    for need in (os.path.join(native, "examples", "engine-demo"), os.path.join(native, "app", "berrywick"),
                 os.path.join(web, "page", "berrywick.html"), os.path.join(web, "page", "engine-demo.html"),
                 os.path.join(web, "page-checks", "fetch-check.html"),
                 playwright, "/usr/bin/chromium"):
        if not os.path.exists(need):
            print("browser_test: %s is missing (scripts/setup --web, then build the default and web presets)" % need)
            return 1
    out = a.keep or tempfile.mkdtemp(prefix="berrywick-browser-")
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LC_ALL="C.UTF-8")

    # The desktop's shots: each gallery page every 0.1 s from 0.2 to 0.9 s (the browser shoots at
    # about 0.5 s), the launch screen around 2.5 s.
    gallery_dir = os.path.join(out, "native-gallery")
    os.makedirs(gallery_dir, exist_ok=True)
    script = ""
    for i in range(1, GALLERY_PAGES + 1):
        script += "wait 0.2\n"
        for k in SHOT_NAMES:
            script += "shot %s/p%d-%s.png\nwait 0.1\n" % (gallery_dir, i, k)
        script += "tap 384 640\nwait 0.25\n"
    native_shots(os.path.join(native, "examples", "engine-demo"), ["--gallery"], script, gallery_dir, env)
    launch_dir = os.path.join(out, "native-launch")
    os.makedirs(launch_dir, exist_ok=True)
    script = "wait 2.2\nshot %s/a.png\nwait 0.3\nshot %s/b.png\nwait 0.3\nshot %s/c.png\nwait 0.3\nshot %s/d.png\n" % (
        (launch_dir,) * 4)
    native_shots(os.path.join(native, "app", "berrywick"), ["--seed", "3"], script, launch_dir, env)

    # The same way into a level on the desktop, in a window of the page's picture size: shots
    # around the moment the browser takes its own.
    journey_dir = os.path.join(out, "native-journey")
    os.makedirs(journey_dir, exist_ok=True)
    script = ""
    for step in JOURNEY:
        wait = step["wait"] - (0.4 if "shot" in step else 0)
        script += "wait %.2f\n" % wait
        if "tap" in step:
            script += "tap %g %g\n" % (step["tap"][0], 1280 - step["tap"][1])
        elif "drag" in step:
            x0, y0, x1, y1 = step["drag"]
            script += "drag %g %g %g %g 0.08\n" % (x0, 1280 - y0, x1, 1280 - y1)
        else:
            for k in "abcde":
                script += "shot %s/%s.png\nwait 0.2\n" % (journey_dir, k)
    native_shots(os.path.join(native, "app", "berrywick"),
                 ["--seed", "3", "--window", "%dx%d" % JOURNEY_WINDOW], script, journey_dir, env)

    report_log = os.path.join(out, "reports.jsonl")
    if os.path.exists(report_log):
        os.remove(report_log)
    reporter, line = start(["/usr/bin/python3", os.path.join(ROOT, "tools", "report-server"), "--port", "0",
                            "--set", "sec_between_ad=77", "--log", report_log], "listening on")
    report_url = line.split("listening on ", 1)[1] + "report"
    server, line = start(["/usr/bin/python3", os.path.join(ROOT, "tools", "serve-page"), os.path.join(web, "page"),
                          "--port", "0", "--quiet"], "serving")
    base = line.rsplit(" ", 1)[1].rsplit("/", 1)[0] + "/"
    fixture, line = start(["/usr/bin/python3", os.path.join(ROOT, "tests", "web", "http_fixture_server.py")],
                          "listening on")
    fixture_url = line.split("listening on ", 1)[1]
    checks, line = start(["/usr/bin/python3", os.path.join(ROOT, "tools", "serve-page"),
                          os.path.join(web, "page-checks"), "--port", "0", "--quiet"], "serving")
    checks_base = line.rsplit(" ", 1)[1].rsplit("/", 1)[0] + "/"
    # A port nobody listens on: bound, then closed again.
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    closed_port = s.getsockname()[1]
    s.close()
    try:
        config = {"playwright": playwright, "chromium": "/usr/bin/chromium", "base": base,
                  "reportUrl": report_url, "out": out, "galleryPages": GALLERY_PAGES, "journey": JOURNEY,
                  "fetchCheckUrl": "%sfetch-check.html?arg=%s&arg=%d" % (checks_base, fixture_url, closed_port)}
        with open(os.path.join(out, "config.json"), "w") as f:
            json.dump(config, f)
        r = subprocess.run([a.node, os.path.join(ROOT, "tests", "web", "browser_pass.cjs"),
                            os.path.join(out, "config.json")], timeout=240,
                           env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
        if r.returncode != 0:
            print("browser_test: the browser pass failed")
            return 1
    finally:
        for p in (server, reporter, fixture, checks):
            p.terminate()
        for p in (server, reporter, fixture, checks):
            p.wait()

    with open(os.path.join(out, "result.json")) as f:
        result = json.load(f)
    failures = []
    checks = 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    for i in range(1, GALLERY_PAGES + 1):
        c = compare(os.path.join(out, "gallery%d.png" % i),
                    [os.path.join(gallery_dir, "p%d-%s.png" % (i, k)) for k in SHOT_NAMES])
        check(c["ok"], "gallery page %d looks like the desktop's (%s)" % (
            i, c.get("why") or "%.3f %% of pixels match, %.1f %% moving" % (100 * c["match"], 100 * c["masked"])))
    c = compare(os.path.join(out, "gallery-after.png"), [os.path.join(gallery_dir, "p1-%s.png" % k) for k in SHOT_NAMES])
    check(c["ok"], "the last tap brings the first gallery page back (%s)" % (
        c.get("why") or "%.3f %% match" % (100 * c["match"])))
    c = compare(os.path.join(out, "launch.png"), [os.path.join(launch_dir, k + ".png") for k in "abcd"])
    check(c["ok"], "the game's launch screen looks like the desktop's (%s)" % (
        c.get("why") or "%.3f %% of pixels match, %.1f %% moving" % (100 * c["match"], 100 * c["masked"])))

    reports = open(report_log).read().splitlines() if os.path.exists(report_log) else []
    check(len(reports) == 2, "each of the two loads sent its usage report to the report server by fetch (%d)"
          % len(reports))
    before, after = result["game"]["storageBefore"], result["game"]["storageAfter"]
    answer = [v for k, v in before.items() if k.endswith(":sec_between_ad")]
    check(answer == ["77"], "the server's answer is kept in the browser's storage (%s)" % answer)
    record = [k for k in before if k.endswith(":data")]
    check(len(record) == 1 and len(before[record[0]]) > 1000, "the player record is in the browser's storage")
    check(all(after.get(k) == before[k] for k in record),
          "closing the page saved the record again (taken away before the reload) and the reload finds it as it was")
    first = "\n".join(result["game"]["consoleFirst"])
    again = "\n".join(result["game"]["consoleReload"])
    check("no player record yet" in first and "no player record yet" not in again,
          "the reloaded game reads the record instead of starting a fresh one")
    check(not result["game"]["audioBeforeTap"] and result["game"]["audioAfterTap"]["unlocked"],
          "sound is locked until the first tap and unlocked by it (%s)" % result["game"]["audioAfterTap"])
    check(result["game"]["musicPlaying"], "the music was decoded from the page's files and loops")
    snd = result["board"]["sound"]
    check(snd["effectsStarted"] >= 1 and any(k.endswith(".wav") for k in snd["decoded"]),
          "a swap on the board after the first tap plays its effect (%s)" % snd)
    c = result["board"]["canvas"]
    check((c["left"], c["top"], c["cssWidth"], c["cssHeight"], c["width"], c["height"]) == (0, 97, 390, 650, 780, 1300),
          "on a 19.5:9 phone the board's page shows the whole design between bars at the screen's density (%s)" % c)
    c = result["journey"]["canvas"]
    check((c["left"], c["top"], c["cssWidth"], c["cssHeight"]) == (424, 0) + JOURNEY_WINDOW,
          "in a 1280x720 window the page shows the whole design between bars beside it (%s)" % c)
    c = compare(os.path.join(out, "journey.png"), [os.path.join(journey_dir, k + ".png") for k in "abcde"])
    check(c["ok"], "with the mouse in that window, the menu, the map, the pre-level panel and the first swap lead "
          "to the desktop's board (%s)" % (c.get("why") or "%.3f %% of pixels match, %.1f %% moving" % (
              100 * c["match"], 100 * c["masked"])))
    lines = [l for l in result["fetchCheck"] if l.startswith(("ok ", "FAIL ")) or " passed, " in l]
    for l in lines:
        print("     fetch in Chromium: " + l)
    check(lines and lines[-1].endswith(" passed, 0 failed") and not any(l.startswith("FAIL") for l in lines),
          "the engine's HTTP client on the browser's fetch: replies, CORS, the body cap, the timeout, redirects "
          "(followed past the desktop's cap up to the browser's 20), cancels")
    errors = [l for l in result["game"]["consoleFirst"] + result["game"]["consoleReload"] + result["laterConsole"]
              if "pageerror" in l]
    check(not errors, "no script errors on the page %s" % errors[:3])

    def frames(ft):
        ms = sorted(ft["cpuMs"])
        if not ms:
            return "no frames"
        return "%d frames in %.1f s (%.0f fps), frame work median %.2f ms, 95th %.2f ms" % (
            ft["frames"], ft["seconds"], ft["frames"] / max(ft["seconds"], 1e-6), statistics.median(ms),
            ms[int(0.95 * (len(ms) - 1))])

    print("figures:")
    print("  gallery page: load to first frame %.0f ms; %s" % (result["gallery"]["load"]["firstFrameMs"],
                                                            frames(result["gallery"]["frameTimes"])))
    print("  game page:    load to first frame %.0f ms; %s" % (result["game"]["load"]["firstFrameMs"],
                                                            frames(result["game"]["frameTimes"])))
    print("  board page:   load to first frame %.0f ms; %s" % (result["board"]["load"]["firstFrameMs"],
                                                            frames(result["board"]["frameTimes"])))
    print("%d passed, %d failed" % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
