// johab.h - the Johab combination code of Hangul syllables.
//
// Bit 15 marks a Hangul code; bits 14-10, 9-5 and 4-0 hold the initial
// consonant, medial vowel and final consonant field values.  In a mixed
// string a byte of 128 or more begins a code, high byte first.
#pragma once

#include <cstdint>

typedef std::uint16_t JohabCode;

/* Glyph index of every field value; 0 for fill and unassigned values. */
extern const std::uint8_t johab_initial_index[32];
extern const std::uint8_t johab_medial_index[32];
extern const std::uint8_t johab_final_index[32];

constexpr std::uint8_t johab_is_hangul(JohabCode code) { return (code & 0x8000) ? 1 : 0; }
constexpr JohabCode johab_fill() { return 0x8441; }
inline std::uint16_t johab_read(const std::uint8_t* text, std::uint16_t pos)
{
    return static_cast<std::uint16_t>(text[pos] * 256 + text[pos + 1]);
}
constexpr std::uint8_t johab_initial(JohabCode code) { return (code >> 10) & 0x1F; }
constexpr std::uint8_t johab_medial(JohabCode code) { return (code >> 5) & 0x1F; }
constexpr std::uint8_t johab_final(JohabCode code) { return code & 0x1F; }
constexpr JohabCode johab_set_initial(JohabCode code, std::uint8_t value)
{
    return static_cast<JohabCode>((code & 0x83FF) | (value << 10));
}
constexpr JohabCode johab_set_medial(JohabCode code, std::uint8_t value)
{
    return static_cast<JohabCode>((code & 0xFC1F) | (value << 5));
}
constexpr JohabCode johab_set_final(JohabCode code, std::uint8_t value)
{
    return static_cast<JohabCode>((code & 0xFFE0) | value);
}
