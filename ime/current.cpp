// current.cpp - the program's current layout, and typing in it.
//
// The layout is the program's choice, made once (the runner's --layout) or
// whenever the program likes; the line editor and the key strings of a text
// (ime_utf8_to_keys) follow it.  The composers themselves take their layout
// as it is, so they stay free of this choice.
#include "ime/ime.h"

namespace {

/* The current layout. */
ImeLayoutId ime_layout_now = IME_LAYOUT_2SET;

/* The names of the layouts, by ImeLayoutId. */
const char* const ime_layout_names[IME_LAYOUTS] = {"2", "390", "3final"};

/* ime_lower:
 *  An ASCII letter in lower case; any other byte as it is.
 */
char ime_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

/* ime_set_layout:
 *  Makes `layout` the current one; a value that is no layout leaves it.
 */
void ime_set_layout(ImeLayoutId layout)
{
    if (layout < IME_LAYOUTS)
        ime_layout_now = layout;
}

/* ime_current_layout:
 *  The current layout.
 */
ImeLayoutId ime_current_layout()
{
    return ime_layout_now;
}

/* ime_layout_from_name:
 *  The layout a name stands for, in any case; false for any other name.
 */
bool ime_layout_from_name(const char* name, ImeLayoutId* layout)
{
    if (!name)
        return false;
    for (int l = 0; l < IME_LAYOUTS; l++) {
        const char* a = ime_layout_names[l];
        const char* b = name;
        while (*a && ime_lower(*b) == *a) {
            a++;
            b++;
        }
        if (*a == 0 && *b == 0) {
            *layout = static_cast<ImeLayoutId>(l);
            return true;
        }
    }
    return false;
}

/* ime_layout_name:
 *  The name of a layout ("" for a value that is none).
 */
const char* ime_layout_name(ImeLayoutId layout)
{
    return layout < IME_LAYOUTS ? ime_layout_names[layout] : "";
}

/* ime_jaso_layout:
 *  The three-set table of a layout; nullptr for two-set.
 */
const ImeJasoLayout* ime_jaso_layout(ImeLayoutId layout)
{
    switch (layout) {
    case IME_LAYOUT_390:
        return &ime_jaso_390;
    case IME_LAYOUT_3FINAL:
        return &ime_jaso_3final;
    default:
        return nullptr;
    }
}

/* ime_hangul_is_jamo:
 *  Whether a key goes to the current layout's composer in Hangul mode.
 */
bool ime_hangul_is_jamo(std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return false;
    if (const ImeJasoLayout* t = ime_jaso_layout(ime_layout_now))
        return t->keys[shift ? 1 : 0][key].field != IME_CHARACTER;
    return ime_letter_table[key] == 1;
}

/* ime_hangul_char:
 *  The character a key that is no jamo key types in Hangul mode, 0 for
 *  none.
 */
std::uint8_t ime_hangul_char(std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return 0;
    if (const ImeJasoLayout* t = ime_jaso_layout(ime_layout_now)) {
        const ImeJasoKey& k = t->keys[shift ? 1 : 0][key];
        return k.field == IME_CHARACTER ? k.value : 0;
    }
    return ime_letter_table[key] == 1 ? 0 : ime_scan_to_ascii(key, shift);
}

/* ime_hangul_compose:
 *  A jamo key through the current layout's composer.
 */
std::uint16_t ime_hangul_compose(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor, std::uint8_t key,
                                 std::uint8_t shift)
{
    if (const ImeJasoLayout* t = ime_jaso_layout(ime_layout_now))
        return ime_compose_jaso(*t, trail, text, cursor, key, shift);
    return ime_compose_key(text, cursor, key, shift);
}

/* ime_hangul_take_back:
 *  Backspace on the composing syllable in the current layout.
 */
void ime_hangul_take_back(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    if (ime_jaso_layout(ime_layout_now))
        ime_take_back_jaso(trail, text, cursor);
    else
        ime_take_back_jamo(text, cursor);
}
