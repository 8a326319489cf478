#!/usr/bin/env python3
"""Figures of the web build, measured on this machine (scripts/web_figures.sh
runs this after building):

  - what each page downloads: its WebAssembly, its JavaScript (the
    program's and the page's), the page and its style sheet, and the data
    its program reads (fonts, pictures, text);
  - the time from the start of the demo page's navigation to its first
    frame, in a fresh headless Chromium each time (nothing cached);
  - the processor the demo page takes while it waits for a key (in the line
    editor, which presents 60 frames a second, then after Enter), as the
    share of one core that all of Chromium's processes use, beside the same
    browser showing a blank page and a page that only wakes 60 times a
    second;
  - a screenshot of the demo page, with a sentence typed (--screenshot).

    figures.py --site SITE [--loads N] [--seconds S] [--screenshot PNG] [--key-names FILE]
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from web_test import DEMO_SCRIPT, Site  # noqa: E402

PAGES = {
    "demo": ["HFONT.FNT", "EFONT.FNT", "1.PCX"],
    "showcase": ["HFONT.FNT", "EFONT.FNT", "SHOW.BMP", "SHOW.RLE"],
    "reader": ["HFONT.FNT", "EFONT.FNT", "sample.txt"],
    "colours": ["HFONT.FNT", "EFONT.FNT"],
    "read_line": ["HFONT.FNT", "EFONT.FNT"],
    "fade": ["HFONT.FNT", "EFONT.FNT", "1.PCX"],
}


def sizes(site):
    size = lambda name: os.path.getsize(os.path.join(site, name))
    print("page sizes (bytes; KB = 1024 bytes):")
    print("  %-10s %9s %9s %9s %9s %10s" % ("page", "wasm", "js", "html+css", "data", "total"))
    for page, files in PAGES.items():
        wasm = size(page + ".wasm")
        js = size(page + ".js") + size("hanframe.js")
        html = size(page + ".html") + size("hanframe.css")
        data = sum(size(f) for f in files)
        total = wasm + js + html + data
        print("  %-10s %9d %9d %9d %9d %10d  (%.0f KB)" % (page, wasm, js, html, data, total, total / 1024))


def first_frames(site_url, loads):
    times = []
    for _ in range(loads):
        with cdp.Browser() as browser:
            page = browser.page(site_url + "demo.html")
            page.wait("document.body.dataset.frames > 0", 30, "show its first frame")
            times.append(int(page.evaluate("document.body.dataset.firstFrameMs")))
    print("demo page, navigation start to first frame (ms, %d cold loads): median %d, least %d, most %d"
          % (loads, statistics.median(times), min(times), max(times)))


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def share(browser, seconds):
    """The share of one core all of the browser's processes take."""
    pids = browser.pids()
    before = cpu_ticks(pids)
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pids) - before) / (os.sysconf("SC_CLK_TCK") * seconds)


# A page that does nothing but wake 60 times a second, as a program that
# presents every frame makes the demo's page do: what the browser itself
# costs for that.
TICKING = ("data:text/html,<script>var next=performance.now();"
           "function tick(){next+=1000/60;setTimeout(tick,Math.max(0,next-performance.now()));}"
           "tick();</script>")


def measured(url, seconds, setup=None):
    """The share of a core a fresh browser takes on url over seconds, from
    4 s after its start: each measurement at the same time of a browser's
    life, for Chromium's own housekeeping comes in bursts (one some 25 s
    after its start)."""
    with cdp.Browser() as browser:
        started = time.monotonic()
        page = browser.page(url)
        if setup:
            setup(page)
        time.sleep(max(0.0, started + 4 - time.monotonic()))
        return share(browser, seconds)


def idle(site_url, seconds):
    def shown(page):
        page.wait("document.body.dataset.frames > 0", 30, "show its first frame")

    def after_enter(page):
        shown(page)
        page.click("#screen")
        page.type_script("{Enter}")
    blank = measured("about:blank", seconds)
    ticking = measured(TICKING, seconds)
    editing = measured(site_url + "demo.html", seconds, shown)
    waiting = measured(site_url + "demo.html", seconds, after_enter)
    print("processor, all of headless Chromium's processes over %g s (%% of one core):" % seconds)
    print("  a blank page:                              %5.2f%%" % blank)
    print("  a page that only wakes 60 times a second:  %5.2f%%" % ticking)
    print("  the demo page, editing (its first screen): %5.2f%%  (%.2f%% above the blank page)"
          % (editing, editing - blank))
    print("  the demo page, waiting a key after Enter:  %5.2f%%  (%.2f%% above the blank page)"
          % (waiting, waiting - blank))


def screenshot(site_url, path):
    with cdp.Browser() as browser:
        page = browser.page(site_url + "demo.html", 1340, 1100)
        page.wait("document.body.dataset.frames > 0", 30, "show its first frame")
        page.click("#screen")
        page.type_script(DEMO_SCRIPT)
        time.sleep(1.5)
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        page.screenshot(path)
    print("screenshot of the demo page: " + path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=15)
    parser.add_argument("--screenshot")
    parser.add_argument("--key-names", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                            "build", "plain", "key_names.txt"),
                        help="the plain build's key_names.txt")
    args = parser.parse_args()
    cdp.load_key_names(args.key_names)
    sizes(args.site)
    with Site(args.site) as site:
        first_frames(site.url, args.loads)
        idle(site.url, args.seconds)
        if args.screenshot:
            screenshot(site.url, args.screenshot)
    return 0


if __name__ == "__main__":
    sys.exit(main())
