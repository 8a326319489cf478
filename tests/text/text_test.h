// text_test.h - what the text area's tests share: texts written in UTF-8
// as units and back, and key scripts typed into an area.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ime/ime_keys.h"
#include "text/text.h"

/* test_units:
 *  the units of a UTF-8 text (every character with a Johab form).
 */
inline std::vector<TextUnit> test_units(const std::string& utf8)
{
    std::vector<std::uint8_t> mixed(utf8.size() + 1);
    const HanConvResult r = han_utf8_to_johab(utf8.c_str(), mixed.data(), mixed.size());
    EXPECT_EQ(r.status, HAN_CONV_OK) << utf8;
    std::vector<TextUnit> units;
    for (std::size_t i = 0; i < r.length;) {
        if (mixed[i] >= 0x80) {
            units.push_back(static_cast<TextUnit>(mixed[i] << 8 | mixed[i + 1]));
            i += 2;
        } else {
            units.push_back(mixed[i++]);
        }
    }
    return units;
}

/* test_utf8:
 *  units as UTF-8: a kept byte as \xNN, a code with no character as
 *  {XXXX}.
 */
inline std::string test_utf8(const std::vector<TextUnit>& units)
{
    std::string out;
    for (const TextUnit u : units) {
        char hex[16];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (text_unit_is_kept(u)) {
            std::snprintf(hex, sizeof hex, "\\x%02X", u & 0xFF);
            out += hex;
        } else {
            const std::uint8_t mixed[3] = {static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u & 0xFF), 0};
            char utf8[8];
            if (han_johab_to_utf8(mixed, utf8, sizeof utf8).status == HAN_CONV_OK) {
                out += utf8;
            } else {
                std::snprintf(hex, sizeof hex, "{%04X}", u);
                out += hex;
            }
        }
    }
    return out;
}

/* test_text:
 *  the area's text, the composing syllable left out.
 */
inline std::vector<TextUnit> test_text(const TextArea& a)
{
    std::vector<TextUnit> units(text_area_length(&a));
    text_buffer_copy(&a.text, 0, units.size(), units.data());
    return units;
}

inline std::string test_text_utf8(const TextArea& a)
{
    return test_utf8(test_text(a));
}

/* test_set_text:
 *  the area holds a UTF-8 text, the cursor at its start.
 */
inline void test_set_text(TextArea* a, const std::string& utf8)
{
    const std::vector<TextUnit> units = test_units(utf8);
    ASSERT_TRUE(text_area_set_text(a, units.data(), units.size()));
}

/* test_key_of_char:
 *  the US key and Shift state that type an ASCII character.
 */
inline bool test_key_of_char(char c, std::uint8_t* code, std::uint8_t* shift)
{
    for (std::uint8_t s = 0; s < 2; s++)
        for (std::uint8_t k = 1; k < 0x60; k++)
            if (ime_scan_to_ascii(k, s) == static_cast<std::uint8_t>(c) && k != 0x1C && k != 0x0F) {
                *code = k;
                *shift = s;
                return true;
            }
    return false;
}

/* test_type:
 *  types a key script into the area: ASCII characters by the US keys that
 *  type them; {Name} a key, with S+ for Shift and C+ for Ctrl before it
 *  ({C+z}, {S+Right}, {C+S+End}); <UTF-8> the keys that type the text in
 *  Hangul mode in the current layout (ime_utf8_to_keys), Shift+Space
 *  among them where the mode must change.  Fails the test on a script
 *  it cannot type.
 */
inline void test_type(TextArea* a, const std::string& script)
{
    struct Named {
        const char* name;
        std::uint8_t code;
    };
    static const Named named[] = {
        {"Enter", TEXT_KEY_ENTER}, {"BS", TEXT_KEY_BACKSPACE}, {"Del", TEXT_KEY_DELETE}, {"Tab", TEXT_KEY_TAB},
        {"Left", TEXT_KEY_LEFT},   {"Right", TEXT_KEY_RIGHT},  {"Up", TEXT_KEY_UP},      {"Down", TEXT_KEY_DOWN},
        {"Home", TEXT_KEY_HOME},   {"End", TEXT_KEY_END},      {"PgUp", TEXT_KEY_PAGE_UP},
        {"PgDn", TEXT_KEY_PAGE_DOWN}, {"Space", TEXT_KEY_SPACE}, {"Esc", TEXT_KEY_ESCAPE}, {"F9", 0x43},
    };
    for (std::size_t i = 0; i < script.size(); i++) {
        const char c = script[i];
        if (c == '{') {
            const std::size_t close = script.find('}', i);
            ASSERT_NE(close, std::string::npos) << script;
            std::string name = script.substr(i + 1, close - i - 1);
            std::uint8_t mods = 0;
            for (;;) {
                if (name.rfind("S+", 0) == 0)
                    mods |= TEXT_MOD_SHIFT;
                else if (name.rfind("C+", 0) == 0)
                    mods |= TEXT_MOD_CTRL;
                else
                    break;
                name = name.substr(2);
            }
            std::uint8_t code = 0, shift = 0;
            for (const Named& n : named)
                if (name == n.name)
                    code = n.code;
            if (!code && name.size() == 1 && test_key_of_char(name[0], &code, &shift))
                mods |= shift ? TEXT_MOD_SHIFT : 0;
            ASSERT_NE(code, 0) << "no key {" << name << "} in " << script;
            text_area_key(a, code, mods);
            i = close;
        } else if (c == '<') {
            const std::size_t close = script.find('>', i);
            ASSERT_NE(close, std::string::npos) << script;
            std::vector<ImeKey> keys;
            const ImeKeysResult r = ime_utf8_to_keys(script.substr(i + 1, close - i - 1).c_str(), a->hangul, &keys);
            ASSERT_TRUE(r.ok) << script;
            for (const ImeKey& k : keys)
                text_area_key(a, k.code, k.shift ? TEXT_MOD_SHIFT : 0);
            i = close;
        } else {
            std::uint8_t code = 0, shift = 0;
            ASSERT_TRUE(test_key_of_char(c, &code, &shift)) << "no key types '" << c << "'";
            text_area_key(a, code, shift ? TEXT_MOD_SHIFT : 0);
        }
    }
}
