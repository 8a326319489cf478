// ime.h - Hangul input: the two-set layout, the syllable composer and the
// line editor.
//
// The layout maps a make code (scan code set 1) and the Shift state to an
// ASCII character and, for the 26 letter keys, to a jamo given as its Johab
// field value.  The composer keeps the syllable being composed in the text
// itself, at the cursor.  0 in any table means nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/frame.h"

/* Field selectors of ime_jamo_table. */
constexpr int IME_INITIAL = 0;
constexpr int IME_MEDIAL = 1;
constexpr int IME_FINAL = 2;

/* Key kinds of ime_kind_table. */
constexpr std::uint8_t IME_CONSONANT = 1;
constexpr std::uint8_t IME_VOWEL = 2;

/* Rows of the compound tables. */
constexpr int IME_VOWEL_PAIRS = 7;
constexpr int IME_FINAL_PAIRS = 11;

/* ime_edit_line flags: bits 0 and 1 are the text flags of han_draw_string. */
constexpr std::uint8_t IME_FLAG_ENGLISH_ONLY = 4;

/* layout.cpp */
/* The per-code tables are built from one row per key (see layout.cpp);
 * they are read here as plain arrays. */
/* [Shift state][make code]: the character a key types, 0 for none. */
extern const std::uint8_t (&ime_ascii_table)[2][128];
/* [make code]: 1 for the 26 letter keys. */
extern const std::uint8_t (&ime_letter_table)[128];
/* [make code]: IME_CONSONANT, IME_VOWEL or 0. */
extern const std::uint8_t (&ime_kind_table)[128];
/* [Shift state][field][make code]: Johab field value, 0 for none. */
extern const std::uint8_t (&ime_jamo_table)[2][3][128];
/* {first medial, second medial, compound medial}, searched in row order. */
extern const std::uint8_t ime_vowel_pairs[IME_VOWEL_PAIRS][3];
/* {first final, second final, compound final}, searched in row order. */
extern const std::uint8_t ime_final_pairs[IME_FINAL_PAIRS][3];

/* What the composer reads, built from the rows above at compile time so
 * that a key costs a few loads instead of searches.  A "word" is a code's
 * two bytes loaded as one 16-bit word (ime_word, composer.h), the form the
 * composer changes syllables in; a field's "word bits" are its value in
 * place in such a word. */
struct alignas(8) ImeKeyJamo { /* 8 bytes: a row is found by a shift */
    std::uint8_t kind;   /* IME_CONSONANT, IME_VOWEL or 0 */
    /* The jamo a syllable takes from the key: a consonant's final form, a
     * vowel's medial; as its field value (0 for none) and its word bits. */
    std::uint8_t jamo;
    std::uint16_t bits;
    std::uint16_t start; /* word of the syllable the key begins alone */
};
/* The composer's tables, built from the layout at compile time. */
struct ImeComposerTables {
    /* [Shift state][make code]: the jamo typed; with Shift the key's plain
     * jamo where the layout gives it none with Shift. */
    ImeKeyJamo keys[2][128];
    /* [medial][medial], [final][final]: word bits of the compound, 0 for
     * none. */
    std::uint16_t vowel_join[32][32];
    std::uint16_t final_join[32][32];
    /* [final]: when a vowel follows, word bits of the final that stays (1,
     * fill, when it moves whole), and the word of the new syllable without
     * its medial, the part that moves as its initial; 0 when no key types
     * that part. */
    std::uint16_t split_keep[32];
    std::uint16_t split_start[32];
};
/* The one instance of them. */
extern const ImeComposerTables ime_composer_tables;

/* The character that key `scan` types in Shift state `shift`, 0 for none. A
 * code past the 128 make codes types nothing; any non-zero shift is Shift
 * held. */
std::uint8_t ime_scan_to_ascii(std::uint8_t scan, std::uint8_t shift);
/* The initial consonant value of the consonant whose final value is `final`;
 * 0 for compound finals, fill and unassigned values. */
std::uint8_t ime_final_to_initial(std::uint8_t final);

/* composer.h (inline) and composer.cpp */
/* Leaves the composing syllable behind: the cursor moves past it.  Without
 * one the cursor stays. */
inline std::uint16_t ime_commit(std::uint8_t* text, std::uint16_t cursor);
/* Feeds letter key `key` to the syllable at the cursor and returns the new
 * cursor.  A key the layout gives no jamo with Shift held types its jamo
 * without Shift; anything that is not a letter key leaves text and cursor
 * alone. */
inline std::uint16_t ime_compose_key(std::uint8_t* text, std::uint16_t cursor, std::uint8_t key,
                                     std::uint8_t shift);
/* Removes the last jamo of the composing syllable: a final (a compound one
 * whole), else the vowel (a compound one whole), else the syllable itself,
 * both bytes becoming 0.  A syllable begun with a vowel (initial fill) and
 * an empty cursor are left alone.  The cursor stays. */
void ime_take_back_jamo(std::uint8_t* text, std::uint16_t cursor);

/* hanja.cpp */
/* The Hanja key (F9) of the editor whose field is at (x, y): looks up the
 * syllable being composed at the cursor, or else the syllable (or lone
 * consonant) that ends at the cursor, in the dictionary han_dic_open opened
 * (hangul/hanja_dic.h), and shows its candidates beside the field, nine a
 * page, in colour on palette index 0, until a digit, Enter or Space picks
 * one or Escape closes the list (ime_keys.h names its other keys).  The
 * pick replaces the syllable with the candidate, committing it if it was
 * composing; the list's area is then as it was.  Nothing to convert (no
 * such syllable, no dictionary, a key it does not hold, a damaged file)
 * changes nothing.  Returns the new cursor. */
std::uint16_t ime_hanja_key(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint16_t cursor,
                            std::uint8_t colour, FrameBuffer fb);

/* edit.cpp */
/* Where the editor takes its background strip from (std::malloc; tests put
 * in one that fails).  Without a strip from the heap it uses a static one. */
extern void* (*ime_edit_alloc)(std::size_t bytes);
/* Lets the user edit the mixed string `text` in a 16-row field at (x, y)
 * until Enter is pressed.  Shift+Space switches between English and Hangul
 * mode (not with IME_FLAG_ENGLISH_ONLY); in Hangul mode the letter keys
 * compose syllables and the right arrow commits one; F9, the Hanja key,
 * converts a syllable to hanja or a lone consonant to a symbol
 * (ime_hanja_key).  A key that types something is taken only while
 * cursor + mode is below max.  The buffer holds at least max + 3 bytes,
 * zero after the text. */
void ime_edit_line(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint8_t colour,
                   std::uint8_t max, std::uint8_t flags, FrameBuffer fb);

#include "ime/composer.h"
