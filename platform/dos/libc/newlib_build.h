/* newlib_build.h - put before every file of newlib when it is built for DOS
 * (newlib.cmake): isnan and isinf that look at a double's bits.  DOSBox's
 * x87 compares a NaN as if it were an ordered number (FUCOM sets no C2), so
 * the compiler's own isnan, which asks FUCOM, finds none there, and printf
 * wrote a NaN as "-inf".  newlib's math.h keeps a definition it finds. */
#define isnan(x) __isnand(x)
#define isinf(x) __isinfd(x)
