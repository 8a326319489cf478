// dos_x.cpp - an X server of the command's own (Xvfb), a window on it typed
// into with xdotool and read with ImageMagick's import.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "png/png_io.h"
#include "tools/hanframe/dos/dos_dosbox.h"

namespace {

/* How long the X server may take to start, a window to come, and one
 * call of a tool to end. */
constexpr int DOS_X_START_MS = 10000;
constexpr int DOS_X_WINDOW_MS = 20000;
constexpr int DOS_X_TOOL_MS = 10000;

bool dos_x_xdotool(DosX* x, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{x->xdotool};
    argv.insert(argv.end(), args.begin(), args.end());
    return dos_run_tool(argv, {{"DISPLAY", x->display}}, x->folder + "/xdotool.log", DOS_X_TOOL_MS);
}

} // namespace

std::string dos_x_find_tools(DosX* x)
{
    x->xvfb = dos_find_tool("Xvfb");
    if (x->xvfb.empty())
        return "Xvfb is missing: install Debian's xvfb";
    x->xdotool = dos_find_tool("xdotool");
    if (x->xdotool.empty())
        return "xdotool is missing: install Debian's xdotool";
    x->import = dos_find_tool("import");
    if (x->import.empty())
        return "ImageMagick's import is missing: install Debian's imagemagick";
    return "";
}

bool dos_x_start(DosX* x, const std::string& folder, std::string* error)
{
    x->folder = folder;
    /* Xvfb picks a free display and writes its number to the pipe. */
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        *error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return false;
    }
    x->server = dos_spawn({x->xvfb, "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", "1024x768x24",
                           "-nolisten", "tcp"},
                          {}, folder + "/xvfb.log", pipe_fds[1]);
    close(pipe_fds[1]);
    std::string number;
    char c;
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(DOS_X_START_MS);
    while (std::chrono::steady_clock::now() < until) {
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
    if (number.empty()) {
        *error = "Xvfb did not start (see its messages with HANFRAME_DOS_KEEP=1)";
        return false;
    }
    x->display = ":" + number;
    return true;
}

bool dos_x_find_window(DosX* x, pid_t pid, const char* name)
{
    const std::string found = x->folder + "/window.txt";
    if (!dos_run_tool({x->xdotool, "search", "--sync", "--pid", std::to_string(pid), "--name", name},
                      {{"DISPLAY", x->display}}, found, DOS_X_WINDOW_MS))
        return false;
    std::string text;
    dos_read_file(found, &text);
    x->window = text.substr(0, text.find('\n'));
    dos_x_xdotool(x, {"windowfocus", "--sync", x->window});
    return true;
}

bool dos_x_key(DosX* x, const char* keysym, DosKeyMotion motion)
{
    const char* action = motion == DosKeyMotion::DOWN ? "keydown" : motion == DosKeyMotion::UP ? "keyup" : "key";
    return dos_x_xdotool(x, {action, "--window", x->window, keysym});
}

bool dos_x_point(DosX* x, int px, int py)
{
    return dos_x_xdotool(x, {"mousemove", "--window", x->window, std::to_string(px), std::to_string(py)});
}

bool dos_x_button(DosX* x, DosKeyMotion motion)
{
    const char* action = motion == DosKeyMotion::DOWN ? "mousedown" : motion == DosKeyMotion::UP ? "mouseup" : "click";
    return dos_x_xdotool(x, {action, "1"});
}

bool dos_x_shot(DosX* x, DosScreen* screen)
{
    const std::string path = x->folder + "/shot-" + std::to_string(x->shots++) + ".png";
    const bool taken = dos_run_tool({x->import, "-window", x->window, "-silent", "PNG8:" + path},
                                    {{"DISPLAY", x->display}}, x->folder + "/import.log", DOS_X_TOOL_MS);
    PngIndexed png;
    const bool read = taken && png_read_indexed(path, &png);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!read)
        return false;
    dos_screen_from_indexed(png.pixels.data(), png.width, png.height, png.palette, screen);
    return true;
}

void dos_x_stop(DosX* x)
{
    dos_stop(x->server);
    x->server = -1;
}
