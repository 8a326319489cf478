// The page's key names (KeyboardEvent.code) give the PC keys the window
// gives for the same positions (SDL scancodes): both name a key by its USB
// HID usage, so each pair below is one physical key.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/web/web_keys.h"

namespace {

// One physical key under its two names: the browser's code string and the SDL scancode.
struct SamePosition {
    const char* code;
    int sdl;
};

// The names stand for positions, not for the letters printed there: KeyQ is the key at that place
// whatever the user's layout. The table must hold every key the page accepts and no other, because
// a later test compares it with the page's own list in both directions; a key added to the page
// needs a row here.
const SamePosition same_positions[] = {
    {"Escape", SDL_SCANCODE_ESCAPE},       {"Digit1", SDL_SCANCODE_1},
    {"Digit2", SDL_SCANCODE_2},            {"Digit3", SDL_SCANCODE_3},
    {"Digit4", SDL_SCANCODE_4},            {"Digit5", SDL_SCANCODE_5},
    {"Digit6", SDL_SCANCODE_6},            {"Digit7", SDL_SCANCODE_7},
    {"Digit8", SDL_SCANCODE_8},            {"Digit9", SDL_SCANCODE_9},
    {"Digit0", SDL_SCANCODE_0},            {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},        {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB},             {"KeyQ", SDL_SCANCODE_Q},
    {"KeyW", SDL_SCANCODE_W},              {"KeyE", SDL_SCANCODE_E},
    {"KeyR", SDL_SCANCODE_R},              {"KeyT", SDL_SCANCODE_T},
    {"KeyY", SDL_SCANCODE_Y},              {"KeyU", SDL_SCANCODE_U},
    {"KeyI", SDL_SCANCODE_I},              {"KeyO", SDL_SCANCODE_O},
    {"KeyP", SDL_SCANCODE_P},              {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET}, {"Enter", SDL_SCANCODE_RETURN},
    {"ControlLeft", SDL_SCANCODE_LCTRL},   {"KeyA", SDL_SCANCODE_A},
    {"KeyS", SDL_SCANCODE_S},              {"KeyD", SDL_SCANCODE_D},
    {"KeyF", SDL_SCANCODE_F},              {"KeyG", SDL_SCANCODE_G},
    {"KeyH", SDL_SCANCODE_H},              {"KeyJ", SDL_SCANCODE_J},
    {"KeyK", SDL_SCANCODE_K},              {"KeyL", SDL_SCANCODE_L},
    {"Semicolon", SDL_SCANCODE_SEMICOLON}, {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},     {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"Backslash", SDL_SCANCODE_BACKSLASH}, {"KeyZ", SDL_SCANCODE_Z},
    {"KeyX", SDL_SCANCODE_X},              {"KeyC", SDL_SCANCODE_C},
    {"KeyV", SDL_SCANCODE_V},              {"KeyB", SDL_SCANCODE_B},
    {"KeyN", SDL_SCANCODE_N},              {"KeyM", SDL_SCANCODE_M},
    {"Comma", SDL_SCANCODE_COMMA},         {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},         {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY}, {"AltLeft", SDL_SCANCODE_LALT},
    {"Space", SDL_SCANCODE_SPACE},         {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"F1", SDL_SCANCODE_F1},               {"F2", SDL_SCANCODE_F2},
    {"F3", SDL_SCANCODE_F3},               {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5},               {"F6", SDL_SCANCODE_F6},
    {"F7", SDL_SCANCODE_F7},               {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9},               {"F10", SDL_SCANCODE_F10},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR}, {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Numpad7", SDL_SCANCODE_KP_7},        {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},        {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"Numpad4", SDL_SCANCODE_KP_4},        {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},        {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"Numpad1", SDL_SCANCODE_KP_1},        {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3},        {"Numpad0", SDL_SCANCODE_KP_0},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD}, {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"F11", SDL_SCANCODE_F11},             {"F12", SDL_SCANCODE_F12},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"ControlRight", SDL_SCANCODE_RCTRL},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE}, {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
    {"AltRight", SDL_SCANCODE_RALT},       {"Home", SDL_SCANCODE_HOME},
    {"ArrowUp", SDL_SCANCODE_UP},          {"PageUp", SDL_SCANCODE_PAGEUP},
    {"ArrowLeft", SDL_SCANCODE_LEFT},      {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"End", SDL_SCANCODE_END},             {"ArrowDown", SDL_SCANCODE_DOWN},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},   {"Insert", SDL_SCANCODE_INSERT},
    {"Delete", SDL_SCANCODE_DELETE},       {"MetaLeft", SDL_SCANCODE_LGUI},
    {"MetaRight", SDL_SCANCODE_RGUI},      {"ContextMenu", SDL_SCANCODE_APPLICATION},
    {"Lang1", SDL_SCANCODE_LANG1},         {"Lang2", SDL_SCANCODE_LANG2},
};

std::vector<std::uint8_t> bytes_of(const char* code, bool down)
{
    std::vector<std::uint8_t> bytes;
    host_pc_key_bytes(web_pc_key_of_code(code), down, &bytes);
    return bytes;
}

} // namespace

TEST(WebKeys, EachPositionIsTheKeyTheWindowGives)
{
    for (const SamePosition& p : same_positions) {
        const HostPcKey web = web_pc_key_of_code(p.code);
        const HostPcKey window = host_pc_key_of_sdl(p.sdl);
        EXPECT_NE(web.make, 0) << p.code;
        EXPECT_EQ(web.make, window.make) << p.code;
        EXPECT_EQ(web.extended, window.extended) << p.code;
    }
}

TEST(WebKeys, ThePageTakesExactlyTheKeysItKnows)
{
    std::set<std::string> listed;
    std::istringstream codes(web_key_codes());
    // The list is one string of names parted by white space. A set would hide a repeated name, so
    // the result of insert is checked, and each name listed must also lead to a real key.
    for (std::string code; codes >> code;) {
        EXPECT_TRUE(listed.insert(code).second) << code << " listed twice";
        EXPECT_NE(web_pc_key_of_code(code.c_str()).make, 0) << code;
    }
    std::set<std::string> paired;
    for (const SamePosition& p : same_positions)
        paired.insert(p.code);
    // Comparing the sets catches both kinds of drift: a key the page takes that has no row in the
    // table, and a row whose name the page does not list.
    EXPECT_EQ(listed, paired);
}

TEST(WebKeys, NamesOfNoPcKeyGiveNoKey)
{
    // The lookup has to match the whole name exactly. These names differ from a real one in case,
    // stop short as "Key" does, or carry a trailing space; the others are keys or values the page
    // does not take, and the empty string is none either.
    for (const char* code : {"", "keya", "KEYA", "Key", "Fn", "Pause", "AudioVolumeUp", "KeyA ", "Unidentified"})
        EXPECT_EQ(web_pc_key_of_code(code).make, 0) << '"' << code << '"';
    // A null name must be answered with no key as well, not read as a string.
    EXPECT_EQ(web_pc_key_of_code(nullptr).make, 0);
}

// The earlier test only shows that page and window agree, so a mistake made in both would pass it.
// Here the bytes are written out for the keys listed.
TEST(WebKeys, TheKeysTheProgramsReadSendTheirSetOneBytes)
{
    // The release bytes are called brk because break is a C++ keyword.
    struct Case {
        const char* code;
        std::vector<std::uint8_t> make, brk;
    };
    // In scan code set 1 a release is the make code with its top bit set: 0x2A becomes 0xAA and
    // 0x01 becomes 0x81. An extended key sends the prefix 0xE0 unchanged both times and sets the
    // bit in the second byte only, so E0 4B becomes E0 CB.
    const Case cases[] = {
        {"ShiftLeft", {0x2A}, {0xAA}},        {"Space", {0x39}, {0xB9}},
        {"ArrowLeft", {0xE0, 0x4B}, {0xE0, 0xCB}}, {"ArrowRight", {0xE0, 0x4D}, {0xE0, 0xCD}},
        {"ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},   {"ArrowDown", {0xE0, 0x50}, {0xE0, 0xD0}},
        {"PageUp", {0xE0, 0x49}, {0xE0, 0xC9}},    {"PageDown", {0xE0, 0x51}, {0xE0, 0xD1}},
        {"F9", {0x43}, {0xC3}},               {"Escape", {0x01}, {0x81}},
        {"Backspace", {0x0E}, {0x8E}},        {"Enter", {0x1C}, {0x9C}},
    };
    for (const Case& c : cases) {
        // Whole vectors are compared, so a missing prefix, an extra byte or a wrong order fails as
        // well as a wrong code.
        EXPECT_EQ(bytes_of(c.code, true), c.make) << c.code;
        EXPECT_EQ(bytes_of(c.code, false), c.brk) << c.code;
    }
}
