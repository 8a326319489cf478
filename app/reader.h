// reader.h - the reader program: a Korean text file a page at a time.
//
// It reads the file named by its one argument, guesses its code (UTF-8,
// CP949, EUC-KR as CP949, or Johab; hangul/cp949.h), and shows it on the
// 640x480 screen, 29 rows of 80 cells a page over a status row with the
// file's name, its code and the page.  A line longer than a row goes on in
// the next one, broken before a character, never inside a two-byte code;
// tabs stop every 8 cells.  Characters the toolkit cannot draw (hanja,
// symbols) show as '?' and are counted in the status row.
//
// Keys: Page Down or Space the next page, Page Up the one before, Down and
// Up a row, Home and End the first and last page, Escape ends it.
//
// A missing, unreadable or malformed file, or no file named, is one line on
// standard error and exit status 1, before the screen changes mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/program.h"

/* The page: rows of text, cells a row, where the status row is. */
constexpr int APP_READER_ROWS = 29;
constexpr int APP_READER_CELLS = 80;
constexpr int APP_READER_STATUS_Y = 464;

/* Palette entries it draws in. */
constexpr std::uint8_t APP_READER_PAPER = 0;
constexpr std::uint8_t APP_READER_INK = 1;
constexpr std::uint8_t APP_READER_BAR = 2;
constexpr std::uint8_t APP_READER_BAR_INK = 3;

/* One row of the page: where it starts in the laid-out text and its bytes. */
struct ReaderRow {
    std::uint32_t start;
    std::uint16_t length;
};

/* app_reader_layout:
 *  Breaks a mixed string of length bytes (tabs already made spaces, lines
 *  ended by '\n') into rows of at most cells cells, a two-byte code taking
 *  two, a code never split; writes at most max_rows rows (rows may be
 *  nullptr to count them) and returns how many there are.  A text that
 *  does not end in '\n' still ends its last row; an empty text has none.
 */
std::size_t app_reader_layout(const std::uint8_t* text, std::size_t length, int cells, ReaderRow* rows,
                              std::size_t max_rows);

/* app_reader_run:
 *  the whole reader on the file at path; 0 after Escape, 1 (and one line)
 *  when the file cannot be shown.
 */
int app_reader_run(const char* path);

extern const HfProgram app_reader_program;
