// cp949.h - the Korean codes of PC text files to mixed strings and back.
//
// Most Korean text of the time is KS X 1001 in its EUC-KR form (2350
// syllables, 51 compatibility jamo, symbols, hanja), or CP949, which adds the
// other 8822 modern syllables in byte ranges EUC-KR leaves free; some is in
// Johab, whose two-byte codes are the toolkit's own.  These conversions read
// and write those codes with nothing but the tables in ksx1001_table.h: no
// iconv, no locale, no heap.  They use the result type of the UTF-8 ones
// (utf8.h).
//
// The 2350 syllables of KS X 1001 and CP949's other 8822 each keep the
// Unicode order, so one bit a syllable (which of them KS X 1001 holds) with a
// count of the bits before each initial-medial pair gives both directions.
// The compatibility jamo are KS X 1001 row 4.  The other symbols (rows
// 1-12) and the hanja (rows 42-93) have Johab codes worked out from their
// row and column (johab.h), so every character of KS X 1001 goes both ways,
// as glibc's iconv converts it.
//
// A character a target code lacks (a CP949 syllable outside KS X 1001 when
// writing EUC-KR; ㉾, which glibc's CP949 lacks, when writing CP949) stops
// the conversion with its position, or with HAN_CONV_FLAG_MARK becomes
// HAN_CONV_MARK_CHAR and is counted.  Bytes that no code stands for (a
// stray byte, a trail byte out of range, an unassigned code) and a lead
// byte at the end always stop it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/johab.h"
#include "hangul/utf8.h"

/* ---- cp949.cpp ---- */

/* Converts in_len bytes of CP949 into a 0-terminated mixed string of at most
 * out_size bytes (in_len + 1 is always enough).  A 0 byte in the input is
 * copied like any ASCII byte; the result's length counts every byte
 * written.  On an error out holds the text before the fault, terminated. */
HanConvResult han_cp949_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags);

/* The same for EUC-KR: CP949 with only the codes of KS X 1001, so the
 * extension area's bytes are no code. */
HanConvResult han_euckr_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags);

/* Converts text_len bytes of a mixed string into CP949, 0-terminated, at
 * most out_size bytes (text_len + 1 is always enough).  A Johab code that
 * stands for no character is HAN_CONV_NO_UNICODE; ㉾ is HAN_CONV_NO_CP949
 * (or marked). */
HanConvResult han_johab_to_cp949(const std::uint8_t* text, std::size_t text_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags);

/* The same into EUC-KR: a syllable outside KS X 1001 is
 * HAN_CONV_NO_KSX1001 (or marked). */
HanConvResult han_johab_to_euckr(const std::uint8_t* text, std::size_t text_len, std::uint8_t* out,
                                 std::size_t out_size, std::uint8_t flags);

/* Reads in_len bytes of a Johab file into a mixed string (in_len + 1 bytes
 * are always enough): ASCII, syllables, jamo and the symbols and hanja of
 * KS X 1001 are copied; every other code is HAN_CONV_BAD_CODE. */
HanConvResult han_johab_import(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                               std::size_t out_size, std::uint8_t flags);

/* ---- guess.cpp ---- */

/* The codes a Korean text file can be in. */
enum HanCode : std::uint8_t {
    HAN_CODE_UTF8 = 0,
    HAN_CODE_CP949,
    HAN_CODE_EUCKR,
    HAN_CODE_JOHAB,
};

/* "UTF-8", "CP949", "EUC-KR" or "JOHAB". */
const char* han_code_name(HanCode code);

/* The code of a name, in any case, as iconv names them: UTF-8 or UTF8,
 * CP949 or UHC, EUC-KR or EUCKR, JOHAB; false for any other. */
bool han_code_from_name(const char* name, HanCode* code);

/* Guesses the code of in_len bytes of text: UTF-8 when they are valid
 * UTF-8; otherwise CP949 or Johab, whichever reads them without an error
 * and with more characters read well (syllables, symbols and hanja), CP949
 * on a tie; when both meet an error, the one of the three that reads
 * furthest before its first (UTF-8 only when it reads further than both),
 * CP949 on a tie.  Never EUC-KR: CP949 reads all of it the same. */
HanCode han_code_guess(const std::uint8_t* in, std::size_t in_len);

/* Converts in_len bytes in code into a mixed string, as the conversion of
 * that code does (UTF-8 too, with a 0 byte copied as ASCII). */
HanConvResult han_code_to_johab(HanCode code, const std::uint8_t* in, std::size_t in_len,
                                std::uint8_t* out, std::size_t out_size, std::uint8_t flags);
