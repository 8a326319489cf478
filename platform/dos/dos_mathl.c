/* dos_mathl.c - the long double maths newlib 3.3 does not give on i386,
 * where long double is the x87's 80-bit format (libc/c/math.h declares
 * them).  Each is its double function's: the result has double's
 * precision, not long double's.  Those newlib has (sqrtl, rintl, lrintl,
 * llrintl, hypotl, nanl) are its own. */
#include <math.h>

#define DOS_MATHL_1(name) \
    long double name##l(long double x) { return name((double)x); }
#define DOS_MATHL_2(name) \
    long double name##l(long double x, long double y) { return name((double)x, (double)y); }

DOS_MATHL_1(acos)
DOS_MATHL_1(acosh)
DOS_MATHL_1(asin)
DOS_MATHL_1(asinh)
DOS_MATHL_1(atan)
DOS_MATHL_1(atanh)
DOS_MATHL_1(cbrt)
DOS_MATHL_1(ceil)
DOS_MATHL_1(cos)
DOS_MATHL_1(cosh)
DOS_MATHL_1(erf)
DOS_MATHL_1(erfc)
DOS_MATHL_1(exp)
DOS_MATHL_1(exp2)
DOS_MATHL_1(expm1)
DOS_MATHL_1(fabs)
DOS_MATHL_1(floor)
DOS_MATHL_1(lgamma)
DOS_MATHL_1(log)
DOS_MATHL_1(log10)
DOS_MATHL_1(log1p)
DOS_MATHL_1(log2)
DOS_MATHL_1(logb)
DOS_MATHL_1(nearbyint)
DOS_MATHL_1(round)
DOS_MATHL_1(sin)
DOS_MATHL_1(sinh)
DOS_MATHL_1(tan)
DOS_MATHL_1(tanh)
DOS_MATHL_1(tgamma)
DOS_MATHL_1(trunc)
DOS_MATHL_2(atan2)
DOS_MATHL_2(copysign)
DOS_MATHL_2(fdim)
DOS_MATHL_2(fmax)
DOS_MATHL_2(fmin)
DOS_MATHL_2(fmod)
DOS_MATHL_2(nextafter)
DOS_MATHL_2(pow)
DOS_MATHL_2(remainder)

long double fmal(long double x, long double y, long double z) { return fma((double)x, (double)y, (double)z); }
long double frexpl(long double x, int* e) { return frexp((double)x, e); }
long double ldexpl(long double x, int e) { return ldexp((double)x, e); }
long double scalbnl(long double x, int e) { return scalbn((double)x, e); }
long double scalblnl(long double x, long e) { return scalbln((double)x, e); }
long double remquol(long double x, long double y, int* q) { return remquo((double)x, (double)y, q); }
int ilogbl(long double x) { return ilogb((double)x); }
long lroundl(long double x) { return lround((double)x); }
long long llroundl(long double x) { return llround((double)x); }

long double modfl(long double x, long double* whole)
{
    double w;
    const double f = modf((double)x, &w);
    *whole = w;
    return f;
}

/* Towards y: y itself when equal, else the next double (not the next long
 * double) from x. */
double nexttoward(double x, long double y)
{
    if (isnan(x) || isnan(y))
        return x + (double)y;
    if ((long double)x == y)
        return (double)y;
    return nextafter(x, (long double)x < y ? INFINITY : -INFINITY);
}

float nexttowardf(float x, long double y)
{
    if (isnan(x) || isnan(y))
        return x + (float)y;
    if ((long double)x == y)
        return (float)y;
    return nextafterf(x, (long double)x < y ? INFINITY : -INFINITY);
}

long double nexttowardl(long double x, long double y)
{
    return nextafter((double)x, (double)y);
}
