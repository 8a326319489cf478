// key_names.cpp - hf_key_names: the runner's one table of key names,
// written out for the tests that type key scripts from outside the runner
// (the web pages' driver, and the DOS build's test of hanframe dos).
//
//   hf_key_names OUT
//
// One line a name or a character of a script, tab-separated: "name" or
// "char", the name (without braces) or the character, the PC key's make
// code in hex and whether it is extended (0 or 1), whether Shift is held
// with it, and the KeyboardEvent.code of a page's key at its place.  A key
// no page key gives ends the build with one line.  A step of the mouse
// ({Click:X,Y} and the others) is a line of kind "pointer", its name, and
// make 00, not extended, no Shift, no code ("-").
#include <cstdio>
#include <sstream>
#include <string>

#include "files/files.h"
#include "platform/web/web_keys.h"
#include "runner/runner.h"

namespace {

/* key_names_code:
 *  the page's name of the key at the PC key's place, or "".
 */
std::string key_names_code(HostPcKey key)
{
    std::istringstream codes(web_key_codes());
    for (std::string code; codes >> code;) {
        const HostPcKey k = web_pc_key_of_code(code.c_str());
        if (k.make == key.make && k.extended == key.extended)
            return code;
    }
    return "";
}

bool key_names_line(const char* kind, const std::string& token, HostPcKey key, int shift, std::string* out)
{
    const std::string code = key_names_code(key);
    if (code.empty()) {
        std::fprintf(stderr, "hf_key_names: no key of a page is at the place of %s '%s'\n", kind, token.c_str());
        return false;
    }
    char fields[32];
    std::snprintf(fields, sizeof fields, "\t%02X\t%d\t%d\t", key.make, key.extended, shift);
    *out += std::string(kind) + "\t" + token + fields + code + "\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hf_key_names OUT\n");
        return 2;
    }
    std::string out = "# kind\tname or character\tmake\textended\tshift\tKeyboardEvent.code\n";
    std::size_t count;
    const RunnerKeyName* names = runner_key_names(&count);
    for (std::size_t i = 0; i < count; i++)
        if (!key_names_line("name", names[i].name, names[i].key, 0, &out))
            return 1;
    for (int c = 0x20; c < 0x7F; c++) {
        const RunnerCharKey k = runner_key_of_char(static_cast<char>(c));
        if (k.key.make && !key_names_line("char", std::string(1, static_cast<char>(c)), k.key, k.shift, &out))
            return 1;
    }
    const RunnerPointerName* pointers = runner_pointer_names(&count);
    for (std::size_t i = 0; i < count; i++)
        out += std::string("pointer\t") + pointers[i].name + "\t00\t0\t0\t-\n";
    std::string error;
    if (!files_write(argv[1], out.data(), out.size(), &error)) {
        std::fprintf(stderr, "hf_key_names: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
