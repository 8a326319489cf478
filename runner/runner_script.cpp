// runner_script.cpp - key scripts: what the headless typist types.
//
// A script is US-layout characters, each typed by the key that types it on
// a US keyboard (Shift held for upper-case letters and shifted symbols),
// and key names in braces.  {Wait} is a step of the typist without a key.
// Keys joined by + in braces ({f+j+m}) are a chord: held down together.
// {Move:X,Y}, {Click:X,Y}, {Press:X,Y} and {Release:X,Y} are steps of the
// mouse at pixel (X, Y) of the 640x480 screen, with its left button.
// The --keys and --hangul options of every command that types a script
// add to one through the calls at the end.
#include <cstdio>

#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "report/report.h"
#include "runner/runner.h"
#include "runner/runner_text.h"

namespace {

/* runner_script_pointer:
 *  a name in braces that is a step of the mouse, "Click:120,30", into
 *  *step; false for a name that is none.  A step whose place is no pixel
 *  of the screen leaves its reason in *error.
 */
bool runner_script_pointer(const std::string& name, HostScriptKey* step, std::string* error)
{
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string what = name.substr(0, colon);
    const HostPointerStep kind = runner_pointer_of_name(what);
    if (kind == HOST_POINTER_NONE)
        return false;
    /* X,Y: two whole numbers, 0-639 and 0-479, nothing else. */
    int xy[2] = {-1, -1};
    std::size_t at = colon + 1;
    for (int k = 0; k < 2; k++) {
        std::size_t digits = 0;
        int v = 0;
        while (at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 4) {
            v = v * 10 + (name[at++] - '0');
            digits++;
        }
        if (digits == 0 || (k == 0 && (at >= name.size() || name[at++] != ',')))
            break;
        xy[k] = v;
    }
    if (at != name.size() || xy[0] < 0 || xy[1] < 0 || xy[0] > 639 || xy[1] > 479) {
        *error = "{" + what + ":X,Y} wants a pixel of the 640x480 screen, X 0-639 and Y 0-479";
        return true;
    }
    *step = HostScriptKey{0, 0, 0, 0, kind, static_cast<std::int16_t>(xy[0]), static_cast<std::int16_t>(xy[1])};
    return true;
}

/* runner_script_printable:
 *  a part of a script as it can stand in a one-line message: control
 *  characters become \xNN.
 */
std::string runner_script_printable(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string runner_script_key_names()
{
    std::string names = "Wait";
    std::size_t count;
    const RunnerKeyName* table = runner_key_names(&count);
    for (std::size_t i = 0; i < count; i++)
        names += std::string(" ") + table[i].name;
    const RunnerPointerName* pointers = runner_pointer_names(&count);
    for (std::size_t i = 0; i < count; i++)
        names += std::string(" ") + pointers[i].name + ":X,Y";
    return names;
}

bool runner_script_parse(const std::string& script, std::vector<HostScriptKey>* keys, std::string* error)
{
    for (std::size_t i = 0; i < script.size(); i++) {
        const char c = script[i];
        if (c != '{') {
            const RunnerCharKey k = runner_key_of_char(c);
            if (!k.key.make) {
                *error = "no key types " + runner_text_char_at(script.c_str(), i) + " at byte " + std::to_string(i) +
                         " of the key script";
                return false;
            }
            keys->push_back(HostScriptKey{k.key.make, k.key.extended, k.shift, 0});
            continue;
        }
        const std::size_t close = script.find('}', i);
        if (close == std::string::npos) {
            *error = "the key script has '{' without '}' at byte " + std::to_string(i);
            return false;
        }
        std::string name = script.substr(i + 1, close - i - 1);
        std::uint8_t shift = 0, ctrl = 0;
        for (;;) {
            if (name.rfind("Shift+", 0) == 0 && name.size() > 6) {
                shift = 1;
                name = name.substr(6);
            } else if (name.rfind("Ctrl+", 0) == 0 && name.size() > 5) {
                ctrl = 1;
                name = name.substr(5);
            } else {
                break;
            }
        }
        if (name == "Wait" && !shift && !ctrl) {
            keys->push_back(HostScriptKey{0, 0, 0, 0});
            i = close;
            continue;
        }
        HostScriptKey step{0, 0, 0};
        if (!shift && runner_script_pointer(name, &step, error)) {
            if (!error->empty())
                return false;
            keys->push_back(step);
            i = close;
            continue;
        }
        /* One key, or the keys of a chord joined by + ("+" alone is the
         * key of +). */
        std::vector<std::string> parts;
        for (std::size_t from = 0; name.size() > 1 && from <= name.size();) {
            const std::size_t plus = name.find('+', from);
            parts.push_back(name.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
            if (plus == std::string::npos)
                break;
            from = plus + 1;
        }
        if (parts.size() < 2)
            parts.assign(1, name);
        const std::size_t first = keys->size();
        for (const std::string& part : parts) {
            const HostPcKey named = runner_key_of_name(part);
            HostScriptKey key{named.make, named.extended, shift, ctrl};
            if (!key.make && part.size() == 1) {
                const RunnerCharKey k = runner_key_of_char(part[0]);
                key = HostScriptKey{k.key.make, k.key.extended, static_cast<std::uint8_t>(shift | k.shift), ctrl};
            }
            if (!key.make) {
                keys->resize(first);
                *error = "unknown key {" + runner_script_printable(script.substr(i + 1, close - i - 1)) +
                         "} in the key script (the names, which are case-sensitive: " + runner_script_key_names() +
                         ", a single character, Shift+ or Ctrl+ before any of them, and keys joined by + for a chord)";
                return false;
            }
            keys->push_back(key);
        }
        for (std::size_t k = first; k + 1 < keys->size(); k++)
            (*keys)[k].with_next = 1;
        i = close;
    }
    return true;
}

bool runner_script_add_keys(RunnerScript* script, const char* text)
{
    std::string error;
    const std::size_t before = script->keys.size();
    if (!runner_script_parse(text, &script->keys, &error)) {
        report_warn("%s", error.c_str());
        return false;
    }
    for (std::size_t k = before; k < script->keys.size(); k++)
        if (script->keys[k].make == IME_KEY_SPACE && script->keys[k].shift)
            script->mode ^= 1;
    return true;
}

bool runner_script_add_hangul(RunnerScript* script, const char* text)
{
    std::vector<ImeKey> keys;
    const ImeKeysResult r = ime_utf8_to_keys(text, script->mode, &keys);
    if (!r.ok) {
        report_warn("no key types %s at byte %zu of the --hangul text", runner_text_char_at(text, r.offset).c_str(),
                    r.offset);
        return false;
    }
    for (const ImeKey& k : keys)
        script->keys.push_back(HostScriptKey{k.code, 0, k.shift, 0});
    script->mode = r.mode;
    return true;
}
