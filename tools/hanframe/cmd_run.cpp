// cmd_run.cpp - `hanframe run`: a program on the headless emulated PC.
//
// Runs the demo (or the showcase) on the stepped emulated PC, typing a key
// script into it, and writes frames as PNG.  Standard output holds the
// demo's sentence in UTF-8 on one line (and its Johab bytes in hex on a
// second with --johab), nothing else.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/demo.h"
#include "app/showcase.h"
#include "ime/ime_keys.h"
#include "platform/host/host.h"
#include "tools/hanframe/commands.h"

namespace {

struct RunProgram {
    const char* name;
    int (*run)();
    bool has_sentence;
};

const RunProgram run_programs[] = {
    {"demo", app_demo_run, true},
    {"showcase", app_showcase_run, false},
};

std::string run_absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

bool run_parse_frame(const char* arg, std::uint64_t* frame, std::string* path)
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

int run_run(int argc, char** argv)
{
    HostHeadlessOptions options;
    const RunProgram* program = &run_programs[0];
    std::string dir = HF_RUN_DIR;
    bool johab = false;
    std::uint8_t mode = 0; /* the editor's mode, followed through the script */
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--keys" && has_value) {
            std::string error;
            const std::size_t before = options.keys.size();
            if (!host_script_parse(argv[++i], &options.keys, &error))
                return hf_fail("run", "%s", error.c_str());
            for (std::size_t k = before; k < options.keys.size(); k++)
                if (options.keys[k].make == 0x39 && options.keys[k].shift)
                    mode ^= 1;
        } else if (arg == "--hangul" && has_value) {
            std::vector<ImeKey> keys;
            const ImeKeysResult r = ime_utf8_to_keys(argv[++i], mode, &keys);
            if (!r.ok)
                return hf_fail("run", "no key types the character at byte %zu of the --hangul text", r.offset + 1);
            for (const ImeKey& k : keys)
                options.keys.push_back(HostScriptKey{k.code, 0, k.shift});
            mode = r.mode;
        } else if (arg == "--png" && has_value) {
            options.pngs.emplace_back(0, run_absolute(argv[++i]));
        } else if (arg == "--png-at" && has_value) {
            std::uint64_t frame;
            std::string path;
            if (!run_parse_frame(argv[++i], &frame, &path))
                return hf_fail("run", "--png-at wants N:FILE with N a frame number from 1, not '%s'", argv[i]);
            options.pngs.emplace_back(frame, run_absolute(path));
        } else if (arg == "--johab") {
            johab = true;
        } else if (arg == "--dir" && has_value) {
            dir = argv[++i];
        } else if (arg == "--program" && has_value) {
            program = nullptr;
            for (const RunProgram& p : run_programs)
                if (!std::strcmp(p.name, argv[i + 1]))
                    program = &p;
            if (!program)
                return hf_fail("run", "unknown program '%s' (demo or showcase)", argv[i + 1]);
            i++;
        } else {
            return hf_fail("run", "unexpected argument '%s' (see hanframe run --help)", argv[i]);
        }
    }
    if (chdir(dir.c_str()) != 0)
        return hf_fail("run", "cannot enter %s: %s", dir.c_str(), std::strerror(errno));

    host_headless_configure(options);
    const int status = host_run(host_headless, PcEmuMode::STEPPED, program->run);
    std::string error;
    if (!host_headless_finish(&error))
        return hf_fail("run", "%s", error.c_str());
    if (status != 0)
        return status;
    if (program->has_sentence) {
        std::printf("%s\n", app_text_utf8(app_edit_buffer).c_str());
        if (johab)
            std::printf("%s\n", app_text_hex(app_edit_buffer).c_str());
    }
    return 0;
}

const HfCommandRegistrar run_command(
    {"run",
     "[--program demo|showcase] [--keys SCRIPT] [--hangul TEXT] [--png FILE] [--png-at N:FILE] [--johab] [--dir DIR]",
     "run the demo (or the showcase) headless, typing a key script: US-layout characters and\n"
     "             {Enter} {Backspace} {Right} {Shift+Space} {Shift+t} ...; prints the sentence",
     run_run});

} // namespace
