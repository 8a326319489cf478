// ime.h - Hangul input: the layouts, their syllable composers and the line
// editor.
//
// The two-set layout maps a make code (scan code set 1) and the Shift state
// to an ASCII character and, for the 26 letter keys, to a jamo given as its
// Johab field value.  The other layouts (the three-set ones 390, final,
// noshift and on the two-set keys, Ahnmatae and romaja) give every key, in
// each Shift state, either a jamo in its place in the syllable (an initial,
// a medial or a final) or a character.  The composers keep the syllable
// being composed in the text itself, at the cursor.  0 in any table means
// nothing.  The program chooses the current layout (ime_set_layout); the
// line editor types in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/frame.h"
#include "hangul/hanja_words.h"
#include "hangul/johab.h"

/* Field selectors of ime_jamo_table: the Johab code's own field numbers. */
constexpr int IME_INITIAL = JOHAB_INITIAL;
constexpr int IME_MEDIAL = JOHAB_MEDIAL;
constexpr int IME_FINAL = JOHAB_FINAL;

/* Key kinds of ime_kind_table. */
constexpr std::uint8_t IME_CONSONANT = 1;
constexpr std::uint8_t IME_VOWEL = 2;

/* The field of a three-set key that types a character, not a jamo. */
constexpr std::uint8_t IME_CHARACTER = 3;

/* The joins of one place a trail keeps (a place of three keys at most:
 * Ahnmatae's ㅙ, romaja's yeo), and a chord's keys at most. */
constexpr int IME_TRAIL_JOINS = 2;
constexpr int IME_CHORD_KEYS = 8;

/* Rows of the compound tables. */
constexpr int IME_VOWEL_PAIRS = 7;
constexpr int IME_FINAL_PAIRS = 11;
constexpr int IME_DOUBLE_PAIRS = 7;

/* The layouts of the Hangul keys. */
enum ImeLayoutId : std::uint8_t {
    IME_LAYOUT_2SET = 0,     /* two-set (2-beolsik), the default */
    IME_LAYOUT_390 = 1,      /* three-set 390 (3-beolsik 390) */
    IME_LAYOUT_3FINAL = 2,   /* three-set final (3-beolsik choejong) */
    IME_LAYOUT_3NOSHIFT = 3, /* three-set noshift (3-beolsik sunarae) */
    IME_LAYOUT_3ON2 = 4,     /* three-set on the two-set keys (3-beolsik dubeol japan) */
    IME_LAYOUT_ROMAJA = 5,   /* romaja: Korean by its romanization */
    IME_LAYOUT_AHNMATAE = 6, /* Ahnmatae: the keys of a syllable pressed together */
};
/* The number of layouts. */
constexpr int IME_LAYOUTS = 7;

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

/* The keys of the two-set layout that type a jamo in its place: its own
 * key (with Shift for a double consonant or ㅒ ㅖ), or the two keys of a
 * compound vowel or final; count 0 where no key types it. */
struct ImeJamoKeys {
    std::uint8_t count;    /* keys: 0 (none), 1 or 2 */
    std::uint8_t code[2];  /* make codes */
    std::uint8_t shift[2]; /* 1: with Shift */
};
/* [field][field value]: built from the key rows and the compound tables at
 * compile time, the inverse of ime_jamo_table. */
struct ImeJamoKeyTable {
    ImeJamoKeys of[3][32]; /* [field][field value] */
};
/* The one instance of it. */
extern const ImeJamoKeyTable ime_jamo_keys;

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

/* layout3.cpp */
/* What one key of a three-set layout types in one Shift state, with the
 * words the composer tests and changes a syllable by. */
struct alignas(16) ImeJasoKey {
    /* IME_INITIAL, IME_MEDIAL or IME_FINAL: a jamo in that place;
     * IME_CHARACTER: the character `character` (0 for none). */
    std::uint8_t field;
    std::uint8_t value;  /* the jamo's field value, or an ASCII character */
    std::uint16_t bits;  /* the jamo's word bits in its field */
    std::uint16_t start; /* word of the syllable the jamo begins alone */
    std::uint16_t place; /* word bits of its field */
    std::uint16_t empty; /* word bits of its field holding fill */
    /* Word bits of the high bit and the fields after its own: the jamo
     * goes only into a syllable whose later places are empty. */
    std::uint16_t later;
    std::uint16_t later_empty; /* the high bit set, those fields holding fill */
    /* IME_CHARACTER: what the key types, an ASCII character (as `value`)
     * or the Johab code of a character of KS X 1001 (`value` 0); 0 for
     * nothing. */
    std::uint16_t character;
};
struct ImeJasoJoins;
/* A layout whose keys name their jamo's place, as the composers read it:
 * the keys [Shift state][make code] and the joins of its combinations. */
struct ImeJasoLayout {
    ImeJasoKey keys[2][128]; /* [Shift state][make code] */
    const ImeJasoJoins* joins; /* its combinations */
};
/* The three-set layouts 390, final, noshift and the one on the two-set
 * keys, Ahnmatae and romaja, each built from one row per key at compile
 * time. */
extern const ImeJasoLayout ime_jaso_390;
extern const ImeJasoLayout ime_jaso_3final;
extern const ImeJasoLayout ime_jaso_3noshift;
extern const ImeJasoLayout ime_jaso_3on2;
extern const ImeJasoLayout ime_jaso_ahnmatae;
extern const ImeJasoLayout ime_jaso_romaja;
/* What the romaja composer knows of finals, from the letters and the
 * romaja combinations (field values, 0 for none). */
struct ImeRomajaFinals {
    std::uint8_t of_initial[32]; /* [initial]: the same consonant as a final */
    /* [final]: when a vowel follows, the final that stays and the initial
     * that moves to the vowel's syllable. */
    std::uint8_t keep[32];
    std::uint8_t move[32];
    /* The same as words: [initial] the word bits of its final (0 for
     * none); [final] the word bits of the final that stays (fill when it
     * moves whole), and the word of the syllable the initial that moves
     * begins, its medial 0 for the vowel's bits to be or-ed in (0 for ng,
     * which stays, and for a final no letter moves from). */
    std::uint16_t final_bits[32];
    std::uint16_t keep_bits[32];
    std::uint16_t move_start[32];
};
/* The one instance of them. */
extern const ImeRomajaFinals ime_romaja_finals;
/* {field, jamo, doubled}: the same jamo typed twice in a row, as an initial
 * (ㄱ ㄷ ㅂ ㅅ ㅈ) or a final (ㄱ ㅅ), makes its double. */
extern const std::uint8_t ime_double_pairs[IME_DOUBLE_PAIRS][3];
/* The joins of a layout's composer, from its combinations:
 * [field][the field's value now][the key's jamo] is the word bits of the
 * field after the key: the key's own jamo where the place is empty (fill,
 * or 0), a double or compound where the two make one, 0 where they do
 * not. */
struct ImeJasoJoins {
    std::uint16_t join[3][32][32]; /* [field][value now][key's value] */
};
/* Those of the three-set layouts, from the compound tables. */
extern const ImeJasoJoins ime_jaso_joins;

/* What a three-set or romaja composer keeps of the syllable it is
 * composing, so that Backspace takes back one key's jamo at a time (ㄺ typed as ㄹ ㄱ goes back
 * to ㄹ, ㄺ from its own key goes whole, Ahnmatae's ㅙ typed as ㅣ ㅏ ㅗ
 * goes back to ㅐ, then ㅣ).  The places fill in their order, initial,
 * medial, final, so the last key is always that of the last place taken;
 * what the text cannot tell is whether that place's jamo came from one key
 * or more, and only a double or combination made of several keys is
 * recorded.  Owned by the caller, who need not tell it of commits: it
 * holds for the syllable at its cursor, begun there since, as long as the
 * places it names still hold the jamo they held when it named them; where
 * it does not hold, each place counts as one key. */
struct ImeTrail {
    std::uint16_t cursor; /* where the syllable stands */
    /* Bit 1 << field for each place whose jamo two keys or more made;
     * romaja's bit 8: the initial is the ㅇ the vowel brought, which goes
     * with it. */
    std::uint8_t joined;
    /* [field]: the jamo such a place held before each of its last joins,
     * the oldest first, and how many of them there are. */
    std::uint8_t first[3][IME_TRAIL_JOINS];
    std::uint8_t joins[3];
    std::uint16_t word;    /* the syllable (word form) when `joined` last changed */
};

/* The keys of a chord: pressed together, they make one syllable. */
struct ImeChord {
    std::uint8_t count;                 /* keys, at most IME_CHORD_KEYS */
    std::uint8_t code[IME_CHORD_KEYS];  /* make codes */
    std::uint8_t shift[IME_CHORD_KEYS]; /* 1: with Shift */
};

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
/* The most candidates the Hanja key lists, and the bytes of the words'
 * texts and meanings it keeps. */
constexpr std::uint16_t IME_HANJA_MOST = 256;
constexpr std::size_t IME_HANJA_AREA = 1536;
/* What the Hanja key found: the word before the cursor (text bytes start
 * to end, the composing syllable included) and its candidates, the words'
 * first, longest ending first, then the last character's; each says how
 * many bytes of the word, ending at `end`, it replaces. */
struct ImeHanjaCandidates {
    HanWordCandidate list[IME_HANJA_MOST]; /* the candidates, in the list's order */
    std::uint16_t count;                   /* how many */
    std::uint16_t start, end;              /* the word's bytes in the text */
    std::uint8_t area[IME_HANJA_AREA]; /* the words' texts and meanings */
};
/* Looks up the word that ends at the cursor (the syllable being composed
 * there included): the Hangul characters before it, back to the first that
 * is not Hangul.  Its endings of two syllables or more are looked up in the
 * word dictionary han_words_open opened, its last character in the one
 * han_dic_open opened (a syllable's hanja, a lone consonant's symbols).
 * False when there is nothing to convert: no word, no dictionary, no
 * candidate, a damaged file. */
bool ime_hanja_lookup(const std::uint8_t* text, std::uint16_t cursor, ImeHanjaCandidates* found);
/* Puts candidate `picked` of `found` in the place of the ending it
 * replaces, the rest of the old word cleared (the text ends with the
 * word); returns the new cursor, after the pick (the composing syllable is
 * committed).  A pick longer than what it replaces that would make the
 * text longer than max bytes changes nothing. */
std::uint16_t ime_hanja_apply(std::uint8_t* text, std::uint16_t cursor, std::uint8_t max,
                              const ImeHanjaCandidates& found, std::uint16_t picked);
/* The Hanja key (F9) of the editor whose field is at (x, y): looks up the
 * word before the cursor (ime_hanja_lookup) and shows its candidates with
 * their meanings on the console's choice list (console.h), nine a page and
 * numbered, in a window under the field (above it when there is no room
 * below), the word as its title, in colour on palette index 0, until a
 * digit, Enter or Space picks one or Escape closes the list; a click on a
 * candidate picks it, and one outside the list closes it as Escape does.
 * The keys typed since F9 are the list's, from the keyboard's queue.  The
 * pick replaces the ending it is of (ime_hanja_apply); the list's area is
 * then as it was.  The console is started on fb (con_init) unless it is
 * on fb already.  Nothing to convert changes nothing.  Returns the new
 * cursor. */
std::uint16_t ime_hanja_key(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint16_t cursor,
                            std::uint8_t max, std::uint8_t colour, FrameBuffer fb);

/* composer3.h (inline) and composer3.cpp */
/* Feeds key `key` of three-set `layout` to the syllable at the cursor and
 * returns the new cursor: a jamo joins the syllable where its place is
 * free (or makes a double or compound with the jamo before it), otherwise
 * the syllable is committed and the jamo begins the next; a key that types
 * a character leaves text and cursor alone.  `trail` (or nullptr) follows
 * the keys. */
inline std::uint16_t ime_compose_jaso(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                      std::uint16_t cursor, std::uint8_t key, std::uint8_t shift);
/* Takes back the jamo of the last key typed into the composing syllable,
 * the syllable itself (both bytes 0) when it was the only one; nothing
 * without a composing syllable.  The cursor stays. */
void ime_take_back_jaso(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor);
/* Feeds the keys of a chord of `layout` to the syllable at the cursor, in
 * the syllable's order: its initials, then its medials, then its finals,
 * those of one place in an order in which they all join, if there is one
 * (else as pressed); keys that type a character are left out.  Returns the
 * new cursor. */
std::uint16_t ime_compose_chord(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                std::uint16_t cursor, const ImeChord& chord);

/* composer_romaja.h (inline) and composer_romaja.cpp */
/* Feeds key `key` of romaja layout `layout` to the syllable at the cursor
 * and returns the new cursor.  The syllable waits for the next key: a
 * consonant after its vowel is its final until a vowel takes it to the
 * next syllable; a vowel alone begins a syllable with ㅇ; a consonant after
 * a lone initial that does not join it gives that initial ㅡ; an
 * upper-case letter (Shift) begins a syllable.  `trail` (or nullptr)
 * follows the keys; a key that types a character leaves text and cursor
 * alone. */
inline std::uint16_t ime_compose_romaja(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                        std::uint16_t cursor, std::uint8_t key, std::uint8_t shift);
/* Takes back the last key of the composing romaja syllable, as
 * ime_take_back_jaso does, the syllable itself (both bytes 0) when it was
 * the only one (a vowel with the ㅇ it brought included); nothing without
 * one.  The cursor stays. */
void ime_take_back_romaja(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor);

/* current.cpp */
/* Makes `layout` the one the line editor and ime_hangul_* type in; a value
 * that is no layout leaves the current one. */
void ime_set_layout(ImeLayoutId layout);
/* The current layout (IME_LAYOUT_2SET until ime_set_layout). */
ImeLayoutId ime_current_layout();
/* The layout of a name, in any case: "2", "390", "3final", "3noshift",
 * "3on2", "romaja" or "ahnmatae", or libhangul's id of it ("39", "3f",
 * "3s", "32", "ro", "ahn"); false for any other. */
bool ime_layout_from_name(const char* name, ImeLayoutId* layout);
/* The name of a layout, as ime_layout_from_name takes it. */
const char* ime_layout_name(ImeLayoutId layout);
/* The layout's name in Korean, in UTF-8 ("세벌식 최종", "로마자"). */
const char* ime_layout_korean_name(ImeLayoutId layout);
/* The names of all layouts for a message: "2, 390, ... or ahnmatae". */
const char* ime_layout_names();
/* The key table of a layout; nullptr for two-set. */
const ImeJasoLayout* ime_jaso_layout(ImeLayoutId layout);
/* Whether the line editor takes the keys of `layout` held down together
 * as one chord (Ahnmatae). */
bool ime_layout_has_chords(ImeLayoutId layout);
/* In Hangul mode in the current layout: whether key `key` in Shift state
 * `shift` goes to the composer (two-set: a letter key; three-set: a key
 * with a jamo). */
bool ime_hangul_is_jamo(std::uint8_t key, std::uint8_t shift);
/* In Hangul mode in the current layout: the character that a key which is
 * no jamo key types, an ASCII character or the Johab code of a character
 * of KS X 1001 (· “ ” ※ in three-set final); 0 for none. */
std::uint16_t ime_hangul_char(std::uint8_t key, std::uint8_t shift);
/* Feeds a jamo key to the syllable at the cursor in the current layout;
 * returns the new cursor.  `trail` serves the three-set layouts. */
std::uint16_t ime_hangul_compose(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor, std::uint8_t key,
                                 std::uint8_t shift);
/* Feeds a chord's keys in the current layout (one by one, as pressed, in
 * a layout without chords); returns the new cursor. */
std::uint16_t ime_hangul_compose_chord(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor,
                                       const ImeChord& chord);
/* Backspace on the composing syllable in the current layout: two-set takes
 * back its last jamo (ime_take_back_jamo), the others their last key's
 * (ime_take_back_jaso, ime_take_back_romaja). */
void ime_hangul_take_back(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor);

/* edit.cpp */
/* Where the last character that begins before byte position `cursor`
 * starts, the text read from its start (a byte of 80h or more and the byte
 * after it are one character); 0 for cursor 0. */
std::uint16_t ime_char_start_before(const std::uint8_t* text, std::uint16_t cursor);
/* Deletes the character that ends at the cursor, as the editor's Backspace
 * does where no syllable is composing: its bytes become 0, and the new
 * cursor is where it started. */
std::uint16_t ime_edit_delete_before(std::uint8_t* text, std::uint16_t cursor);
/* The lines a history keeps, and the longest (an editor's max is at most
 * 255 bytes). */
constexpr int IME_HISTORY_LINES = 16;
constexpr int IME_HISTORY_LINE_BYTES = 256;
/* Earlier lines that the line editor's Up and Down arrows bring back:
 * owned by the caller and kept between calls (all zero is empty).  Each
 * line ended with Enter joins it, unless empty or the same as the last;
 * the oldest make room for the newest. */
struct ImeHistory {
    std::uint8_t lines[IME_HISTORY_LINES][IME_HISTORY_LINE_BYTES]; /* mixed strings, a ring */
    std::uint8_t count;                                            /* lines held */
    std::uint8_t next;                                             /* where the next line goes */
};

/* Where the editor takes its background strip from (std::malloc; tests put
 * in one that fails).  Without a strip from the heap it uses a static one. */
extern void* (*ime_edit_alloc)(std::size_t bytes);
/* Lets the user edit the mixed string `text` in a 16-row field at (x, y)
 * until Enter is pressed.  Shift+Space switches between English and Hangul
 * mode (not with IME_FLAG_ENGLISH_ONLY); in Hangul mode the jamo keys of
 * the current layout compose syllables and the right arrow commits one;
 * F9, the Hanja key, converts a syllable to hanja or a lone consonant to a
 * symbol (ime_hanja_key).  A click of the mouse's left button in the field
 * (its 16 rows, 8 x max + 16 pixels from x) commits the composing syllable
 * and puts the cursor at the character boundary nearest the click; what
 * is typed then goes in there, before the rest.  A key that types
 * something is taken only while the text's length + mode is below max.
 * The buffer holds at least max + 3 bytes, zero after the text. */
void ime_edit_line(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint8_t colour,
                   std::uint8_t max, std::uint8_t flags, FrameBuffer fb);
/* ime_edit_line with a history: the Up arrow puts the line before the one
 * shown in the field (cut to max bytes, the cursor at its end, the mode
 * kept), the Down arrow the one after, and after the newest the text as it
 * was before the first Up; Enter adds the text to the history.  Without a
 * history (nullptr) it is ime_edit_line. */
void ime_edit_line_history(std::int16_t x, std::int16_t y, std::uint8_t* text, std::uint8_t colour,
                           std::uint8_t max, std::uint8_t flags, ImeHistory* history, FrameBuffer fb);

#include "ime/composer.h"
