/* math.h - newlib's, and the long double functions, which newlib 3.3
 * declares only where long double is double.  On i386 it is the x87's
 * 80-bit format; the runtime gives these functions (dos_mathl.c), with the
 * double functions' precision where newlib has no long double one.  The C++
 * library's <cmath> names every one of them. */
#ifndef HF_DOS_MATH_H
#define HF_DOS_MATH_H
#include_next <math.h>
#if !defined(_LDBL_EQ_DBL)
#ifdef __cplusplus
extern "C" {
#endif
double nexttoward(double, long double);
float nexttowardf(float, long double);
int ilogbl(long double);
long double acoshl(long double);
long double acosl(long double);
long double asinhl(long double);
long double asinl(long double);
long double atan2l(long double, long double);
long double atanhl(long double);
long double atanl(long double);
long double cbrtl(long double);
long double ceill(long double);
long double copysignl(long double, long double);
long double coshl(long double);
long double cosl(long double);
long double erfcl(long double);
long double erfl(long double);
long double exp2l(long double);
long double expl(long double);
long double expm1l(long double);
long double fabsl(long double);
long double fdiml(long double, long double);
long double floorl(long double);
long double fmal(long double, long double, long double);
long double fmaxl(long double, long double);
long double fminl(long double, long double);
long double fmodl(long double, long double);
long double frexpl(long double, int *);
long double hypotl(long double, long double);
long double ldexpl(long double, int);
long double lgammal(long double);
long double log10l(long double);
long double log1pl(long double);
long double log2l(long double);
long double logbl(long double);
long double logl(long double);
long double modfl(long double, long double *);
long double nanl(const char *);
long double nearbyintl(long double);
long double nextafterl(long double, long double);
long double nexttowardl(long double, long double);
long double powl(long double, long double);
long double remainderl(long double, long double);
long double remquol(long double, long double, int *);
long double rintl(long double);
long double roundl(long double);
long double scalblnl(long double, long);
long double scalbnl(long double, int);
long double sinhl(long double);
long double sinl(long double);
long double sqrtl(long double);
long double tanhl(long double);
long double tanl(long double);
long double tgammal(long double);
long double truncl(long double);
long int lrintl(long double);
long long int llrintl(long double);
long long int llroundl(long double);
long lroundl(long double);
#ifdef __cplusplus
}
#endif
#endif
#endif
