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

/* What the rest of the system knows of a layout. */
struct ImeLayoutInfo {
    const char* name;       /* for --layout and ime_layout_from_name */
    const char* peer_id;    /* libhangul's id of the same keyboard, also taken */
    const char* korean;     /* its name in Korean, UTF-8 */
    const ImeJasoLayout* table; /* nullptr for two-set */
    bool chords;            /* keys held together are one chord */
};

/* The layouts, by ImeLayoutId. */
const ImeLayoutInfo ime_layouts[IME_LAYOUTS] = {
    {"2", "2", "두벌식", nullptr, false},
    {"390", "39", "세벌식 390", &ime_jaso_390, false},
    {"3final", "3f", "세벌식 최종", &ime_jaso_3final, false},
    {"3noshift", "3s", "세벌식 순아래", &ime_jaso_3noshift, false},
    {"3on2", "32", "세벌식 두벌자판", &ime_jaso_3on2, false},
    {"romaja", "ro", "로마자", &ime_jaso_romaja, false},
    {"ahnmatae", "ahn", "안마태", &ime_jaso_ahnmatae, true},
};

/* ime_lower:
 *  An ASCII letter in lower case; any other byte as it is.
 */
char ime_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/* ime_name_is:
 *  Whether `name`, in any case, is `wanted` (lower case).
 */
bool ime_name_is(const char* name, const char* wanted)
{
    while (*wanted && ime_lower(*name) == *wanted) {
        wanted++;
        name++;
    }
    return *wanted == 0 && *name == 0;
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
 *  The layout a name (or libhangul's id) stands for, in any case; false for
 *  any other name.
 */
bool ime_layout_from_name(const char* name, ImeLayoutId* layout)
{
    if (!name)
        return false;
    for (int l = 0; l < IME_LAYOUTS; l++)
        if (ime_name_is(name, ime_layouts[l].name) || ime_name_is(name, ime_layouts[l].peer_id)) {
            *layout = static_cast<ImeLayoutId>(l);
            return true;
        }
    return false;
}

/* ime_layout_name:
 *  The name of a layout ("" for a value that is none).
 */
const char* ime_layout_name(ImeLayoutId layout)
{
    return layout < IME_LAYOUTS ? ime_layouts[layout].name : "";
}

/* ime_layout_korean_name:
 *  The layout's name in Korean ("" for a value that is none).
 */
const char* ime_layout_korean_name(ImeLayoutId layout)
{
    return layout < IME_LAYOUTS ? ime_layouts[layout].korean : "";
}

/* ime_layout_names:
 *  All the names, for the message of a name that is none.
 */
const char* ime_layout_names()
{
    return "2, 390, 3final, 3noshift, 3on2, romaja or ahnmatae";
}

/* ime_jaso_layout:
 *  The key table of a layout; nullptr for two-set.
 */
const ImeJasoLayout* ime_jaso_layout(ImeLayoutId layout)
{
    return layout < IME_LAYOUTS ? ime_layouts[layout].table : nullptr;
}

/* ime_layout_has_chords:
 *  Whether the editor takes the layout's keys held together as one chord.
 */
bool ime_layout_has_chords(ImeLayoutId layout)
{
    return layout < IME_LAYOUTS && ime_layouts[layout].chords;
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
std::uint16_t ime_hangul_char(std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return 0;
    if (const ImeJasoLayout* t = ime_jaso_layout(ime_layout_now)) {
        const ImeJasoKey& k = t->keys[shift ? 1 : 0][key];
        return k.field == IME_CHARACTER ? k.character : 0;
    }
    return ime_letter_table[key] == 1 ? 0 : ime_scan_to_ascii(key, shift);
}

/* ime_hangul_compose:
 *  A jamo key through the current layout's composer.
 */
std::uint16_t ime_hangul_compose(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor, std::uint8_t key,
                                 std::uint8_t shift)
{
    if (ime_layout_now == IME_LAYOUT_ROMAJA)
        return ime_compose_romaja(ime_jaso_romaja, trail, text, cursor, key, shift);
    if (const ImeJasoLayout* t = ime_jaso_layout(ime_layout_now))
        return ime_compose_jaso(*t, trail, text, cursor, key, shift);
    return ime_compose_key(text, cursor, key, shift);
}

/* ime_hangul_compose_chord:
 *  A chord's keys through the current layout's composer: in the
 *  syllable's order where the layout has chords, else as pressed.
 */
std::uint16_t ime_hangul_compose_chord(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor,
                                       const ImeChord& chord)
{
    if (ime_layout_has_chords(ime_layout_now))
        return ime_compose_chord(*ime_jaso_layout(ime_layout_now), trail, text, cursor, chord);
    for (int n = 0; n < chord.count && n < IME_CHORD_KEYS; n++)
        cursor = ime_hangul_compose(trail, text, cursor, chord.code[n], chord.shift[n]);
    return cursor;
}

/* ime_hangul_take_back:
 *  Backspace on the composing syllable in the current layout.
 */
void ime_hangul_take_back(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    if (ime_layout_now == IME_LAYOUT_ROMAJA)
        ime_take_back_romaja(trail, text, cursor);
    else if (ime_jaso_layout(ime_layout_now))
        ime_take_back_jaso(trail, text, cursor);
    else
        ime_take_back_jamo(text, cursor);
}
