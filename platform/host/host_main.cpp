// host_main.cpp - hf_main on the host: a program on the emulated PC.
//
// Without a headless option the program runs in the SDL2 window on the
// real-time emulated PC.  With --headless, or any of --keys, --hangul, --png
// and --png-at, it runs on the stepped emulated PC, typing the key script
// and writing the frames asked for.  The runner's options:
//   --headless         run without a window
//   --keys SCRIPT      US-layout characters and {Enter} {Backspace} {Right}
//                      {Shift+Space} {Shift+t} ...; {Wait} is a step without a key
//   --hangul TEXT      Korean text, typed as its two-set keys
//   --png FILE         the last frame as PNG
//   --png-at N:FILE    frame N (from 1) as PNG
//   --johab            the result's bytes in hex on a second line
//   --dir DIR          run from DIR (where the fonts and pictures are)
//   --                 every argument after it goes to the program
// Every other argument goes to the program, in order, after its name.
// After a run that returned 0 the program's result, if it has one, is
// printed in UTF-8 on one line.  A bad option is one line on standard error
// and exit status 1.
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/utf8.h"
#include "ime/ime_keys.h"
#include "platform/host/host.h"

const char* host_runner_name = "hanframe";

namespace {

struct HostOption {
    const char* name;
    bool takes_value;
    bool headless; /* the option asks for the headless front end */
};

const HostOption host_options_table[] = {
    {"--headless", false, true}, {"--keys", true, true},   {"--hangul", true, true}, {"--png", true, true},
    {"--png-at", true, true},    {"--johab", false, false}, {"--dir", true, false},
};

const HostOption* host_main_find(const char* arg)
{
    for (const HostOption& o : host_options_table)
        if (!std::strcmp(o.name, arg))
            return &o;
    return nullptr;
}

std::string host_main_absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

bool host_main_parse_frame(const char* arg, std::uint64_t* frame, std::string* path)
{
    const char* colon = std::strchr(arg, ':');
    if (!colon || colon == arg)
        return false;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(arg, &end, 10);
    if (end != colon || n == 0 || !colon[1])
        return false;
    *frame = n;
    *path = colon + 1;
    return true;
}

/* host_main_fail:
 *  prints "NAME: MESSAGE" as the one line of an error and returns 1.
 */
__attribute__((format(printf, 1, 2))) int host_main_fail(const char* format, ...)
{
    std::fprintf(stderr, "%s: ", host_runner_name);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 1;
}

} // namespace

bool host_main_is_option(const char* arg, bool* takes_value)
{
    const HostOption* o = host_main_find(arg);
    if (o && takes_value)
        *takes_value = o->takes_value;
    return o != nullptr;
}

int hf_main(int argc, char** argv, const HfProgram& program)
{
    static std::string name;
    if (argc > 0 && argv[0]) {
        name = argv[0];
        const std::size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
    } else {
        name = program.name;
    }
    host_runner_name = name.c_str();

    HostHeadlessOptions options;
    bool headless = false, johab = false;
    std::string dir;
    std::vector<char*> program_argv{const_cast<char*>(program.name)};
    std::uint8_t mode = 0; /* the editor's mode, followed through the script */
    for (int i = 1; i < argc; i++) {
        const HostOption* o = host_main_find(argv[i]);
        if (!std::strcmp(argv[i], "--")) {
            for (i++; i < argc; i++)
                program_argv.push_back(argv[i]);
            break;
        }
        if (!o) {
            program_argv.push_back(argv[i]);
            continue;
        }
        if (o->takes_value && i + 1 >= argc)
            return host_main_fail("%s wants a value", o->name);
        headless = headless || o->headless;
        const std::string opt = o->name;
        const char* value = o->takes_value ? argv[++i] : nullptr;
        if (opt == "--keys") {
            std::string error;
            const std::size_t before = options.keys.size();
            if (!host_script_parse(value, &options.keys, &error))
                return host_main_fail("%s", error.c_str());
            for (std::size_t k = before; k < options.keys.size(); k++)
                if (options.keys[k].make == 0x39 && options.keys[k].shift)
                    mode ^= 1;
        } else if (opt == "--hangul") {
            std::vector<ImeKey> keys;
            const ImeKeysResult r = ime_utf8_to_keys(value, mode, &keys);
            if (!r.ok)
                return host_main_fail("no key types the character at byte %zu of the --hangul text", r.offset + 1);
            for (const ImeKey& k : keys)
                options.keys.push_back(HostScriptKey{k.code, 0, k.shift});
            mode = r.mode;
        } else if (opt == "--png") {
            options.pngs.emplace_back(0, host_main_absolute(value));
        } else if (opt == "--png-at") {
            std::uint64_t frame;
            std::string path;
            if (!host_main_parse_frame(value, &frame, &path))
                return host_main_fail("--png-at wants N:FILE with N a frame number from 1, not '%s'", value);
            options.pngs.emplace_back(frame, host_main_absolute(path));
        } else if (opt == "--johab") {
            johab = true;
        } else if (opt == "--dir") {
            dir = value;
        }
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        return host_main_fail("cannot enter %s: %s", dir.c_str(), std::strerror(errno));
    program_argv.push_back(nullptr);

    int status;
    if (headless) {
        host_headless_configure(options);
        status = host_run(host_headless, PcEmuMode::STEPPED, program.run, static_cast<int>(program_argv.size() - 1),
                          program_argv.data());
        std::string error;
        if (!host_headless_finish(&error))
            return host_main_fail("%s", error.c_str());
    } else {
        status = host_run(host_sdl2, PcEmuMode::REAL_TIME, program.run, static_cast<int>(program_argv.size() - 1),
                          program_argv.data());
    }
    if (status != 0)
        return status;
    const std::uint8_t* result = program.result ? program.result() : nullptr;
    if (result) {
        std::printf("%s\n", host_text_utf8(result).c_str());
        if (johab)
            std::printf("%s\n", host_text_hex(result).c_str());
    }
    return 0;
}

std::string host_text_utf8(const std::uint8_t* text)
{
    std::string out;
    for (std::size_t i = 0; text[i];) {
        if (text[i] < 0x80) {
            out += static_cast<char>(text[i++]);
            continue;
        }
        const std::uint8_t pair[3] = {text[i], text[i + 1], 0};
        char utf8[8];
        const HanConvResult r = han_johab_to_utf8(pair, utf8, sizeof utf8);
        out += r.status == HAN_CONV_OK ? std::string(utf8, r.length) : std::string("\xEF\xBF\xBD");
        if (!text[i + 1])
            break;
        i += 2;
    }
    return out;
}

std::string host_text_hex(const std::uint8_t* text)
{
    std::string out;
    char digits[3];
    for (std::size_t i = 0; text[i]; i++) {
        std::snprintf(digits, sizeof digits, "%02X", text[i]);
        out += digits;
    }
    return out;
}
