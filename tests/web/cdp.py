"""A small client of Chromium's DevTools protocol, over the pipe that
--remote-debugging-pipe opens (no socket, no port): headless Chromium with a
fresh profile, one page at a time, keys and clicks as a person makes them,
and JavaScript evaluated in the page.

    with Browser() as browser:
        page = browser.page(url)
        page.wait("document.body.dataset.state == 'running'")
        page.click("#screen")
        page.type_script("{Backspace}hello{Enter}")
        rgba = page.canvas_rgba("#screen")

Messages on the pipe are JSON, each ended by a 0 byte; commands carry an id
the answer repeats, and a page's commands its session's id (the "flat"
sessions of Target.attachToTarget).
"""
import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class CdpError(Exception):
    pass


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise CdpError("no Chromium found (scripts/setup.sh --test installs Debian's chromium)")


def chromium_flags(profile):
    """What every run passes: headless, no GPU, nothing that reaches outside
    the machine, a profile of its own; --no-sandbox only as root, where
    Chromium refuses to start without it."""
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-default-apps", "--disable-extensions", "--mute-audio",
             "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class Browser:
    """Headless Chromium on a pipe; ends with it (and its profile)."""

    def __init__(self, timeout=60.0, window="1400,1100"):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="hf-chromium-")
        # What Chromium says goes to a file: a pipe no one reads would fill
        # and stop it.
        self._log = tempfile.TemporaryFile()
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # The child's ends go above 9 first, so that putting them on 3 and 4
        # cannot close one another.
        for name in ("to_browser_r", "from_browser_w"):
            fd = locals()[name]
            high = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
            os.close(fd)
            if name == "to_browser_r":
                to_browser_r = high
            else:
                from_browser_w = high
        args = chromium_flags(self.profile) + ["--remote-debugging-pipe", "--window-size=" + window,
                                                "about:blank"]
        # Chromium reads commands from fd 3 and writes to fd 4.
        self.process = subprocess.Popen(
            ["bash", "-c", 'exec "$0" "$@" 3<&%d 4>&%d %d<&- %d>&-'
             % (to_browser_r, from_browser_w, to_browser_r, from_browser_w), chromium_path()] + args,
            pass_fds=(to_browser_r, from_browser_w), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=self._log)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        try:
            self.send("Target.setDiscoverTargets", {"discover": True})
        except Exception:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", timeout=10)
            except (CdpError, OSError):
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)
        self._log.close()

    def said(self):
        """What Chromium wrote on its standard error."""
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def pids(self):
        """The browser's process and every process under it."""
        found = [self.process.pid]
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                    children.setdefault(int(fields[1]), []).append(int(entry))
                except OSError:
                    pass
        i = 0
        while i < len(found):
            found.extend(children.get(found[i], []))
            i += 1
        return found

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise CdpError("Chromium did not answer in time")
            ready, _, _ = select.select([self._from_browser], [], [], 0.5)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise CdpError("Chromium closed its pipe; it said: " + self.said()[-2000:])
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=None):
        self._next_id += 1
        ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == ident:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def page(self, url, width=1400, height=1100):
        """A new tab with a viewport of width x height CSS pixels (at one
        device pixel each), gone to url."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        page.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": 1, "mobile": False})
        page.send("Page.enable")
        page.send("Runtime.enable")
        page.send("Page.navigate", {"url": url})
        return page


# Keys of a key script (the syntax of hanframe run --keys), as the runner's
# one table of key names has them: the plain build writes it, with the
# KeyboardEvent.code of the key at each one's place (key_names.txt, from
# tests/web/key_names).  load_key_names reads it before a script is typed.
KEY_NAMES = {}  # a name in braces: (code, shift)
KEY_CHARS = {}  # a character: (code, shift)
POINTER_STEPS = set()  # the mouse's steps: {Click:X,Y} and the others
SHIFT = None    # the left Shift, as a key of Page.key
CTRL = None     # the left Ctrl
SHIFT_BIT, CTRL_BIT = 8, 2  # Input.dispatchKeyEvent's modifiers


def load_key_names(path):
    global SHIFT, CTRL
    with open(path, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            kind, token, _make, _extended, shift, code = line.rstrip("\n").split("\t")
            if kind == "pointer":
                POINTER_STEPS.add(token)
            else:
                (KEY_NAMES if kind == "name" else KEY_CHARS)[token] = (code, shift == "1")
    SHIFT = browser_key(KEY_NAMES["LeftShift"][0])
    CTRL = browser_key(KEY_NAMES["Ctrl"][0])


def browser_key(code, char=""):
    """A key as Chromium's input takes it: KeyboardEvent.code, and key (the
    character it types, when it types one); the page reads only the code."""
    return (code, char or code, 0)


def parse_pointer(name):
    """A step of the mouse, "Click:178,27", as (step, x, y); None for a name
    that is none."""
    step, colon, place = name.partition(":")
    if not colon or step not in POINTER_STEPS:
        return None
    x, comma, y = place.partition(",")
    if not comma or not x.isdigit() or not y.isdigit() or int(x) > 639 or int(y) > 479:
        raise CdpError("{%s} wants a pixel of the 640x480 screen" % name)
    return (step, int(x), int(y))


def parse_script(script):
    """A key script as (key, shift, ctrl) triples: characters typed by
    their US keys, names in braces with Shift+ and Ctrl+ before them, as
    hanframe run reads it; ((step, x, y), None, False) for a step of the
    mouse."""
    if not KEY_NAMES:
        raise CdpError("no key names loaded (cdp.load_key_names)")
    keys = []
    i = 0
    while i < len(script):
        if script[i] == "{":
            end = script.index("}", i)
            name = script[i + 1:end]
            shift = ctrl = False
            while True:
                if name.startswith("Shift+") and len(name) > 6:
                    shift, name = True, name[6:]
                elif name.startswith("Ctrl+") and len(name) > 5:
                    ctrl, name = True, name[5:]
                else:
                    break
            pointer = None if shift or ctrl else parse_pointer(name)
            if pointer:
                keys.append((pointer, None, False))
            elif name in KEY_NAMES:
                code, held = KEY_NAMES[name]
                keys.append((browser_key(code), shift or held, ctrl))
            elif name in KEY_CHARS:
                code, held = KEY_CHARS[name]
                keys.append((browser_key(code, name), shift or held, ctrl))
            else:
                raise CdpError("no key {%s} in the table of key names" % name)
            i = end + 1
        else:
            if script[i] not in KEY_CHARS:
                raise CdpError("no key types %r" % script[i])
            code, held = KEY_CHARS[script[i]]
            keys.append((browser_key(code, script[i]), held, False))
            i += 1
    return keys


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.held = 0  # the mouse's buttons held, as a MouseEvent's buttons

    def send(self, method, params=None, timeout=None):
        return self.browser.send(method, params, self.session, timeout)

    def close(self):
        """Closes the tab (its storage stays with the browser's profile)."""
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def evaluate(self, expression, timeout=None):
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in reply:
            raise CdpError("%s: %s" % (expression, reply["exceptionDetails"].get("text")))
        return reply["result"].get("value")

    def wait(self, condition, timeout=30.0, what=None):
        """Waits until a JavaScript condition holds."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.evaluate("Boolean(%s)" % condition):
                    return
            except CdpError:
                pass
            if time.monotonic() > deadline:
                raise CdpError("the page never came to %s (%s); its text: %r" %
                               (what or condition, self.state(), self.text()))
            time.sleep(0.05)

    def state(self):
        return self.evaluate("JSON.stringify(document.body ? document.body.dataset : null)")

    def text(self):
        return self.evaluate("document.body ? document.body.innerText : ''")

    def click(self, selector):
        box = self.evaluate("(function(){var r=document.querySelector(%s).getBoundingClientRect();"
                            "return [r.left + r.width / 2, r.top + r.height / 2];})()" % json.dumps(selector))
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left", "clickCount": 1})

    def point(self, step, x, y, selector="#screen"):
        """A step of the mouse at pixel (x, y) of the 640x480 screen, in the
        middle of that pixel at the scale the page shows it: the pointer
        goes there, then the left button goes down (Press), up (Release) or
        down and up (Click), as a key script's {Move:X,Y} and the others."""
        spot = self.evaluate("(function(){var r=document.querySelector(%s).getBoundingClientRect();"
                             "return [r.left + (%d + 0.5) * r.width / 640, r.top + (%d + 0.5) * r.height / 480];})()"
                             % (json.dumps(selector), x, y))
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": spot[0], "y": spot[1],
                                               "buttons": self.held})
        kinds = {"Move": (), "Press": ("mousePressed",), "Release": ("mouseReleased",),
                 "Click": ("mousePressed", "mouseReleased")}[step]
        for kind in kinds:
            self.held = 1 if kind == "mousePressed" else 0
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": spot[0], "y": spot[1],
                                                   "button": "left", "buttons": self.held, "clickCount": 1})

    def key(self, key, down, modifiers=0):
        code, name, vk = key
        self.send("Input.dispatchKeyEvent", {"type": "rawKeyDown" if down else "keyUp", "code": code,
                                             "key": name, "windowsVirtualKeyCode": vk,
                                             "nativeVirtualKeyCode": vk, "modifiers": modifiers})

    def press(self, key, shift=False, pause=0.0, ctrl=False):
        """One key, down and up, with Shift and Ctrl held around it."""
        held = (SHIFT_BIT if shift else 0) | (CTRL_BIT if ctrl else 0)
        if ctrl:
            self.key(CTRL, True, CTRL_BIT)
        if shift:
            self.key(SHIFT, True, held)
        self.key(key, True, held)
        self.key(key, False, held)
        if shift:
            self.key(SHIFT, False, CTRL_BIT if ctrl else 0)
        if ctrl:
            self.key(CTRL, False)
        if pause:
            time.sleep(pause)

    def type_script(self, script, pause=0.0):
        for key, shift, ctrl in parse_script(script):
            if shift is None:
                self.point(*key)
                time.sleep(max(pause, 0.1))
            else:
                self.press(key, shift, pause, ctrl)

    def canvas_rgba(self, selector):
        """The canvas's pixels, 8-bit red, green, blue, alpha, row by row."""
        data = self.evaluate(
            "(function(){var c=document.querySelector(%s);"
            "var d=c.getContext('2d').getImageData(0,0,c.width,c.height).data;"
            "var s='';for(var i=0;i<d.length;i+=32768)"
            "s+=String.fromCharCode.apply(null,d.subarray(i,i+32768));return btoa(s);})()" % json.dumps(selector))
        return base64.b64decode(data)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
