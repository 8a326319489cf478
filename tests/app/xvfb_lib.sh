# xvfb_lib.sh - what the window tests share: an Xvfb display of their own
# and the helpers that drive windows on it.  Source it after setting `log`
# to a scratch folder.

# xvfb_start: starts Xvfb on a free display (it picks the number itself and
# tells it, so two runs side by side cannot take the same one) and exports
# DISPLAY.
xvfb_start() {
  for tool in Xvfb xdotool; do
    command -v $tool > /dev/null || { echo "window test: $tool is missing (scripts/setup.sh --test installs it)"; exit 1; }
  done
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3> "$log/display.txt" > "$log/xvfb.txt" 2>&1 &
  for _ in $(seq 100); do [[ -s "$log/display.txt" ]] && break; sleep 0.1; done
  [[ -s "$log/display.txt" ]] || { echo "window test: Xvfb did not start"; cat "$log/xvfb.txt"; exit 1; }
  export DISPLAY=:$(head -n1 "$log/display.txt")
  for _ in $(seq 100); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done
}

# x_find_window WHO ERRLOG: prints the id of the program's window (named
# hanframe) once it has opened; without one in 20 s, "WHO opened no window"
# and the program's messages, and the test ends with status 1.  Call it as
# window=$(x_find_window ...): the assignment fails with it.
x_find_window() {
  timeout 20 xdotool search --sync --name '^hanframe$' | head -n1 | grep . ||
    { echo "$1 opened no window" >&2; cat "$2" >&2; exit 1; }
}

# x_close WINDOW: asks the window to close, as a window manager does when
# its close button is clicked (a WM_DELETE_WINDOW message; Xvfb has no
# window manager to send it).
x_close() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("x_close: no display")
w = int(sys.argv[1])
e = XEvent()
e.xclient.type = 33  # ClientMessage
e.xclient.window = w
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, w, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# x_wait_shown WINDOW WHO ERRLOG: waits until the window shows the demo's
# first frame (its title, in the picture's near-white), however slow the
# machine.  The window opens at the mode set, before the fonts, the keyboard
# handler and the picture: a key typed then is lost.
x_wait_shown() {
  local bright
  for _ in $(seq 150); do
    bright=$(import -silent -window "$1" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null || echo 0)
    if awk -v b="$bright" 'BEGIN { exit !(b > 0.5) }'; then return 0; fi
    sleep 0.2
  done
  echo "$2: the demo showed no frame"
  cat "$3"
  exit 1
}

# demo_expect_end PID WHO SENTENCE OUT ERRLOG: waits for the demo to end and
# checks that it exited 0 having printed SENTENCE (in OUT).
demo_expect_end() {
  local status=0 sentence
  timeout 20 tail --pid="$1" -f /dev/null || { echo "$2: the demo did not end"; exit 1; }
  wait "$1" || status=$?
  sentence=$(cat "$4")
  if [[ $status -ne 0 || "$sentence" != "$3" ]]; then
    echo "$2: exit status $status, sentence '$sentence' (expected 0 and '$3')"
    cat "$5"
    exit 1
  fi
}

# resident_kb PID: the process's resident set in KB.
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
