#!/usr/bin/env python3
"""The pages of the web build in headless Chromium, each held to what the
host's emulated PC does with the same program (hanframe run, from the plain
build, in the same folder of fonts and pictures).

    web_test.py --site SITE --test-site TEST_SITE --hanframe TOOL --key-names FILE CASE

CASE is one of the functions named case_* below, without the prefix.  The
site is served on 127.0.0.1 by Python's http.server, as scripts/web.sh
serves it.  A page's canvas is read back as pixels and compared with the
PNG the host wrote; when they differ the page's picture is kept beside the
test's log folder (--keep DIR) for a look.
"""
import argparse
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

# The keys typed into the demo (as the DOS test types them): the field's
# four syllables go first, then an English word, Shift+Space, Hangul with a
# Backspace and the right arrow, Enter.
DEMO_SCRIPT = "{Backspace}{Backspace}{Backspace}{Backspace}hello{Shift+Space}gks{Backspace}s{Right}rmf{Enter}"


class Failure(Exception):
    pass


class Site:
    """A folder served on 127.0.0.1 at a port of its own, while in use;
    the paths asked for are kept, in order."""

    def __init__(self, folder):
        asked = self.asked = []

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                asked.append(self.path.split("?")[0].lstrip("/"))
                super().do_GET()
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class Run:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="hf-web-test-")

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def host(self, *arguments, folder=None):
        """hanframe run with these arguments, from folder (the site): its
        exit status, standard output and standard error."""
        r = subprocess.run([self.args.hanframe, "run", "--dir", folder or self.args.site] + list(arguments),
                           capture_output=True, text=True, timeout=120)
        return r.returncode, r.stdout, r.stderr

    def keep(self, name, rgba):
        if not self.args.keep:
            return None
        os.makedirs(self.args.keep, exist_ok=True)
        path = os.path.join(self.args.keep, name)
        png.write_rgb(path, 640, 480, rgb_of(rgba))
        return path


def rgb_of(rgba):
    return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)


def difference(rgba, want_png, skip_rows=()):
    """None when the page's pixels equal the PNG's outside skip_rows; else
    how many differ and where the first is."""
    width, height, want = png.read_rgb(want_png)
    if (width, height) != (640, 480):
        return "the host's picture is %dx%d" % (width, height)
    got = rgb_of(rgba)
    differ = 0
    first = None
    for y in range(480):
        if y in skip_rows:
            continue
        got_rgb = got[y * 1920:(y + 1) * 1920]
        row_want = want[y * 1920:(y + 1) * 1920]
        if got_rgb == row_want:
            continue
        for x in range(640):
            if got_rgb[x * 3:x * 3 + 3] != row_want[x * 3:x * 3 + 3]:
                differ += 1
                if first is None:
                    first = (x, y, tuple(got_rgb[x * 3:x * 3 + 3]), tuple(row_want[x * 3:x * 3 + 3]))
    if not differ:
        return None
    x, y, got, wanted = first
    return "%d pixels differ, the first at (%d, %d): %s where the host shows %s" % (differ, x, y, got, wanted)


def wait_screen(run, page, want_png, name, skip_rows=(), timeout=30.0):
    """Waits until the page's canvas equals the host's picture."""
    deadline = time.monotonic() + timeout
    why = "no picture yet"
    while time.monotonic() < deadline:
        rgba = page.canvas_rgba("#screen")
        why = difference(rgba, want_png, skip_rows)
        if why is None:
            return
        time.sleep(0.2)
    kept = run.keep(name + "-page.png", page.canvas_rgba("#screen"))
    raise Failure("%s: the page's screen never came to equal the host's (%s): %s%s" %
                  (name, os.path.basename(want_png), why, "; the page's is " + kept if kept else ""))


def open_page(browser, site, name):
    page = browser.page(site.url + name + ".html")
    page.wait("document.body.dataset.state == 'running' || document.body.dataset.state == 'ended'", 30,
              "start the program")
    return page


def take_focus(page, what):
    """The page takes the keyboard when its screen is clicked."""
    page.evaluate("document.getElementById('screen').blur()")
    page.wait("document.body.dataset.focused == '0'", 5, "lose the focus")
    page.click("#screen")
    page.wait("document.activeElement === document.getElementById('screen')", 5,
              what + ": take the focus when clicked")


def ended(page, status, what):
    page.wait("document.body.dataset.state == 'ended'", 20, what + ": end")
    got = page.evaluate("document.body.dataset.status")
    if got != str(status):
        raise Failure("%s: the page ended with status %s (expected %d); it says %r" % (what, got, status, page.text()))


def message_lines(page):
    return page.evaluate("Array.from(document.querySelectorAll('#message span')).map(s => s.textContent)")


# ---- the cases ----

def case_demo(run, browser):
    """The demo typed with the DOS test's key script: the frame after Enter
    is hanframe run --png's (but for row 34, the editor's blinking cursor,
    whose phase depends on how many passes the editor made), the sentence
    under the screen hanframe run's; the screen is a whole multiple of
    640x480."""
    host_png = os.path.join(run.work, "demo_host.png")
    status, sentence, err = run.host("--keys", DEMO_SCRIPT + "{Enter}", "--png", host_png)
    if status != 0:
        raise Failure("hanframe run failed: " + err)
    with Site(run.args.site) as site:
        page = open_page(browser, site, "demo")
        page.wait("document.body.dataset.frames > 0", 20, "show its first frame")
        scale = page.evaluate("(function(){var r=document.getElementById('screen').getBoundingClientRect();"
                              "var d=window.devicePixelRatio||1;return [r.width*d/640, r.height*d/480];})()")
        if scale[0] != scale[1] or scale[0] < 1 or scale[0] != int(scale[0]):
            raise Failure("demo: the screen is shown %s times its size, not a whole multiple" % scale)
        take_focus(page, "demo")
        page.type_script(DEMO_SCRIPT)
        wait_screen(run, page, host_png, "demo", skip_rows={34})
        page.type_script("{Enter}")
        ended(page, 0, "demo")
        got = page.evaluate("document.getElementById('result').textContent")
        if got != sentence.rstrip("\n"):
            raise Failure("demo: the page shows the sentence %r, hanframe run printed %r" % (got, sentence))
    print("web test: the demo page typed as the hanframe run test types it shows its frame (%dx scale) and the sentence %r"
          % (scale[0], got))


def case_hanja(run, browser):
    """The Hanja key on the demo page: 한, F9, the second candidate and
    Enter make 漢 the sentence, as hanframe run makes it, with the
    dictionary and the hanja font the page fetched (no line of a file it
    lacks)."""
    script = "{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}gks{F9}2{Enter}"
    host_png = os.path.join(run.work, "hanja_host.png")
    status, sentence, err = run.host("--keys", script + "{Enter}", "--png", host_png)
    if status != 0 or err or sentence != "漢\n":
        raise Failure("hanframe run typed %r and printed %r (status %d): %s" % (script, sentence, status, err))
    with Site(run.args.site) as site:
        page = open_page(browser, site, "demo")
        page.wait("document.body.dataset.frames > 0", 20, "show its first frame")
        take_focus(page, "demo")
        page.type_script(script)
        wait_screen(run, page, host_png, "demo, the Hanja key")  # the sentence shown, the demo waits
        page.type_script("{Enter}")
        ended(page, 0, "demo")
        got = page.evaluate("document.getElementById('result').textContent")
        if got != "漢" or message_lines(page):
            raise Failure("demo: F9 on 한 gave the sentence %r; the page says %r" % (got, message_lines(page)))
    print("web test: 한, F9 and 2 on the demo page typed %r, as hanframe run does" % got)


def case_mouse(run, browser):
    """The pointer on the demo page: a click in the field (x 178 is in 자's
    left half) puts 가 before 자, and a click on 漢 in the list (below the
    word 음한's 陰寒 and 陰汗) picks it, as hanframe run's {Click:X,Y}
    does; the frames are the host's, the pointer where the click was; the
    click that gave the screen the keyboard was not the program's."""
    for name, before, after, want in (
            ("field", "", "{Shift+Space}rk", "문가자없음"),
            ("candidate", "{Shift+Space}gks{F9}", "", "문자없음漢")):
        x, y = (178, 27) if name == "field" else (270, 120)
        host_png = os.path.join(run.work, "mouse_%s_host.png" % name)
        status, sentence, err = run.host("--keys", "%s{Click:%d,%d}%s{Enter}{Enter}" % (before, x, y, after),
                                         "--png", host_png)
        if status != 0 or sentence != want + "\n":
            raise Failure("hanframe run clicked %s and printed %r (status %d): %s" % (name, sentence, status, err))
        with Site(run.args.site) as site:
            page = open_page(browser, site, "demo")
            page.wait("document.body.dataset.frames > 0", 20, "show its first frame")
            take_focus(page, "demo")
            page.type_script(before, pause=0.05)
            time.sleep(0.3)
            page.type_script("{Click:%d,%d}%s{Enter}" % (x, y, after), pause=0.05)
            wait_screen(run, page, host_png, "demo, a click on the " + name, skip_rows={34})
            page.type_script("{Enter}")
            ended(page, 0, "demo")
            got = page.evaluate("document.getElementById('result').textContent")
            if got != want:
                raise Failure("demo: a click on the %s gave the sentence %r, not %r" % (name, got, want))
    print("web test: clicks on the demo page's field and on a Hanja candidate typed as hanframe run's do, "
          "the same frames")


def case_words(run, browser):
    """The Hanja key by the word on the demo page: the page shows its first
    frame having fetched no more than 1 MB, and not the word dictionary,
    which it fetches at the first F9; 대한민국, F9 and 1 make 大韓民國, as
    hanframe run makes it."""
    script = "{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}eogksalsrnr{F9}1{Enter}"
    host_png = os.path.join(run.work, "words_host.png")
    status, sentence, err = run.host("--keys", script + "{Enter}", "--png", host_png)
    if status != 0 or err or sentence != "大韓民國\n":
        raise Failure("hanframe run typed %r and printed %r (status %d): %s" % (script, sentence, status, err))
    with Site(run.args.site) as site:
        page = open_page(browser, site, "demo")
        page.wait("document.body.dataset.frames > 0", 20, "show its first frame")
        first = page.evaluate("performance.getEntriesByType('navigation').concat("
                              "performance.getEntriesByType('resource')).filter(e => e.responseEnd <= "
                              "Number(document.body.dataset.firstFrameMs)).reduce((s, e) => s + e.encodedBodySize, 0)")
        if first > 1024 * 1024:
            raise Failure("demo: the page fetched %d bytes before its first frame, more than 1 MB" % first)
        if "WORDS.DIC" in site.asked:
            raise Failure("demo: the page fetched WORDS.DIC before F9 was pressed")
        take_focus(page, "demo")
        page.type_script(script)
        page.wait("(document.body.dataset.fetched || '').split(' ').indexOf('WORDS.DIC') >= 0", 30,
                  "fetch WORDS.DIC at F9")
        wait_screen(run, page, host_png, "demo, a word's Hanja key", skip_rows={34})  # the demo waits
        page.type_script("{Enter}")
        ended(page, 0, "demo")
        got = page.evaluate("document.getElementById('result').textContent")
        if got != "大韓民國" or message_lines(page):
            raise Failure("demo: 대한민국 and F9 gave the sentence %r; the page says %r" % (got, message_lines(page)))
        if site.asked.count("WORDS.DIC") != 1:
            raise Failure("demo: the page asked for WORDS.DIC %d times" % site.asked.count("WORDS.DIC"))
    print("web test: the demo page showed its first frame after %d KB, fetched WORDS.DIC at F9 and typed %r"
          % (first // 1024, got))


def case_layouts(run, browser):
    """The demo page in another layout, ?layout=romaja: the page's choice
    shows it, and the keys type what hanframe run --layout romaja types."""
    script = "{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}han{Right}gug hangari{Enter}"
    host_png = os.path.join(run.work, "romaja_host.png")
    status, sentence, err = run.host("--layout", "romaja", "--keys", script + "{Enter}", "--png", host_png)
    if status != 0 or err or sentence != "한국 항아리\n":
        raise Failure("hanframe run --layout romaja typed %r and printed %r: %s" % (script, sentence, err))
    with Site(run.args.site) as site:
        page = browser.page(site.url + "demo.html?layout=romaja")
        page.wait("document.body.dataset.state == 'running'", 30, "start the program")
        page.wait("document.body.dataset.frames > 0", 20, "show its first frame")
        chosen = page.evaluate("document.getElementById('layout').value")
        names = page.evaluate("Array.from(document.getElementById('layout').options).map(o => o.value).join(' ')")
        if chosen != "romaja" or names != "2 390 3final 3noshift 3on2 romaja ahnmatae":
            raise Failure("demo: the page's layouts are %r, %r chosen" % (names, chosen))
        take_focus(page, "demo")
        page.type_script(script)
        wait_screen(run, page, host_png, "demo in romaja", skip_rows={34})
        page.type_script("{Enter}")
        ended(page, 0, "demo")
        got = page.evaluate("document.getElementById('result').textContent")
        if got != sentence.rstrip("\n"):
            raise Failure("demo in romaja: the page typed %r, hanframe run %r" % (got, sentence))
    print("web test: demo.html?layout=romaja typed %r, as hanframe run --layout romaja does" % got)


def case_showcase(run, browser):
    """The showcase runs through its pictures, fades and primitives to the
    animation: that waiting frame is the emulated PC's but for the strip the
    timers move (rows 400-447); a key ends it."""
    host_png = os.path.join(run.work, "show_host.png")
    status, _, err = run.host("--program", "showcase", "--keys", "{Enter}", "--png", host_png)
    if status != 0:
        raise Failure("hanframe run failed: " + err)
    with Site(run.args.site) as site:
        page = open_page(browser, site, "showcase")
        wait_screen(run, page, host_png, "showcase", skip_rows=set(range(400, 448)), timeout=40)
        take_focus(page, "showcase")
        page.type_script("{Enter}")
        ended(page, 0, "showcase")
        if message_lines(page):
            raise Failure("showcase: the page says %r" % message_lines(page))
    print("web test: the showcase page came to the emulated PC's waiting frame and ended on a key")


def case_reader(run, browser):
    """The reader on the CP949 sample, whose first page has hanja and a box
    drawn with SYMBOL.FNT: its first and second pages are the host's, Page
    Down between them, and Escape ends it; neither the host nor the page
    lacks a font."""
    p1 = os.path.join(run.work, "read1_host.png")
    p2 = os.path.join(run.work, "read2_host.png")
    status, _, err = run.host("--program", "reader", "--keys", "{PageDown}{Escape}", "--png-at", "1:" + p1,
                              "--png-at", "2:" + p2, "--", "sample.txt")
    if status != 0 or err:
        raise Failure("hanframe run failed or warned: " + err)
    with Site(run.args.site) as site:
        page = open_page(browser, site, "reader")
        wait_screen(run, page, p1, "reader page 1")
        take_focus(page, "reader")
        page.type_script("{PageDown}")
        wait_screen(run, page, p2, "reader page 2")
        page.type_script("{Escape}")
        ended(page, 0, "reader")
        if message_lines(page):
            raise Failure("reader: the page says %r" % message_lines(page))
    print("web test: the reader page showed both pages of the CP949 sample, hanja and box drawn, as the host "
          "does, ended on Escape")


def case_edit(run, browser):
    """The editor's page on its CP949 sample, with hanja and a box drawn
    with SYMBOL.FNT: its first screen is the host's (but for rows 14 and 15,
    the blinking cursor under the first cell), its status row names the
    file, its code and line end; Escape on the untouched text ends it, and
    neither the host nor the page lacks a font.  (The key scripts of
    tests/app/edit_scripts.txt run on this page as WebPage.edit_scripts.)"""
    first = os.path.join(run.work, "edit1_host.png")
    status, _, err = run.host("--program", "edit", "--keys", "{Escape}", "--png-at", "1:" + first, "--",
                              os.path.join(run.args.site, "edit.txt"))
    if status != 0 or err:
        raise Failure("hanframe run failed or warned: " + err)
    with Site(run.args.site) as site:
        page = open_page(browser, site, "edit")
        wait_screen(run, page, first, "edit, its first screen", skip_rows={14, 15})
        take_focus(page, "edit")
        page.type_script("{Escape}")
        ended(page, 0, "edit")
        if message_lines(page):
            raise Failure("edit: the page says %r" % message_lines(page))
    print("web test: the editor's page showed the CP949 sample, hanja and box drawn, as the host does, and "
          "ended on Escape")


def case_missing(run, browser):
    """A page whose font is not on the server stops with the host's line
    (under the page's program name) and status 1, and no blank screen in
    its place; the showcase without its pictures warns as the host does and
    runs on."""
    folder = os.path.join(run.work, "site")
    shutil.copytree(run.args.site, folder)
    os.remove(os.path.join(folder, "HFONT.FNT"))
    status, _, err = run.host("--keys", "{Enter}{Enter}", folder=folder)
    want = [line.replace("hanframe run: ", "demo: ", 1) for line in err.splitlines()]
    if status != 1 or not want:
        raise Failure("hanframe run without HFONT.FNT: status %d, %r" % (status, err))
    with Site(folder) as site:
        page = open_page(browser, site, "demo")
        ended(page, 1, "demo without HFONT.FNT")
        got = message_lines(page)
        if got[:len(want)] != want:
            raise Failure("demo without HFONT.FNT: the page says %r, the host %r" % (got, want))
        if page.evaluate("document.getElementById('screen').hidden") is not True:
            raise Failure("demo without HFONT.FNT: the page still shows a blank screen")
    print("web test: without its font the demo page shows %r and ends with status 1" % want[0])

    pictures = os.path.join(run.work, "no_pictures")
    shutil.copytree(run.args.site, pictures)
    for name in ("SHOW.BMP", "SHOW.RLE"):
        os.remove(os.path.join(pictures, name))
    status, _, err = run.host("--program", "showcase", "--keys", "{Enter}", folder=pictures)
    want = [line.replace("hanframe run: ", "showcase: ", 1) for line in err.splitlines()]
    if status != 0 or len(want) != 2:
        raise Failure("hanframe run without the pictures: status %d, %r" % (status, err))
    with Site(pictures) as site:
        page = open_page(browser, site, "showcase")
        page.wait("document.querySelectorAll('#message span').length >= 2 && document.body.dataset.frames > 3",
                  30, "warn and run on")
        if message_lines(page) != want:
            raise Failure("showcase without pictures: the page says %r, the host %r" % (message_lines(page), want))
        if page.evaluate("document.body.dataset.state") != "running":
            raise Failure("showcase without pictures: the page stopped: %r" % page.state())
    print("web test: without its pictures the showcase page warns as the host does and runs on")


def case_keys(run, browser):
    """The keys the programs read reach the emulated controller as their
    set-1 bytes, in the order typed; letting go of the page lets go of a
    held key."""
    with Site(run.args.test_site) as site:
        page = open_page(browser, site, "keys")
        take_focus(page, "keys")
        page.type_script("{Shift+Space}{Left}{Right}{Up}{Down}{PageUp}{PageDown}{F9}")
        page.key(cdp.SHIFT, True, 8)
        page.evaluate("new Promise(r => setTimeout(r, 200))")
        page.evaluate("document.getElementById('screen').blur()")
        take_focus(page, "keys")
        page.type_script("{Escape}")
        ended(page, 0, "keys")
        got = page.evaluate("document.getElementById('result').textContent")
    want = ("2A 39 B9 AA E0 4B E0 CB E0 4D E0 CD E0 48 E0 C8 E0 50 E0 D0 E0 49 E0 C9 E0 51 E0 D1 43 C3 "
            "2A AA 01 81")
    if got != want:
        raise Failure("keys: the program saw %s\n  where the keys typed are %s" % (got, want))
    print("web test: Shift+Space, the arrows, Page Up/Down, F9, a Shift let go with the page and Escape "
          "arrive as set-1 bytes")


def case_clock(run, browser):
    """Real time: across the 60 retraces of one second of the display the
    timer programmed to 1000 Hz ticks 1000 times, and that second, with a
    tenth more waited for on the timer, takes at least 1.1 seconds of the
    page (the machine never runs ahead of it, spinning or waiting)."""
    with Site(run.args.test_site) as site:
        page = open_page(browser, site, "clock")
        ended(page, 0, "clock")
        ticks = int(page.evaluate("document.getElementById('result').textContent"))
        ms = int(page.evaluate("document.body.dataset.endedMs")) - int(page.evaluate("document.body.dataset.runningMs"))
    if not 995 <= ticks <= 1005:
        raise Failure("clock: %d timer ticks across 60 retraces, not 1000" % ticks)
    if ms < 1080:
        raise Failure("clock: 60 retraces and 100 ticks took %d ms of the page, less than 1.1 s" % ms)
    print("web test: 60 retraces (%d ticks at 1000 Hz) and 100 ticks more took %d ms of the page" % (ticks, ms))


def case_menu(run, browser):
    """The menu example typed with the script of its host test
    (tests/console/menu_script.txt): at each stage, before the key of the
    script that the stage waits for, the page shows the guide's picture of
    it, which the host test holds the host's frames to; the page ends with
    the name typed as its result."""
    here = os.path.dirname(os.path.abspath(__file__))
    script, result, stages = "", "", []
    with open(os.path.join(here, "..", "console", "menu_script.txt"), encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if words[:1] == ["script"]:
                script = words[1]
            elif words[:1] == ["result"]:
                result = words[1]
            elif words[:1] == ["stage"]:
                stages.append((words[1], int(words[3])))
    keys = []  # the script's keys, each as a script of its own
    i = 0
    while i < len(script):
        end = script.index("}", i) + 1 if script[i] == "{" else i + 1
        keys.append(script[i:end])
        i = end
    images = os.path.join(here, "..", "..", "docs", "images")
    with Site(run.args.site) as site:
        page = open_page(browser, site, "menu")
        take_focus(page, "menu")
        typed = 0
        for picture, key in stages:
            page.type_script("".join(keys[typed:key - 1]), pause=0.05)
            typed = key - 1
            wait_screen(run, page, os.path.join(images, picture), "menu " + picture)
        page.type_script("".join(keys[typed:]), pause=0.05)
        ended(page, 0, "menu")
        got = page.evaluate("document.getElementById('result').textContent")
        if got != result:
            raise Failure("menu: the page shows the result %r, not %r" % (got, result))
    print("web test: the menu page showed the guide's picture of each stage of its script and the name %r" % got)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--test-site", required=True)
    parser.add_argument("--hanframe", required=True)
    parser.add_argument("--key-names", required=True, help="the plain build's key_names.txt")
    parser.add_argument("--keep")
    parser.add_argument("case")
    args = parser.parse_args()
    case = globals().get("case_" + args.case)
    if not case:
        parser.error("no case %s" % args.case)
    for path in (args.site, args.test_site):
        if not os.path.isdir(path):
            parser.error("no folder " + path)
    if not os.path.isfile(args.key_names):
        parser.error("no file " + args.key_names)
    cdp.load_key_names(args.key_names)
    run = Run(args)
    try:
        with cdp.Browser() as browser:
            case(run, browser)
    except (Failure, cdp.CdpError) as e:
        print("web test: " + str(e))
        return 1
    finally:
        run.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
