// uchar.h - refused in a DOS program: the toolchain puts this folder before the
// system headers, so that what cannot work on DOS stops the compile with a
// line that names it, rather than failing when the program runs.
#error "<uchar.h> is not available in a DOS program: its C library (newlib) has no char16_t and char32_t conversions; a DOS program has the C locale only"
