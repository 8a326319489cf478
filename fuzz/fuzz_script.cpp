// fuzz_script.cpp - runner_script_parse, the key-script parser of
// `hanframe run`, on arbitrary bytes.
//
// A script that parses gives keys with a make code of a real key (1-7Fh)
// or {Wait} (make 0, no Shift), the extended flag and Shift as 0 or 1, and
// steps of the mouse on the screen's pixels; one that does not leaves a
// one-line reason and no keys beyond those before the fault.  Parsing the
// script again gives the same result.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runner/runner.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<HostScriptKey> keys;
    std::string error;
    const bool ok = runner_script_parse(script, &keys, &error);
    if (ok) {
        fuzz_check(error.empty(), "a script that parses left a reason");
        fuzz_check(keys.size() <= script.size(), "a script gave more keys than it has characters");
    } else {
        fuzz_check(!error.empty() && error.find('\n') == std::string::npos,
                   "a script that does not parse gave no one-line reason");
    }
    /* make 0 is {Wait}, a step of the typist without a key, or a step of
     * the mouse at a pixel of the screen. */
    for (const HostScriptKey& k : keys) {
        fuzz_check(k.make < 0x80 && k.extended <= 1 && k.shift <= 1 && (k.make != 0 || (!k.extended && !k.shift)),
                   "a parsed key is neither a key of the PC keyboard nor {Wait}");
        fuzz_check(k.pointer <= HOST_POINTER_CLICK && (k.pointer == HOST_POINTER_NONE || k.make == 0) &&
                       k.x >= 0 && k.x < 640 && k.y >= 0 && k.y < 480,
                   "a step of the mouse is off the screen, or a key besides");
    }
    std::vector<HostScriptKey> again;
    std::string again_error;
    fuzz_check(runner_script_parse(script, &again, &again_error) == ok && again.size() == keys.size() &&
                   again_error == error,
               "parsing the same script twice gave two results");
    return 0;
}
