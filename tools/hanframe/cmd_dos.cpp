// cmd_dos.cpp - `hanframe dos`: a DOS program run in DOSBox, with no window
// on the screen, typed into with the key scripts of `hanframe run`.
//
// DOSBox (Debian dosbox) runs on an X server of the command's own (Xvfb,
// Debian xvfb), so its window is never on the user's screen and the keys
// typed into it (with xdotool, Debian xdotool) never reach another one; its
// window is read as a picture from the X server (ImageMagick's import,
// Debian imagemagick); without keys or pictures to take it needs no X
// server at all.  DIR (by
// default the program's folder) is C: and the current folder; the
// program's own folder, when it is another, is E:; D: is a scratch folder
// of the command's, where a small real-mode helper (HFRUN.COM, below)
// starts the program with its standard output and standard error in files
// and writes down its exit status.  The program's standard output is
// printed as `hanframe run` prints a result, its Johab text as UTF-8 and
// DOS's line ends as "\n"; its standard error goes to standard error the
// same way; the command's status is the program's ERRORLEVEL.
//
// DOSBox cannot say when a program presents a frame, so the key script
// sets the pace instead: typing begins once the screen is in the 640x480
// mode and has settled, each key is pressed on its own, and `--png-at N`
// is the screen as it is when the Nth key of the script comes (N one past
// the last: after the script), `--png` the screen when the last key comes
// (without keys, the last 640x480 screen the program showed).  A picture
// is DOSBox's window, shown unscaled, with its colours put as --png of
// `hanframe run` puts them: each 6-bit DAC component widened to 8 bits.  So a program
// that shows a frame and waits for a key shows the same sentence and the
// same frame on both PCs for the same script, apart from the editor's
// blinking cursor.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "files/files.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "png/png_io.h"
#include "report/report.h"
#include "runner/runner.h"
#include "tools/hanframe/commands.h"

namespace {

namespace fs = std::filesystem;

/* HFRUN.COM: the bytes NASM makes of this real-mode program, which starts
 * the program with handle 1 in D:\OUT.TXT and handle 2 in D:\ERR.TXT and
 * writes D:\ST.TXT: the exit status, then 0 (or DOS's error and 1 when the
 * program could not be started).  Its path (ASCIIZ, 128 bytes) and its
 * command tail (a length, the text and a carriage return, 128 bytes)
 * follow the code, where dos_helper puts them.
 *
 *         org 100h
 *   start: mov sp, stack_top
 *         mov ah, 4Ah                ; keep 64 KB, the rest for the program
 *         mov bx, 1000h
 *         int 21h
 *         mov dx, out_name
 *         mov cx, 1
 *         call redirect
 *         mov dx, err_name
 *         mov cx, 2
 *         call redirect
 *         mov [params + 4], cs
 *         mov [params + 8], cs
 *         mov [params + 12], cs
 *         mov ax, 4B00h              ; load and run
 *         mov dx, program
 *         mov bx, params
 *         int 21h
 *         cli
 *         mov bx, cs                 ; DOS 2 loses SS:SP across EXEC
 *         mov ss, bx
 *         mov sp, stack_top
 *         sti
 *         mov byte [status + 1], 1
 *         mov [status], al
 *         jc .write
 *         mov ah, 4Dh                ; the program's exit status
 *         int 21h
 *         mov [status], al
 *         mov byte [status + 1], 0
 *   .write: mov ah, 3Ch
 *         xor cx, cx
 *         mov dx, status_name
 *         int 21h
 *         jc .end
 *         mov bx, ax
 *         mov ah, 40h
 *         mov cx, 2
 *         mov dx, status
 *         int 21h
 *         mov ah, 3Eh
 *         int 21h
 *   .end: mov ax, 4C00h
 *         int 21h
 *   redirect:                        ; handle CX becomes the new file DX
 *         push cx
 *         mov ah, 3Ch
 *         xor cx, cx
 *         int 21h
 *         pop cx
 *         jc .done
 *         mov bx, ax
 *         mov ah, 46h
 *         int 21h
 *         mov ah, 3Eh
 *         int 21h
 *   .done: ret
 *   status      db 0, 0
 *   params      dw 0, tail, 0, fcb, 0, fcb, 0
 *   fcb         times 16 db 0
 *   out_name    db "D:\OUT.TXT", 0
 *   err_name    db "D:\ERR.TXT", 0
 *   status_name db "D:\ST.TXT", 0
 *   program     equ $
 *   tail        equ program + 128
 *   stack_top   equ tail + 128 + 1024
 */
const std::uint8_t dos_helper_code[] = {
    0xBC, 0xC7, 0x06, 0xB4, 0x4A, 0xBB, 0x00, 0x10, 0xCD, 0x21, 0xBA, 0xA7, 0x01, 0xB9, 0x01, 0x00, 0xE8, 0x5F,
    0x00, 0xBA, 0xB2, 0x01, 0xB9, 0x02, 0x00, 0xE8, 0x56, 0x00, 0x8C, 0x0E, 0x8D, 0x01, 0x8C, 0x0E, 0x91, 0x01,
    0x8C, 0x0E, 0x95, 0x01, 0xB8, 0x00, 0x4B, 0xBA, 0xC7, 0x01, 0xBB, 0x89, 0x01, 0xCD, 0x21, 0xFA, 0x8C, 0xCB,
    0x8E, 0xD3, 0xBC, 0xC7, 0x06, 0xFB, 0xC6, 0x06, 0x88, 0x01, 0x01, 0xA2, 0x87, 0x01, 0x72, 0x0C, 0xB4, 0x4D,
    0xCD, 0x21, 0xA2, 0x87, 0x01, 0xC6, 0x06, 0x88, 0x01, 0x00, 0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0xBD, 0x01, 0xCD,
    0x21, 0x72, 0x10, 0x89, 0xC3, 0xB4, 0x40, 0xB9, 0x02, 0x00, 0xBA, 0x87, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD,
    0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21, 0x51, 0xB4, 0x3C, 0x31, 0xC9, 0xCD, 0x21, 0x59, 0x72, 0x0A, 0x89, 0xC3,
    0xB4, 0x46, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x47, 0x02, 0x00, 0x00, 0x97,
    0x01, 0x00, 0x00, 0x97, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x44, 0x3A, 0x5C, 0x4F, 0x55, 0x54, 0x2E, 0x54, 0x58, 0x54, 0x00, 0x44, 0x3A,
    0x5C, 0x45, 0x52, 0x52, 0x2E, 0x54, 0x58, 0x54, 0x00, 0x44, 0x3A, 0x5C, 0x53, 0x54, 0x2E, 0x54, 0x58, 0x54,
    0x00,
};
constexpr std::size_t DOS_HELPER_FIELD = 128; /* bytes of the path, and of the tail */
constexpr std::size_t DOS_TAIL_MAX = 126;     /* what DOS's command tail holds */

/* The X keysym xdotool presses for each make code a key script gives
 * (extended: after an E0h prefix). */
struct DosKeysym {
    std::uint8_t make;
    std::uint8_t extended;
    const char* keysym;
};
const DosKeysym dos_keysyms[] = {
    {0x01, 0, "Escape"},    {0x02, 0, "1"},          {0x03, 0, "2"},         {0x04, 0, "3"},
    {0x05, 0, "4"},         {0x06, 0, "5"},          {0x07, 0, "6"},         {0x08, 0, "7"},
    {0x09, 0, "8"},         {0x0A, 0, "9"},          {0x0B, 0, "0"},         {0x0C, 0, "minus"},
    {0x0D, 0, "equal"},     {0x0E, 0, "BackSpace"},  {0x0F, 0, "Tab"},       {0x10, 0, "q"},
    {0x11, 0, "w"},         {0x12, 0, "e"},          {0x13, 0, "r"},         {0x14, 0, "t"},
    {0x15, 0, "y"},         {0x16, 0, "u"},          {0x17, 0, "i"},         {0x18, 0, "o"},
    {0x19, 0, "p"},         {0x1A, 0, "bracketleft"}, {0x1B, 0, "bracketright"}, {0x1C, 0, "Return"},
    {0x1D, 0, "Control_L"}, {0x1E, 0, "a"},          {0x1F, 0, "s"},         {0x20, 0, "d"},
    {0x21, 0, "f"},         {0x22, 0, "g"},          {0x23, 0, "h"},         {0x24, 0, "j"},
    {0x25, 0, "k"},         {0x26, 0, "l"},          {0x27, 0, "semicolon"}, {0x28, 0, "apostrophe"},
    {0x29, 0, "grave"},     {0x2A, 0, "Shift_L"},    {0x2B, 0, "backslash"}, {0x2C, 0, "z"},
    {0x2D, 0, "x"},         {0x2E, 0, "c"},          {0x2F, 0, "v"},         {0x30, 0, "b"},
    {0x31, 0, "n"},         {0x32, 0, "m"},          {0x33, 0, "comma"},     {0x34, 0, "period"},
    {0x35, 0, "slash"},     {0x36, 0, "Shift_R"},    {0x38, 0, "Alt_L"},     {0x39, 0, "space"},
    {0x3B, 0, "F1"},        {0x3D, 0, "F3"},         {0x43, 0, "F9"},        {0x44, 0, "F10"},
    {0x58, 0, "F12"},       {0x4D, 0, "KP_Right"},   {0x47, 1, "Home"},
    {0x48, 1, "Up"},        {0x49, 1, "Prior"},      {0x4B, 1, "Left"},      {0x4D, 1, "Right"},
    {0x4F, 1, "End"},       {0x50, 1, "Down"},       {0x51, 1, "Next"},      {0x52, 1, "Insert"},
    {0x53, 1, "Delete"},
};

/* DOSBox's key bindings (its mapper file): every key to the PC key of the
 * same name, SDL 1.2's key numbers, as DOSBox's own defaults have them,
 * and no key to anything of DOSBox's own (its screenshots, its speed, its
 * end), so that every key of a script reaches the program. */
const char dos_mapper[] =
    "key_esc \"key 27\"\nkey_f1 \"key 282\"\nkey_f2 \"key 283\"\nkey_f3 \"key 284\"\nkey_f4 \"key 285\"\n"
    "key_f5 \"key 286\"\nkey_f6 \"key 287\"\nkey_f7 \"key 288\"\nkey_f8 \"key 289\"\nkey_f9 \"key 290\"\n"
    "key_f10 \"key 291\"\nkey_f11 \"key 292\"\nkey_f12 \"key 293\"\nkey_grave \"key 96\"\nkey_1 \"key 49\"\nkey_2 \"key 50\"\n"
    "key_3 \"key 51\"\nkey_4 \"key 52\"\nkey_5 \"key 53\"\nkey_6 \"key 54\"\nkey_7 \"key 55\"\nkey_8 \"key 56\"\n"
    "key_9 \"key 57\"\nkey_0 \"key 48\"\nkey_minus \"key 45\"\nkey_equals \"key 61\"\nkey_bspace \"key 8\"\n"
    "key_tab \"key 9\"\nkey_q \"key 113\"\nkey_w \"key 119\"\nkey_e \"key 101\"\nkey_r \"key 114\"\n"
    "key_t \"key 116\"\nkey_y \"key 121\"\nkey_u \"key 117\"\nkey_i \"key 105\"\nkey_o \"key 111\"\n"
    "key_p \"key 112\"\nkey_lbracket \"key 91\"\nkey_rbracket \"key 93\"\nkey_enter \"key 13\"\n"
    "key_capslock \"key 301\"\nkey_a \"key 97\"\nkey_s \"key 115\"\nkey_d \"key 100\"\nkey_f \"key 102\"\n"
    "key_g \"key 103\"\nkey_h \"key 104\"\nkey_j \"key 106\"\nkey_k \"key 107\"\nkey_l \"key 108\"\n"
    "key_semicolon \"key 59\"\nkey_quote \"key 39\"\nkey_backslash \"key 92\"\nkey_lshift \"key 304\"\n"
    "key_lessthan \"key 60\"\nkey_z \"key 122\"\nkey_x \"key 120\"\nkey_c \"key 99\"\nkey_v \"key 118\"\n"
    "key_b \"key 98\"\nkey_n \"key 110\"\nkey_m \"key 109\"\nkey_comma \"key 44\"\nkey_period \"key 46\"\n"
    "key_slash \"key 47\"\nkey_rshift \"key 303\"\nkey_lctrl \"key 306\"\nkey_lalt \"key 308\"\n"
    "key_space \"key 32\"\nkey_ralt \"key 307\"\nkey_rctrl \"key 305\"\nkey_printscreen \"key 316\"\n"
    "key_scrolllock \"key 302\"\nkey_pause \"key 19\"\nkey_insert \"key 277\"\nkey_home \"key 278\"\n"
    "key_pageup \"key 280\"\nkey_delete \"key 127\"\nkey_end \"key 279\"\nkey_pagedown \"key 281\"\n"
    "key_up \"key 273\"\nkey_left \"key 276\"\nkey_down \"key 274\"\nkey_right \"key 275\"\n"
    "key_numlock \"key 300\"\nkey_kp_divide \"key 267\"\nkey_kp_multiply \"key 268\"\nkey_kp_minus \"key 269\"\n"
    "key_kp_7 \"key 263\"\nkey_kp_8 \"key 264\"\nkey_kp_9 \"key 265\"\nkey_kp_plus \"key 270\"\n"
    "key_kp_4 \"key 260\"\nkey_kp_5 \"key 261\"\nkey_kp_6 \"key 262\"\nkey_kp_1 \"key 257\"\n"
    "key_kp_2 \"key 258\"\nkey_kp_3 \"key 259\"\nkey_kp_enter \"key 271\"\nkey_kp_0 \"key 256\"\n"
    "key_kp_period \"key 266\"\n";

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

void dos_sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

/* dos_find_tool:
 *  the program NAME on PATH, or "".
 */
std::string dos_find_tool(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string dir = all.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

/* dos_spawn:
 *  starts argv with the environment's variables changed as env says (an
 *  empty value removes one), standard input from /dev/null and standard
 *  output and error into log (appended); its pid, or -1.  extra_fd, when
 *  not -1, stays open in the child.
 */
pid_t dos_spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const std::string& log, int extra_fd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in >= 0)
        dup2(in, 0);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; fd++)
        if (fd != extra_fd)
            close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

/* dos_wait:
 *  waits for a child at most ms milliseconds; its exit status, or -1 while
 *  it runs.
 */
int dos_wait(pid_t pid, int ms)
{
    const auto until = DosClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (got < 0)
            return 255;
        if (DosClock::now() >= until)
            return -1;
        dos_sleep_ms(20);
    }
}

void dos_stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (dos_wait(pid, 2000) < 0) {
        kill(pid, SIGKILL);
        dos_wait(pid, 2000);
    }
}

bool dos_read_file(const std::string& path, std::string* out)
{
    std::vector<std::uint8_t> bytes;
    const bool ok = files_read(path, &bytes);
    out->assign(bytes.begin(), bytes.end());
    return ok;
}

/* dos_text_utf8:
 *  what a DOS program wrote, as `hanframe run` prints a result: each line
 *  a mixed string (ASCII, and Johab codes of two bytes) in UTF-8, DOS's
 *  "\r\n" as "\n".
 */
std::string dos_text_utf8(const std::string& bytes)
{
    std::string out, line;
    auto flush = [&](bool end) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += runner_text_utf8(reinterpret_cast<const std::uint8_t*>(line.c_str()));
        if (end)
            out += '\n';
        line.clear();
    };
    for (const char c : bytes) {
        if (c == '\n')
            flush(true);
        else if (c != 0)
            line += c;
    }
    if (!line.empty())
        flush(false);
    return out;
}

/* A screenshot, as --png of `hanframe run` writes its frames. */
struct DosScreen {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

/* One run of DOSBox: the scratch folder, the processes, what they need. */
struct DosSession {
    std::string scratch;
    std::string display;
    pid_t xvfb = -1, dosbox = -1;
    std::string xdotool, import, window;
    std::size_t shots_seen = 0;
    DosClock::time_point deadline;

    ~DosSession()
    {
        dos_stop(dosbox);
        dos_stop(xvfb);
        if (!scratch.empty() && std::getenv("HANFRAME_DOS_KEEP")) {
            std::fprintf(stderr, "%s: DOSBox's folder is %s\n", report_name(), scratch.c_str());
        } else if (!scratch.empty()) {
            std::error_code ec;
            fs::remove_all(scratch, ec);
        }
    }

    bool running()
    {
        if (dosbox <= 0)
            return false;
        const int status = dos_wait(dosbox, 0);
        if (status >= 0)
            dosbox = -1;
        return status < 0;
    }

    bool xdo(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{xdotool};
        argv.insert(argv.end(), args.begin(), args.end());
        std::map<std::string, std::string> env{{"DISPLAY", display}};
        const pid_t pid = dos_spawn(argv, env, scratch + "/xdotool.log");
        if (pid <= 0)
            return false;
        const int status = dos_wait(pid, 10000);
        if (status < 0)
            dos_stop(pid);
        return status == 0;
    }

    /* shot:
     *  the window as it is now (ImageMagick's import reads it from the X
     *  server: no key is pressed for it, so none can reach the program);
     *  false when DOSBox ended or no picture came.
     */
    bool shot(DosScreen* screen, std::string* error)
    {
        if (!running())
            return false;
        const std::string path = scratch + "/shot-" + std::to_string(shots_seen++) + ".png";
        const pid_t pid = dos_spawn({import, "-window", window, "-silent", "PNG8:" + path}, {{"DISPLAY", display}},
                                    scratch + "/import.log");
        if (pid <= 0)
            return false;
        const int status = dos_wait(pid, 10000);
        if (status < 0)
            dos_stop(pid);
        PngIndexed png;
        const bool read = status == 0 && png_read_indexed(path, &png, error);
        std::error_code ec;
        fs::remove(path, ec);
        if (!read)
            return false;
        screen->width = png.width;
        screen->height = png.height;
        screen->rgb.resize(static_cast<std::size_t>(png.width) * png.height * 3);
        for (std::size_t i = 0; i < png.pixels.size(); i++) {
            for (int c = 0; c < 3; c++) {
                const std::uint8_t v = png.palette[png.pixels[i] * 3 + c] >> 2;
                screen->rgb[i * 3 + c] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
            }
        }
        return true;
    }

    /* settled:
     *  a screenshot in the 640x480 mode that has stayed the same for
     *  DOS_SETTLE_MS (a program loading a picture behind a black screen, or
     *  fading one in, has not settled); the last one taken once
     *  DOS_SETTLE_LIMIT_MS have passed (a blinking cursor never settles).
     *  False when none came in the graphics mode.
     */
    bool settled(DosScreen* screen, std::string* error)
    {
        const auto start = DosClock::now();
        auto since = start;
        bool have = false;
        for (;;) {
            DosScreen now;
            if (!shot(&now, error))
                break;
            const auto at = DosClock::now();
            if (now.width == 640 && now.height == 480) {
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
            dos_sleep_ms(100);
        }
        return have;
    }

    /* wait_graphics:
     *  until the screen is in the 640x480 mode (false when DOSBox ended
     *  first or the deadline passed).
     */
    bool wait_graphics()
    {
        std::string error;
        while (DosClock::now() < deadline) {
            DosScreen s;
            if (shot(&s, &error) && s.width == 640 && s.height == 480)
                return true;
            if (!running())
                return false;
            dos_sleep_ms(150);
        }
        return false;
    }

    /* press:
     *  one key of the script, as a person presses it: Shift and Ctrl held
     *  around it when the script says so.
     */
    bool press(const HostScriptKey& key)
    {
        if (key.make == 0) { /* {Wait} */
            dos_sleep_ms(DOS_WAIT_MS);
            return true;
        }
        const char* keysym = nullptr;
        for (const DosKeysym& k : dos_keysyms)
            if (k.make == key.make && k.extended == key.extended)
                keysym = k.keysym;
        if (!keysym)
            return false;
        /* Each change comes a pass of the program's loop after the one
         * before: an editor that presents a frame between keys sees Shift
         * held when its key comes, and the key before this one taken. */
        bool ok = true;
        if (key.ctrl) {
            ok = xdo({"keydown", "--window", window, "Control_L"});
            dos_sleep_ms(DOS_KEY_GAP_MS);
        }
        if (key.shift) {
            ok = ok && xdo({"keydown", "--window", window, "Shift_L"});
            dos_sleep_ms(DOS_KEY_GAP_MS);
        }
        ok = ok && xdo({"key", "--window", window, keysym});
        if (key.shift || key.ctrl) {
            /* As the emulated PC's typist does, Shift and Ctrl stay down a
             * while after their key: a program busy when the key came still
             * finds them held when it gets to the key. */
            dos_sleep_ms(3 * DOS_KEY_GAP_MS);
            if (key.shift)
                ok = xdo({"keyup", "--window", window, "Shift_L"}) && ok;
            if (key.ctrl)
                ok = xdo({"keyup", "--window", window, "Control_L"}) && ok;
        }
        dos_sleep_ms(key.make == 0x1C ? 2 * DOS_KEY_GAP_MS : DOS_KEY_GAP_MS);
        return ok;
    }
};

bool dos_write_png(const std::string& path, const DosScreen& s)
{
    std::string error;
    if (!png_write_rgb(path, s.rgb.data(), s.width, s.height, &error)) {
        report_warn("%s", error.c_str());
        return false;
    }
    return true;
}

/* dos_is_83:
 *  whether a file name is one DOS can open as it stands: up to 8
 *  characters, a dot and up to 3, none of them a blank or one DOS keeps
 *  for itself.
 */
bool dos_is_83(const std::string& name)
{
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
        return false;
    for (const char c : base + ext) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b >= 0x7F || std::strchr("\"*+,/:;<=>?[\\]|", c))
            return false;
    }
    return true;
}

std::string dos_upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct DosOptions {
    std::string program;
    std::vector<HostScriptKey> keys;
    std::uint8_t mode = 0; /* the editor's mode, followed through the script */
    std::vector<std::pair<std::size_t, std::string>> pngs; /* 0: the last frame */
    std::string dir;
    std::string cycles = "max";
    int memory = 16; /* DOSBox's memsize, MB */
    int timeout = 60;
    std::vector<std::string> args;
    std::string layout; /* --layout: given to the program, and --hangul types in it */
};

/* dos_parse:
 *  the command line into *o; false after the one line of an error.
 */
bool dos_parse(int argc, char** argv, DosOptions* o)
{
    /* --layout first, wherever it stands, so that --hangul types in it. */
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
        if (std::strcmp(argv[i], "--layout") != 0)
            continue;
        ImeLayoutId layout;
        if (i + 1 >= argc) {
            report_warn("--layout wants a value");
            return false;
        }
        if (!ime_layout_from_name(argv[++i], &layout)) {
            report_warn("--layout wants 2, 390 or 3final, not '%s'", argv[i]);
            return false;
        }
        ime_set_layout(layout);
        o->layout = argv[i];
    }
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--") {
            for (i++; i < argc; i++)
                o->args.push_back(argv[i]);
            break;
        }
        if (a == "--layout") {
            i++; /* taken above */
            continue;
        }
        if (a == "--keys" || a == "--hangul" || a == "--png" || a == "--png-at" || a == "--dir" ||
            a == "--cycles" || a == "--memory" || a == "--timeout") {
            if (!has_value) {
                report_warn("%s wants a value", a.c_str());
                return false;
            }
            const std::string v = argv[++i];
            if (a == "--keys") {
                std::string error;
                const std::size_t before = o->keys.size();
                if (!runner_script_parse(v, &o->keys, &error)) {
                    report_warn("%s", error.c_str());
                    return false;
                }
                for (std::size_t k = before; k < o->keys.size(); k++)
                    if (o->keys[k].make == IME_KEY_SPACE && o->keys[k].shift)
                        o->mode ^= 1;
            } else if (a == "--hangul") {
                std::vector<ImeKey> keys;
                const ImeKeysResult r = ime_utf8_to_keys(v.c_str(), o->mode, &keys);
                if (!r.ok) {
                    report_warn("no key types %s at byte %zu of the --hangul text",
                                runner_text_char_at(v.c_str(), r.offset).c_str(), r.offset);
                    return false;
                }
                for (const ImeKey& k : keys)
                    o->keys.push_back(HostScriptKey{k.code, 0, k.shift, 0});
                o->mode = r.mode;
            } else if (a == "--png") {
                o->pngs.emplace_back(0, v);
            } else if (a == "--png-at") {
                const std::size_t colon = v.find(':');
                char* end = nullptr;
                const unsigned long long n = colon != std::string::npos && colon > 0
                                                 ? std::strtoull(v.c_str(), &end, 10)
                                                 : 0;
                if (colon == std::string::npos || end != v.c_str() + colon || n == 0 || n > 100000 ||
                    colon + 1 == v.size()) {
                    report_warn("--png-at wants N:FILE with N a key of the script from 1, not '%s'", v.c_str());
                    return false;
                }
                o->pngs.emplace_back(static_cast<std::size_t>(n), v.substr(colon + 1));
            } else if (a == "--dir") {
                o->dir = v;
            } else if (a == "--cycles") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                if (v == "max" || v == "auto") {
                    o->cycles = v;
                } else if (*end != 0 || n < 100 || n > 2000000) {
                    report_warn("--cycles wants max, auto or a number of cycles a millisecond from 100, not '%s'",
                                v.c_str());
                    return false;
                } else {
                    o->cycles = "fixed " + std::to_string(n);
                }
            } else if (a == "--memory") {
                /* DOSBox 0.74 takes 1 to 63 MB; the heap is all of it but
                 * the program's image (under a MB of it). */
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                if (*end != 0 || n < 1 || n > 63) {
                    report_warn("--memory wants megabytes from 1 to 63 (DOSBox's memsize), not '%s'", v.c_str());
                    return false;
                }
                o->memory = static_cast<int>(n);
            } else {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                if (*end != 0 || n < 1 || n > 3600) {
                    report_warn("--timeout wants seconds from 1 to 3600, not '%s'", v.c_str());
                    return false;
                }
                o->timeout = static_cast<int>(n);
            }
        } else if (a.rfind("--", 0) == 0) {
            report_warn("unknown option '%s' (see hanframe dos --help; put the program's own after --)", a.c_str());
            return false;
        } else if (o->program.empty()) {
            o->program = a;
        } else {
            o->args.push_back(a);
        }
    }
    if (o->program.empty()) {
        report_warn("no program to run (hanframe dos PROGRAM.EXE ...)");
        return false;
    }
    for (const auto& [n, path] : o->pngs)
        if (n > o->keys.size() + 1) {
            report_warn("--png-at %zu: the key script has %zu keys (N goes to %zu, after the script)", n,
                        o->keys.size(), o->keys.size() + 1);
            return false;
        }
    return true;
}

/* dos_tail:
 *  the program's arguments as DOS's command tail (a blank first, each
 *  argument with a blank in quotes); false when DOS cannot hold them.
 */
bool dos_tail(const std::vector<std::string>& args, std::string* tail)
{
    tail->clear();
    for (const std::string& a : args) {
        if (a.find_first_of("\"\r\n") != std::string::npos) {
            report_warn("the argument '%s' has a character a DOS command line cannot carry", a.c_str());
            return false;
        }
        *tail += ' ';
        *tail += a.empty() || a.find_first_of(" \t") != std::string::npos ? "\"" + a + "\"" : a;
    }
    if (tail->size() > DOS_TAIL_MAX) {
        report_warn("the arguments take %zu characters, and a DOS command line holds %zu", tail->size(), DOS_TAIL_MAX);
        return false;
    }
    return true;
}

int dos_run(int argc, char** argv)
{
    DosOptions o;
    if (!dos_parse(argc, argv, &o))
        return 2;

    /* The program, its folder, and the folder it runs from. */
    std::error_code ec;
    const fs::path program = fs::absolute(o.program, ec);
    if (ec || !fs::is_regular_file(program, ec))
        return report_fail("%s: no such program", o.program.c_str());
    const std::string exe = program.filename().string();
    if (!dos_is_83(exe))
        return report_fail("%s: DOS cannot start a program whose name is not 8.3 (NAME.EXE)", exe.c_str());
    const fs::path program_dir = fs::canonical(program.parent_path(), ec);
    const fs::path run_dir = o.dir.empty() ? program_dir : fs::canonical(o.dir, ec);
    if (ec || !fs::is_directory(run_dir))
        return report_fail("--dir %s is not a folder", o.dir.c_str());
    for (const fs::path& p : {run_dir, program_dir})
        if (p.string().find('"') != std::string::npos)
            return report_fail("%s: DOSBox cannot mount a folder whose path has a '\"'", p.string().c_str());
    /* The layout goes to the program's runner, which takes it as the host's
     * does; the program's own arguments follow a "--". */
    std::vector<std::string> args;
    if (!o.layout.empty()) {
        args = {"--layout", o.layout};
        if (!o.args.empty())
            args.push_back("--");
    }
    args.insert(args.end(), o.args.begin(), o.args.end());
    std::string tail;
    if (!dos_tail(args, &tail))
        return 2;
    const bool same_dir = program_dir == run_dir;
    const std::string dos_path = std::string(same_dir ? "C:\\" : "E:\\") + dos_upper(exe);
    if (dos_path.size() >= DOS_HELPER_FIELD)
        return report_fail("%s: the program's name is too long for DOS", exe.c_str());

    /* What it takes: DOSBox always; an X server and a typist to type keys
     * or take pictures. */
    const bool need_x = !o.keys.empty() || !o.pngs.empty();
    DosSession s;
    const std::string dosbox = dos_find_tool("dosbox");
    if (dosbox.empty())
        return report_fail("DOSBox is missing: install Debian's dosbox");
    std::string xvfb;
    if (need_x) {
        xvfb = dos_find_tool("Xvfb");
        if (xvfb.empty())
            return report_fail("Xvfb is missing: install Debian's xvfb");
        s.xdotool = dos_find_tool("xdotool");
        if (s.xdotool.empty())
            return report_fail("xdotool is missing: install Debian's xdotool");
        s.import = dos_find_tool("import");
        if (s.import.empty())
            return report_fail("ImageMagick's import is missing: install Debian's imagemagick");
    }

    /* The scratch folder: D: (the helper, what it writes), DOSBox's home,
     * its configuration and key bindings, the screenshots. */
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hanframe-dos-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return report_fail("cannot make a scratch folder: %s", std::strerror(errno));
    s.scratch = pattern;
    fs::create_directories(s.scratch + "/d", ec);
    fs::create_directories(s.scratch + "/home", ec);

    std::string helper(reinterpret_cast<const char*>(dos_helper_code), sizeof dos_helper_code);
    std::string field(DOS_HELPER_FIELD, '\0');
    field.replace(0, dos_path.size(), dos_path);
    helper += field;
    std::string tail_field(DOS_HELPER_FIELD, '\0');
    tail_field[0] = static_cast<char>(tail.size());
    tail_field.replace(1, tail.size(), tail);
    tail_field[1 + tail.size()] = '\r';
    helper += tail_field;
    std::string error;
    if (!files_write(s.scratch + "/d/HFRUN.COM", helper.data(), helper.size(), &error) ||
        !files_write(s.scratch + "/dosbox.map", dos_mapper, sizeof dos_mapper - 1, &error))
        return report_fail("%s", error.c_str());

    std::string conf = "[sdl]\nmapperfile=" + s.scratch + "/dosbox.map\noutput=surface\nautolock=false\n"
                       "[dosbox]\nmachine=svga_s3\nmemsize=" + std::to_string(o.memory) + "\n"
                       "[render]\nframeskip=0\nscaler=none\naspect=false\n[cpu]\ncore=normal\ncycles=" + o.cycles + "\n"
                       "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
                       "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n"
                       "[dos]\nxms=true\nems=true\n[autoexec]\n"
                       "mount c \"" + run_dir.string() + "\"\n"
                       "mount d \"" + s.scratch + "/d\"\n";
    if (!same_dir)
        conf += "mount e \"" + program_dir.string() + "\"\n";
    conf += "c:\nD:\\HFRUN.COM\nexit\n";
    if (!files_write(s.scratch + "/dosbox.conf", conf.data(), conf.size(), &error))
        return report_fail("%s", error.c_str());

    s.deadline = DosClock::now() + std::chrono::seconds(o.timeout);
    std::map<std::string, std::string> env{{"HOME", s.scratch + "/home"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (need_x) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0)
            return report_fail("cannot start Xvfb: %s", std::strerror(errno));
        s.xvfb = dos_spawn({xvfb, "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp"},
                           {}, s.scratch + "/xvfb.log", pipe_fds[1]);
        close(pipe_fds[1]);
        std::string number;
        char c;
        fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
        const auto until = DosClock::now() + std::chrono::seconds(10);
        while (DosClock::now() < until) {
            const ssize_t n = read(pipe_fds[0], &c, 1);
            if (n == 1 && c == '\n')
                break;
            if (n == 1)
                number += c;
            else if (n == 0)
                break;
            else
                dos_sleep_ms(10);
        }
        close(pipe_fds[0]);
        if (number.empty())
            return report_fail("Xvfb did not start (see its messages with HANFRAME_DOS_KEEP=1)");
        s.display = ":" + number;
        env["DISPLAY"] = s.display;
    } else {
        env["SDL_VIDEODRIVER"] = "dummy";
    }
    s.dosbox = dos_spawn({dosbox, "-conf", s.scratch + "/dosbox.conf"}, env, s.scratch + "/dosbox.log");
    if (s.dosbox < 0)
        return report_fail("cannot start DOSBox: %s", std::strerror(errno));

    std::map<std::size_t, DosScreen> taken; /* by key number; 0: the last frame */
    bool have_last = false;
    DosScreen last;
    if (need_x) {
        /* DOSBox's window, once it has one. */
        const std::string found = s.scratch + "/window.txt";
        const pid_t search = dos_spawn({s.xdotool, "search", "--sync", "--pid", std::to_string(s.dosbox), "--name",
                                        "DOSBox"},
                                       {{"DISPLAY", s.display}}, found);
        const int searched = dos_wait(search, 20000);
        if (searched != 0) {
            if (searched < 0)
                dos_stop(search);
            return report_fail("DOSBox opened no window");
        }
        std::string text;
        dos_read_file(found, &text);
        s.window = text.substr(0, text.find('\n'));
        s.xdo({"windowfocus", "--sync", s.window});

        if (!o.keys.empty()) {
            /* Keys go in once the program is in the graphics mode and its
             * screen has settled: one typed before it waits would be lost. */
            if (s.wait_graphics()) {
                DosScreen first;
                s.settled(&first, &error);
            }
            const std::size_t count = o.keys.size();
            for (std::size_t k = 0; k < count && s.running(); k++) {
                const std::size_t number = k + 1;
                bool wanted = k + 1 == count && std::any_of(o.pngs.begin(), o.pngs.end(),
                                                            [](const auto& p) { return p.first == 0; });
                for (const auto& p : o.pngs)
                    wanted = wanted || p.first == number;
                if (wanted) {
                    DosScreen screen;
                    if (s.settled(&screen, &error)) {
                        taken[number] = screen;
                        if (k + 1 == count) {
                            last = screen;
                            have_last = true;
                        }
                    }
                }
                /* xdotool fails on the key's release too when the key ended
                 * the program and DOSBox with it: only a DOSBox that still
                 * runs did not take it. */
                if (!s.press(o.keys[k]) && s.running())
                    return report_fail("DOSBox's window did not take the key %zu of the script", number);
                if (DosClock::now() > s.deadline)
                    break;
            }
            for (const auto& p : o.pngs)
                if (p.first == count + 1) {
                    DosScreen screen;
                    if (s.settled(&screen, &error))
                        taken[count + 1] = screen;
                }
        } else {
            /* No keys: the last screen in the graphics mode while it runs. */
            while (s.running() && DosClock::now() < s.deadline) {
                DosScreen screen;
                if (s.shot(&screen, &error) && screen.width == 640 && screen.height == 480) {
                    last = screen;
                    have_last = true;
                }
                dos_sleep_ms(150);
            }
        }
    }

    /* The end of the run. */
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(s.deadline - DosClock::now()).count();
    const int dosbox_status = s.dosbox > 0 ? dos_wait(s.dosbox, left > 0 ? static_cast<int>(left) : 0) : 0;
    if (s.dosbox > 0 && dosbox_status < 0) {
        report_warn("%s did not end within %d s%s (--timeout)", exe.c_str(), o.timeout,
                    o.keys.empty() ? "" : ", after the key script");
        return 3;
    }
    s.dosbox = -1;

    std::string out, err, st;
    dos_read_file(s.scratch + "/d/OUT.TXT", &out);
    dos_read_file(s.scratch + "/d/ERR.TXT", &err);
    std::fputs(dos_text_utf8(out).c_str(), stdout);
    std::fflush(stdout);
    std::fputs(dos_text_utf8(err).c_str(), stderr);
    if (!dos_read_file(s.scratch + "/d/ST.TXT", &st) || st.size() < 2)
        return report_fail("DOSBox ended before %s did (see DOSBox's messages with HANFRAME_DOS_KEEP=1)", exe.c_str());
    if (st[1] != 0)
        return report_fail("DOS could not start %s (error %u)", exe.c_str(), static_cast<unsigned char>(st[0]));

    bool pictures_ok = true;
    for (const auto& [n, path] : o.pngs) {
        const std::size_t key = n == 0 ? o.keys.size() : n;
        const DosScreen* screen = nullptr;
        if (n == 0 && have_last)
            screen = &last;
        else if (n != 0 && taken.count(key))
            screen = &taken[key];
        if (!screen) {
            report_warn("%s showed no 640x480 screen to write to %s", exe.c_str(), path.c_str());
            pictures_ok = false;
        } else if (!dos_write_png(path, *screen)) {
            pictures_ok = false;
        }
    }
    const int status = static_cast<unsigned char>(st[0]);
    return status != 0 || pictures_ok ? status : 1;
}

const HfCommandRegistrar dos_command(
    {"dos",
     "PROGRAM.EXE [--keys SCRIPT] [--hangul TEXT] [--png FILE] [--png-at N:FILE] [--dir DIR]\n"
     "             [--layout 2|390|3final] [--cycles N] [--memory MB] [--timeout S] [-- ARGS]",
     "run a DOS program in DOSBox with no window on the screen (on an Xvfb of its own), typing the\n"
     "             key scripts of hanframe run; prints what the program wrote (Johab as UTF-8) and\n"
     "             exits with its ERRORLEVEL; --png is the screen when the last key comes, --png-at N\n"
     "             when the Nth does; DIR (default the program's folder) is C:",
     dos_run});

} // namespace
