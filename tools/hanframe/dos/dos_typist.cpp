// dos_typist.cpp - the key script typed into a DOS PC at a pace of its own,
// and the screens taken on the way.
//
// A PC cannot say when a program presents a frame or waits for a key, so
// the typist keeps to a pace of its own: typing begins once the screen is
// in the 640x480 mode and has settled, each key is pressed on its own with
// a gap after it, and a screen asked for is the one that has settled when
// its key comes.
#include <algorithm>
#include <vector>

#include "report/report.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

using DosClock = std::chrono::steady_clock;

/* The typist's pace: time between two changes of the keys (an Enter,
 * which usually ends a stage of the program, gets twice as long), and a
 * {Wait}. */
constexpr int DOS_KEY_GAP_MS = 150;
constexpr int DOS_WAIT_MS = 300;
/* A screen that stays the same this long has settled; one that still
 * changes after the limit (a blinking cursor) is taken as it is then. */
constexpr int DOS_SETTLE_MS = 1000;
constexpr int DOS_SETTLE_LIMIT_MS = 3000;
/* How often the typist looks at the screen while it waits. */
constexpr int DOS_LOOK_MS = 150;
constexpr int DOS_SETTLE_LOOK_MS = 100;
constexpr std::uint8_t DOS_ENTER = 0x1C;

/* dos_settled:
 *  A screen in the 640x480 mode that has stayed the same for
 *  DOS_SETTLE_MS (a program loading a picture behind a black screen, or
 *  fading one in, has not settled); the last one taken once
 *  DOS_SETTLE_LIMIT_MS have passed (a blinking cursor never settles).
 *  False when none came in the graphics mode.
 */
bool dos_settled(const DosPc& pc, DosScreen* screen)
{
    const auto start = DosClock::now();
    auto since = start;
    bool have = false;
    for (;;) {
        DosScreen now;
        if (!pc.shot(&now))
            break;
        const auto at = DosClock::now();
        if (dos_screen_is_mode(now)) {
            if (!have || now.rgb != screen->rgb) {
                *screen = now;
                since = at;
                have = true;
            } else if (at - since >= std::chrono::milliseconds(DOS_SETTLE_MS)) {
                return true;
            }
        }
        if (at - start >= std::chrono::milliseconds(DOS_SETTLE_LIMIT_MS))
            break;
        dos_sleep_ms(DOS_SETTLE_LOOK_MS);
    }
    return have;
}

/* dos_wait_graphics:
 *  Until the screen is in the 640x480 mode (false when the PC ended first
 *  or the deadline passed).
 */
bool dos_wait_graphics(const DosPc& pc, DosClock::time_point deadline)
{
    while (DosClock::now() < deadline) {
        DosScreen s;
        if (pc.shot(&s) && dos_screen_is_mode(s))
            return true;
        if (!pc.running())
            return false;
        dos_sleep_ms(DOS_LOOK_MS);
    }
    return false;
}

/* dos_point:
 *  A step of the mouse: the pointer to its pixel, then the left button
 *  down, up, or down and up, each a pass of the program's loop after the
 *  one before.  A move alone changes nothing the PC sees when the pointer
 *  is there already.  False when the PC did not take it.
 */
bool dos_point(const DosPc& pc, const HostScriptKey& step)
{
    bool ok = pc.point(step.x, step.y);
    dos_sleep_ms(DOS_KEY_GAP_MS);
    if (step.pointer == HOST_POINTER_PRESS || step.pointer == HOST_POINTER_CLICK) {
        ok = ok && pc.button(DosKeyMotion::DOWN);
        dos_sleep_ms(DOS_KEY_GAP_MS);
    }
    if (step.pointer == HOST_POINTER_RELEASE || step.pointer == HOST_POINTER_CLICK) {
        ok = ok && pc.button(DosKeyMotion::UP);
        dos_sleep_ms(DOS_KEY_GAP_MS);
    }
    return ok;
}

/* dos_press:
 *  One key of the script, as a person presses it: Shift and Ctrl held
 *  around it when the script says so; a {Wait} is a pause, a step of the
 *  mouse the pointer's.  The keys of a chord go down one after another, a
 *  gap apart, and up together after the last (`chord` holds those down so
 *  far).  False when the PC did not take it.
 */
bool dos_press(const DosPc& pc, const HostScriptKey& key, std::vector<HostPcKey>* chord)
{
    if (key.pointer != HOST_POINTER_NONE)
        return dos_point(pc, key);
    if (key.make == 0) {
        dos_sleep_ms(DOS_WAIT_MS);
        return true;
    }
    if (key.with_next || !chord->empty()) {
        bool ok = pc.key(HostPcKey{key.make, key.extended}, DosKeyMotion::DOWN);
        dos_sleep_ms(DOS_KEY_GAP_MS);
        chord->push_back(HostPcKey{key.make, key.extended});
        if (key.with_next)
            return ok;
        for (std::size_t k = chord->size(); k-- > 0;)
            ok = pc.key((*chord)[k], DosKeyMotion::UP) && ok;
        chord->clear();
        dos_sleep_ms(DOS_KEY_GAP_MS);
        return ok;
    }
    /* Each change comes a pass of the program's loop after the one before:
     * an editor that presents a frame between keys sees Shift held when its
     * key comes, and the key before this one taken. */
    bool ok = true;
    if (key.ctrl) {
        ok = pc.key(DOS_CTRL, DosKeyMotion::DOWN);
        dos_sleep_ms(DOS_KEY_GAP_MS);
    }
    if (key.shift) {
        ok = ok && pc.key(DOS_SHIFT, DosKeyMotion::DOWN);
        dos_sleep_ms(DOS_KEY_GAP_MS);
    }
    ok = ok && pc.key(HostPcKey{key.make, key.extended}, DosKeyMotion::TAP);
    if (key.shift || key.ctrl) {
        /* As the emulated PC's typist does, Shift and Ctrl stay down a
         * while after their key: a program busy when the key came still
         * finds them held when it gets to the key. */
        dos_sleep_ms(3 * DOS_KEY_GAP_MS);
        if (key.shift)
            ok = pc.key(DOS_SHIFT, DosKeyMotion::UP) && ok;
        if (key.ctrl)
            ok = pc.key(DOS_CTRL, DosKeyMotion::UP) && ok;
    }
    dos_sleep_ms(key.make == DOS_ENTER ? 2 * DOS_KEY_GAP_MS : DOS_KEY_GAP_MS);
    return ok;
}

} // namespace

bool dos_type(const DosPc& pc, const DosOptions& o, DosClock::time_point deadline, DosScreens* screens)
{
    if (dos_wait_graphics(pc, deadline)) {
        DosScreen first;
        dos_settled(pc, &first);
    }
    const std::size_t count = o.script.keys.size();
    std::vector<HostPcKey> chord;
    for (std::size_t k = 0; k < count && pc.running(); k++) {
        const std::size_t number = k + 1;
        bool wanted = number == count &&
                      std::any_of(o.pngs.begin(), o.pngs.end(), [](const auto& p) { return p.first == 0; });
        for (const auto& p : o.pngs)
            wanted = wanted || p.first == number;
        if (wanted) {
            DosScreen screen;
            if (dos_settled(pc, &screen)) {
                screens->at_key[number] = screen;
                if (number == count) {
                    screens->last = screen;
                    screens->have_last = true;
                }
            }
        }
        /* A key that ended the program ends the PC with it, and the PC then
         * fails the key's release: only a PC that still runs did not take
         * it. */
        if (!dos_press(pc, o.script.keys[k], &chord) && pc.running()) {
            report_warn("%s did not take %s, the key %zu of the script", pc.keyboard,
                        runner_key_describe(o.script.keys[k]).c_str(), number);
            return false;
        }
        if (DosClock::now() > deadline)
            break;
    }
    for (const auto& p : o.pngs)
        if (p.first == count + 1) {
            DosScreen screen;
            if (dos_settled(pc, &screen))
                screens->at_key[count + 1] = screen;
        }
    return true;
}

void dos_watch(const DosPc& pc, DosClock::time_point deadline, DosScreens* screens)
{
    while (pc.running() && DosClock::now() < deadline) {
        DosScreen screen;
        if (pc.shot(&screen) && dos_screen_is_mode(screen)) {
            screens->last = screen;
            screens->have_last = true;
        }
        dos_sleep_ms(DOS_LOOK_MS);
    }
}

