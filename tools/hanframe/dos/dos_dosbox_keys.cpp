// dos_dosbox_keys.cpp - DOSBox's keys: the bindings it is given, and the X
// key that reaches it as each PC key.
//
// An X key goes to DOSBox as SDL 1.2's key of its keysym; the bindings
// below (DOSBox's mapper file) give each SDL key the PC key of the same
// name, which DOSBox's keyboard controller sends in scan code set 1.  So
// the keysym of each row below arrives as the row's PC key.  The rows are
// the PC keys a key script can name or type (runner_keys.cpp); a test
// holds them to that table.
#include "tools/hanframe/dos/dos_dosbox.h"

namespace {

/* DOSBox's key bindings: every key to the PC key of the same name, SDL
 * 1.2's key numbers, as DOSBox's own defaults have them, and no key to
 * anything of DOSBox's own (its screenshots, its speed, its end), so that
 * every key of a script reaches the program. */
const char dos_dosbox_mapper_text[] =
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

struct DosDosboxKey {
    HostPcKey key;
    const char* keysym; /* as xdotool takes it: a keysym's name, or a key code */
};

/* The X key for each PC key, by make code (extended keys after the
 * others). */
const DosDosboxKey dos_dosbox_keys[] = {
    {{0x01, 0}, "Escape"},
    {{0x02, 0}, "1"},
    {{0x03, 0}, "2"},
    {{0x04, 0}, "3"},
    {{0x05, 0}, "4"},
    {{0x06, 0}, "5"},
    {{0x07, 0}, "6"},
    {{0x08, 0}, "7"},
    {{0x09, 0}, "8"},
    {{0x0A, 0}, "9"},
    {{0x0B, 0}, "0"},
    {{0x0C, 0}, "minus"},
    {{0x0D, 0}, "equal"},
    {{0x0E, 0}, "BackSpace"},
    {{0x0F, 0}, "Tab"},
    {{0x10, 0}, "q"},
    {{0x11, 0}, "w"},
    {{0x12, 0}, "e"},
    {{0x13, 0}, "r"},
    {{0x14, 0}, "t"},
    {{0x15, 0}, "y"},
    {{0x16, 0}, "u"},
    {{0x17, 0}, "i"},
    {{0x18, 0}, "o"},
    {{0x19, 0}, "p"},
    {{0x1A, 0}, "bracketleft"},
    {{0x1B, 0}, "bracketright"},
    {{0x1C, 0}, "Return"},
    {{0x1D, 0}, "Control_L"},
    {{0x1E, 0}, "a"},
    {{0x1F, 0}, "s"},
    {{0x20, 0}, "d"},
    {{0x21, 0}, "f"},
    {{0x22, 0}, "g"},
    {{0x23, 0}, "h"},
    {{0x24, 0}, "j"},
    {{0x25, 0}, "k"},
    {{0x26, 0}, "l"},
    {{0x27, 0}, "semicolon"},
    {{0x28, 0}, "apostrophe"},
    {{0x29, 0}, "grave"},
    {{0x2A, 0}, "Shift_L"},
    {{0x2B, 0}, "backslash"},
    {{0x2C, 0}, "z"},
    {{0x2D, 0}, "x"},
    {{0x2E, 0}, "c"},
    {{0x2F, 0}, "v"},
    {{0x30, 0}, "b"},
    {{0x31, 0}, "n"},
    {{0x32, 0}, "m"},
    {{0x33, 0}, "comma"},
    {{0x34, 0}, "period"},
    {{0x35, 0}, "slash"},
    /* The right Shift by its key code on the X server's keyboard: given a
     * modifier by its keysym, xdotool first presses the modifier's first
     * key (the left Shift), and DOSBox would get both. */
    {{0x36, 0}, "62"},
    {{0x38, 0}, "Alt_L"},
    {{0x39, 0}, "space"},
    {{0x3B, 0}, "F1"},
    {{0x3C, 0}, "F2"},
    {{0x3D, 0}, "F3"},
    {{0x3E, 0}, "F4"},
    {{0x3F, 0}, "F5"},
    {{0x40, 0}, "F6"},
    {{0x41, 0}, "F7"},
    {{0x42, 0}, "F8"},
    {{0x43, 0}, "F9"},
    {{0x44, 0}, "F10"},
    {{0x4D, 0}, "KP_Right"}, /* the keypad's 6, Num Lock off */
    {{0x57, 0}, "F11"},
    {{0x58, 0}, "F12"},
    {{0x47, 1}, "Home"},
    {{0x48, 1}, "Up"},
    {{0x49, 1}, "Prior"},
    {{0x4B, 1}, "Left"},
    {{0x4D, 1}, "Right"},
    {{0x4F, 1}, "End"},
    {{0x50, 1}, "Down"},
    {{0x51, 1}, "Next"},
    {{0x52, 1}, "Insert"},
    {{0x53, 1}, "Delete"},
};

} // namespace

const char* dos_dosbox_mapper()
{
    return dos_dosbox_mapper_text;
}

const char* dos_dosbox_keysym(HostPcKey key)
{
    for (const DosDosboxKey& k : dos_dosbox_keys)
        if (k.key.make == key.make && k.key.extended == key.extended)
            return k.keysym;
    return nullptr;
}
