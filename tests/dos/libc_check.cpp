// libc_check.cpp - the C library a DOS program has, held to the host's: the
// same source runs on the host (glibc) and in DOSBox (newlib), and the two
// must print the same lines (tests/dos/libc_test.sh compares them).
//
//   libc_check NOW        NOW: the host's time(), which time() must be within
//                         a day of
//
// Where the two libraries may rightly differ, a line states a property
// instead of a value:
//   - rand's sequence: repeatable after srand, and in [0, RAND_MAX];
//   - %p: what sscanf's %p reads back is the pointer printed;
//   - %a of a subnormal: glibc writes 0x0.xxxp-1022, newlib 0x1.xxxp-10xx;
//     both are right, and each reads back as the value;
//   - the maths functions the C standard does not require to be correctly
//     rounded: within 1 ulp of the value glibc gives (in the table below),
//     where sqrt and fma must give glibc's bits exactly;
//   - errno after strtod gives a subnormal: C leaves it to the library
//     (glibc says ERANGE, newlib does not); after an overflow or an
//     underflow to zero both say ERANGE.
// What the program asks of a NaN it asks of its bits: DOSBox's x87
// compares a NaN as if it were an ordered number, so the compiler's isnan
// is wrong there (the C library's printf and strtod are not).
// main has no return: a hosted program ends with status 0.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::uint64_t lc_bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool lc_is_nan(double v)
{
    return (lc_bits(v) & 0x7fffffffffffffffull) > 0x7ff0000000000000ull;
}

bool lc_is_inf(double v)
{
    return (lc_bits(v) & 0x7fffffffffffffffull) == 0x7ff0000000000000ull;
}

/* ---- printf ---- */

void lc_printf_table()
{
    const double values[] = {0.0,    -0.0,    0.5,     1.5,     2.5,     -0.5,     0.125,  0.375,
                             1.0 / 3, 2.0 / 3, 123456.789, 1e-300, 9.5,  99.95,   1e15,   1e16,
                             DBL_MAX, DBL_MIN, -DBL_MAX, HUGE_VAL, -HUGE_VAL, NAN,   0.1,    1e22};
    const char* formats[] = {"%f",    "%.0f", "%.1f", "%.2f",  "%.3f",   "%.20f",  "%e",    "%.0e",  "%.3e",
                             "%E",    "%g",   "%.3g", "%.17g", "%#g",    "%#.3g",  "%G",    "%+f",   "% .2f",
                             "%10.3f", "%-12.3e|", "%012.4f", "%#.0f", "%#.0e", "%+.3g", "%.0g"};
    for (const char* format : formats) {
        std::printf("printf %-8s:", format);
        for (double v : values) {
            char out[400];
            std::snprintf(out, sizeof out, format, v);
            std::printf(" [%s]", out);
        }
        std::printf("\n");
    }
    /* %a of normal numbers is written one way by both; a subnormal's is
     * held to reading back. */
    const double normal[] = {1.0, 0.5, -0.1, 3.0, DBL_MAX, DBL_MIN, 1e-300, 255.0};
    for (const char* format : {"%a", "%.3a", "%A", "%.0a"}) {
        std::printf("printf %-8s:", format);
        for (double v : normal) {
            char out[64];
            std::snprintf(out, sizeof out, format, v);
            std::printf(" [%s]", out);
        }
        std::printf("\n");
    }
    const double subnormal[] = {DBL_TRUE_MIN, DBL_MIN / 3, -DBL_MIN / 1024};
    bool back = true;
    for (double v : subnormal) {
        char out[64];
        std::snprintf(out, sizeof out, "%a", v);
        back = back && lc_bits(std::strtod(out, nullptr)) == lc_bits(v);
    }
    std::printf("printf %%a of subnormals reads back: %s\n", back ? "yes" : "no");
    /* Integers, widths and flags. */
    std::printf("printf ints: [%d] [%5d] [%-5d|] [%05d] [%+d] [% d] [%x] [%#x] [%#o] [%X] [%u] [%ld] [%lld] [%llu]\n",
                -42, 42, 42, 42, 42, 42, 255u, 255u, 8u, 0xABCDu, 4000000000u, -2147483647L - 1, -9223372036854775807LL - 1,
                18446744073709551615ULL);
    std::printf("printf C99: [%hhd] [%hd] [%zu] [%td] [%jd] [%.3s] [%5.2s|] [%c] [%%]\n", 300, 70000,
                static_cast<std::size_t>(12345), static_cast<std::ptrdiff_t>(-7), static_cast<std::intmax_t>(1) << 40,
                "abcdef", "xyz", 'Q');
    char tiny[8];
    const char* volatile long_text = "truncated"; /* past the compiler's own checks */
    const int whole = std::snprintf(tiny, sizeof tiny, "%s-%d", long_text, 12345);
    std::printf("snprintf cuts: [%s] %d\n", tiny, whole);
    int place = 0;
    std::printf("printf %%n: %s%n\n", "abc", &place);
    std::printf("printf %%n counted %d\n", place);
    /* %p: glibc and newlib may write it differently; each reads its own. */
    int local = 0;
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(&local));
    void* read = nullptr;
    std::printf("printf %%p reads back with sscanf: %s\n",
                std::sscanf(pointer, "%p", &read) == 1 && read == &local ? "yes" : "no");
}

/* ---- strtod, atof, sscanf ---- */

void lc_strtod_table()
{
    const char* inputs[] = {"0.1", "  -12.5e-3xyz", "1e308", "1e309", "-1e309", "2.2250738585072011e-308",
                            "2.2250738585072014e-308", "4.9e-324", "2.4703282292062327e-324",
                            "2.4703282292062328e-324", "1e-400", "1.7976931348623157e308",
                            "1.7976931348623158e308", "1.7976931348623159e308", "123456789012345678901234567890",
                            "0.30000000000000001665", "9007199254740993", "0x1.8p1", "0X.1P4", "inf", "-Infinity",
                            "nan", ".5", "5.", "1e", "1e+", "-0", "+.e1", "", "0x", "1_000"};
    for (const char* in : inputs) {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(in, &end);
        const int e = errno;
        const bool range = e == ERANGE && (lc_is_inf(v) || (lc_bits(v) & 0x7fffffffffffffffull) == 0);
        std::printf("strtod [%s]: %016llx used %d%s", in, static_cast<unsigned long long>(lc_bits(v)),
                    static_cast<int>(end - in), range ? " ERANGE" : "");
        if (lc_is_nan(v))
            std::printf(" (nan)\n");
        else
            std::printf(" %.17g\n", v);
    }
    std::printf("atof: %.17g %.17g %.17g\n", std::atof("3.25"), std::atof("  -1e-5 rest"), std::atof("x"));
    std::printf("std::stod: %.17g\n", std::stod("6.02214076e23"));
    std::printf("strtof: %.9g strtold: %.17Lg\n", static_cast<double>(std::strtof("0.1", nullptr)),
                std::strtold("0.5", nullptr));
    std::printf("strtol: %ld %ld %lu %lld\n", std::strtol("  -0x1F", nullptr, 16), std::strtol("0777", nullptr, 0),
                std::strtoul("4294967295", nullptr, 10), std::strtoll("-9223372036854775808", nullptr, 10));

    int i = 0, n = 0;
    unsigned x = 0;
    double d = 0;
    float f = 0;
    char word[16] = "", set[16] = "", c = 0;
    const int got = std::sscanf("  42 word 3.5e2 ff Z abc.xyz -1.25e1", "%d %15s %lf %x %c %15[a-z]%n.xyz %f", &i,
                                word, &d, &x, &c, set, &n, &f);
    std::printf("sscanf: %d fields: %d [%s] %g %x [%c] [%s] %d %g\n", got, i, word, d, x, c, set, n,
                static_cast<double>(f));
    int a = -1, b = -1;
    const int stopped = std::sscanf("12 abc", "%d %d", &a, &b);
    std::printf("sscanf stops: %d %d %d\n", stopped, a, b);
    std::printf("sscanf of nothing: %d\n", std::sscanf("", "%d", &a));
    long long big = 0;
    char rest[8] = "";
    const int two = std::sscanf("-123456789012 xyzw", "%lld %3c", &big, rest);
    std::printf("sscanf %%lld %%3c: %d %lld [%.3s]\n", two, big, rest);
}

/* ---- maths ---- */

struct LcMath1 {
    const char* name;
    double (*fn)(double);
    double x;
    std::uint64_t expected; /* glibc's bits */
};

struct LcMath2 {
    const char* name;
    double (*fn)(double, double);
    double x, y;
    std::uint64_t expected;
};

/* ulps between two doubles of the same sign (or both zero): the distance
 * of their bit patterns, which are ordered as the values are. */
std::uint64_t lc_ulps(double a, double b)
{
    if (lc_is_nan(a) || lc_is_nan(b))
        return lc_is_nan(a) && lc_is_nan(b) ? 0 : UINT64_MAX;
    if (a == b)
        return 0;
    if (std::signbit(a) != std::signbit(b))
        return UINT64_MAX;
    const std::uint64_t x = lc_bits(a) & ~(1ull << 63), y = lc_bits(b) & ~(1ull << 63);
    return x > y ? x - y : y - x;
}

double lc_expected(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void lc_maths()
{
    const LcMath1 one[] = {
        {"sqrt", std::sqrt, 2.0, 0x3ff6a09e667f3bcdull},
        {"sqrt", std::sqrt, 1e-310, 0x1fc1297872d9cbaeull},
        {"sqrt", std::sqrt, 0.5, 0x3fe6a09e667f3bcdull},
        {"sqrt", std::sqrt, 1e300, 0x5f138d352e5096afull},
        {"exp", std::exp, 1.0, 0x4005bf0a8b145769ull},
        {"exp", std::exp, -745.0, 0x0000000000000001ull},
        {"exp", std::exp, 0.5, 0x3ffa61298e1e069cull},
        {"exp", std::exp, 700.0, 0x7f0d945df4f8ec8eull},
        {"log", std::log, 2.0, 0x3fe62e42fefa39efull},
        {"log", std::log, 1e-300, 0xc085963447f87fb5ull},
        {"log", std::log, 10.0, 0x40026bb1bbb55516ull},
        {"log10", std::log10, 2.0, 0x3fd34413509f79ffull},
        {"sin", std::sin, 1.0, 0x3feaed548f090ceeull},
        {"sin", std::sin, 1e6, 0xbfd6664b2568d867ull},
        {"cos", std::cos, 1.0, 0x3fe14a280fb5068cull},
        {"cos", std::cos, 3.0, 0xbfefae04be85e5d2ull},
        {"tan", std::tan, 1.0, 0x3ff8eb245cbee3a6ull},
        {"tan", std::tan, 1.5, 0x402c33ed50b88777ull},
        {"atan", std::atan, 1.0, 0x3fe921fb54442d18ull},
        {"asin", std::asin, 0.5, 0x3fe0c152382d7366ull},
        {"acos", std::acos, -0.3, 0x3ffe0200bbc96ad8ull},
        {"sinh", std::sinh, 2.0, 0x400d03cf63b6e19full},
        {"cosh", std::cosh, 2.0, 0x400e18fa0df2d9bcull},
        {"tanh", std::tanh, 0.5, 0x3fdd9353d7568af3ull},
        {"cbrt", std::cbrt, 27.5, 0x400825b1b6bac03bull},
        {"exp2", std::exp2, 0.3, 0x3ff3b2c47bff8329ull},
        {"log2", std::log2, 3.0, 0x3ff95c01a39fbd68ull},
        {"expm1", std::expm1, 1e-5, 0x3ee4f8bc681cdfb6ull},
        {"log1p", std::log1p, 1e-5, 0x3ee4f8aea9ae7317ull},
        {"erf", std::erf, 0.5, 0x3fe0a7ef5c18edd2ull},
        {"tgamma", std::tgamma, 4.5, 0x40274371e7866c65ull},
        {"ceil", std::ceil, -2.5, 0xc000000000000000ull},
        {"floor", std::floor, -2.5, 0xc008000000000000ull},
        {"round", std::round, 2.5, 0x4008000000000000ull},
        {"trunc", std::trunc, -2.7, 0xc000000000000000ull},
    };
    const LcMath2 two[] = {
        {"pow", std::pow, 2.0, 0.5, 0x3ff6a09e667f3bcdull},
        {"pow", std::pow, 10.0, -3.0, 0x3f50624dd2f1a9fcull},
        {"pow", std::pow, 1.0001, 10000.0, 0x4005bec34aabbfd3ull},
        {"pow", std::pow, -8.0, 1.0 / 3, 0xfff8000000000000ull},
        {"atan2", std::atan2, 1.0, -1.0, 0x4002d97c7f3321d2ull},
        {"atan2", std::atan2, -0.0, -1.0, 0xc00921fb54442d18ull},
        {"fmod", std::fmod, 10.5, 3.0, 0x3ff8000000000000ull},
        {"fmod", std::fmod, -7.25, 2.0, 0xbff4000000000000ull},
        {"hypot", std::hypot, 3e300, 4e300, 0x7e5ddd4baa009303ull},
        {"remainder", std::remainder, 10.5, 3.0, 0xbff8000000000000ull},
    };
    int rounded = 0, near = 0;
    for (const LcMath1& m : one) {
        const double got = m.fn(m.x);
        const std::uint64_t u = lc_ulps(got, lc_expected(m.expected));
        const bool exact_required = std::strcmp(m.name, "sqrt") == 0 || std::strcmp(m.name, "ceil") == 0 ||
                                    std::strcmp(m.name, "floor") == 0 || std::strcmp(m.name, "round") == 0 ||
                                    std::strcmp(m.name, "trunc") == 0;
        if (exact_required ? u == 0 : u <= 1) {
            (exact_required ? rounded : near)++;
        } else {
            std::printf("maths %s(%.17g): %016llx, not within %s of %016llx\n", m.name, m.x,
                        static_cast<unsigned long long>(lc_bits(got)), exact_required ? "0 ulp" : "1 ulp",
                        static_cast<unsigned long long>(m.expected));
        }
    }
    for (const LcMath2& m : two) {
        const double got = m.fn(m.x, m.y);
        const std::uint64_t u = lc_ulps(got, lc_expected(m.expected));
        const bool exact_required = std::strcmp(m.name, "fmod") == 0 || std::strcmp(m.name, "remainder") == 0;
        if (exact_required ? u == 0 : u <= 1) {
            (exact_required ? rounded : near)++;
        } else {
            std::printf("maths %s(%.17g, %.17g): %016llx, not within %s of %016llx\n", m.name, m.x, m.y,
                        static_cast<unsigned long long>(lc_bits(got)), exact_required ? "0 ulp" : "1 ulp",
                        static_cast<unsigned long long>(m.expected));
        }
    }
    std::printf("maths: %d exact results exact, %d others within 1 ulp\n", rounded, near);
    /* fma rounds once: (1 + 2^-30)^2 - 1 keeps the 2^-60 a product
     * rounded first would lose. */
    const double e = std::ldexp(1.0, -30);
    std::printf("fma: %016llx %016llx %016llx\n",
                static_cast<unsigned long long>(lc_bits(std::fma(1 + e, 1 + e, -1.0))),
                static_cast<unsigned long long>(lc_bits(std::fma(0.1, 10.0, -1.0))),
                static_cast<unsigned long long>(lc_bits(std::fma(DBL_MAX, 2.0, -DBL_MAX))));
    std::printf("lround/lrint/modf/frexp/ldexp: %ld %ld %ld", std::lround(2.5), std::lround(-2.5), std::lrint(2.5));
    double whole = 0;
    const double part = std::modf(-3.75, &whole);
    int exponent = 0;
    const double mantissa = std::frexp(48.0, &exponent);
    std::printf(" %g %g %g %d %g\n", part, whole, mantissa, exponent, std::ldexp(0.75, 4));
    std::printf("classify: %d %d %d %d\n", std::fpclassify(DBL_MIN / 2) == FP_SUBNORMAL, std::signbit(-0.0) ? 1 : 0,
                std::isfinite(DBL_MAX) ? 1 : 0, std::fpclassify(0.0) == FP_ZERO);
}

/* ---- sorting, strings, characters ---- */

int lc_compare(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

void lc_sort_and_strings()
{
    int numbers[] = {42, -7, 0, 1000, 13, -7, 99, 5, 2147483647, -2147483647 - 1, 64, 3};
    std::qsort(numbers, sizeof numbers / sizeof numbers[0], sizeof numbers[0], lc_compare);
    std::printf("qsort:");
    for (int v : numbers)
        std::printf(" %d", v);
    const int want[] = {13, 14, -2147483647 - 1};
    for (int w : want) {
        const void* at = std::bsearch(&w, numbers, sizeof numbers / sizeof numbers[0], sizeof numbers[0], lc_compare);
        std::printf(" | bsearch %d: %d", w, at ? static_cast<int>(static_cast<const int*>(at) - numbers) : -1);
    }
    std::printf("\n");

    char buf[64];
    std::strcpy(buf, "Hello");
    std::strcat(buf, ", DOS");
    const char* volatile bangs = "!!!";
    std::strncat(buf, bangs, 1);
    char n[8];
    std::memset(n, 'x', sizeof n);
    std::strncpy(n, "ab", sizeof n);
    std::printf("strings: [%s] %zu [%s%c] [%s] [%s] [%s] %d %d %d %zu %zu\n", buf, std::strlen(buf), n,
                n[7] == 0 ? '0' : '?', std::strstr(buf, "DOS"), std::strrchr(buf, 'l'), std::strchr(buf, 'z') ? "z" : "-",
                std::strcmp("abc", "abd") < 0, std::strncmp("abcX", "abcY", 3), std::memcmp("\x01", "\xff", 1) < 0,
                std::strspn("aabbc", "ab"), std::strcspn("hello world", " "));
    char* copy = strdup(buf);
    char* word = std::strtok(copy, ", ");
    std::printf("strdup and strtok:");
    while (word) {
        std::printf(" [%s]", word);
        word = std::strtok(nullptr, ", ");
    }
    std::free(copy);
    char overlap[] = "abcdefgh";
    std::memmove(overlap + 2, overlap, 5);
    std::printf(" memmove [%s]\n", overlap);

    /* The character classes of every character of the C locale. */
    unsigned digit = 0, alpha = 0, space = 0, upper = 0, punct = 0, print = 0, xdigit = 0, cntrl = 0;
    int folded = 0;
    for (int c = 0; c < 256; c++) {
        digit += std::isdigit(c) ? c : 0;
        alpha += std::isalpha(c) ? c : 0;
        space += std::isspace(c) ? c : 0;
        upper += std::isupper(c) ? c : 0;
        punct += std::ispunct(c) ? c : 0;
        print += std::isprint(c) ? c : 0;
        xdigit += std::isxdigit(c) ? c : 0;
        cntrl += std::iscntrl(c) ? c : 0;
        folded += std::toupper(c) - std::tolower(c);
    }
    std::printf("ctype sums: digit %u alpha %u space %u upper %u punct %u print %u xdigit %u cntrl %u folded %d\n",
                digit, alpha, space, upper, punct, print, xdigit, cntrl, folded);
    std::printf("strerror(ENOENT): %s; errno values: %d %d %d %d\n", std::strerror(ENOENT), ENOENT, EACCES, ERANGE,
                EDOM);
}

/* ---- files ---- */

void lc_files()
{
    std::remove("LCTEST1.TXT");
    std::remove("LCTEST2.TXT");
    std::FILE* f = std::fopen("LCTEST1.TXT", "w");
    if (!f) {
        std::printf("files: cannot write LCTEST1.TXT\n");
        return;
    }
    std::fprintf(f, "first line\n%d %s %.2f\n", 77, "words", 2.5);
    std::fputs("a line longer than the buffer it is read into\n", f);
    std::fputc('z', f);
    std::fclose(f);

    f = std::fopen("LCTEST1.TXT", "r");
    char line[16];
    std::printf("fgets:");
    while (std::fgets(line, sizeof line, f)) {
        char* end = std::strchr(line, '\n');
        if (end)
            *end = 0;
        std::printf(" [%s%s]", line, end ? "\\n" : "");
    }
    std::printf(" eof %d\n", std::feof(f) ? 1 : 0);
    std::rewind(f);
    char first[16] = "", second[16] = "";
    int number = 0;
    char w[16] = "";
    double d = 0;
    const int fields = std::fscanf(f, "%15s %15s %d %15s %lf", first, second, &number, w, &d);
    const int c = std::getc(f);
    std::ungetc('Q', f);
    std::printf("fscanf: %d [%s] [%s] %d [%s] %g; getc %d; ungetc gives %c\n", fields, first, second, number, w, d, c,
                std::getc(f));
    std::fclose(f);

    /* "a" adds at the end, "r+" writes over, "wx" will not touch a file
     * that is there. */
    f = std::fopen("LCTEST1.TXT", "a");
    std::fputs("Y\n", f);
    std::fclose(f);
    f = std::fopen("LCTEST1.TXT", "r+");
    std::fputs("F", f);
    std::fclose(f);
    f = std::fopen("LCTEST1.TXT", "r");
    char head[8] = "", tail[8] = "";
    std::fgets(head, sizeof head, f);
    while (std::fgets(tail, sizeof tail, f)) {
    }
    std::fclose(f);
    errno = 0;
    std::FILE* exclusive = std::fopen("LCTEST1.TXT", "wx");
    std::printf("fopen modes: r+ [%.5s] a [%.2s] wx %s %s\n", head, tail, exclusive ? "opened" : "null",
                errno == EEXIST ? "EEXIST" : "other");
    if (exclusive)
        std::fclose(exclusive);
    std::printf("rename: %d", std::rename("LCTEST1.TXT", "LCTEST2.TXT"));
    std::printf(" old gone %d", std::fopen("LCTEST1.TXT", "r") == nullptr ? 1 : 0);
    f = std::fopen("LCTEST1.TXT", "w");
    std::fputs("x", f);
    std::fclose(f);
    std::printf(" onto an existing file %d", std::rename("LCTEST1.TXT", "LCTEST2.TXT"));
    f = std::fopen("LCTEST2.TXT", "rb");
    std::printf(" holds [%c]", f ? std::getc(f) : '?');
    if (f)
        std::fclose(f);
    const int removed = std::remove("LCTEST2.TXT");
    const int again = std::remove("LCTEST2.TXT");
    std::printf(" remove %d again %d", removed, again);
    errno = 0;
    const bool opened = std::fopen("NOSUCH.TXT", "r") != nullptr;
    std::printf(" missing: %s errno %s\n", opened ? "opened" : "null", errno == ENOENT ? "ENOENT" : "other");
}

/* ---- the rest ---- */

void lc_rest(long long host_now)
{
    std::srand(12345);
    std::vector<int> first, again;
    bool in_range = true;
    for (int i = 0; i < 100; i++) {
        first.push_back(std::rand());
        in_range = in_range && first.back() >= 0 && first.back() <= RAND_MAX;
    }
    std::srand(12345);
    for (int i = 0; i < 100; i++)
        again.push_back(std::rand());
    std::printf("rand: repeatable after srand %s, in [0, RAND_MAX] %s, RAND_MAX >= 32767 %s\n",
                first == again ? "yes" : "no", in_range ? "yes" : "no", RAND_MAX >= 32767 ? "yes" : "no");

    const long long now = static_cast<long long>(std::time(nullptr));
    const long long apart = now > host_now ? now - host_now : host_now - now;
    std::printf("time: within a day of the host's clock %s\n", host_now > 0 && apart < 86400 ? "yes" : "no");
    std::tm t{};
    t.tm_year = 100;
    t.tm_mon = 1;
    t.tm_mday = 29;
    t.tm_hour = 12;
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %b %y", &t);
    const std::time_t leap = 951825600; /* 2000-02-29 12:00:00 UTC */
    const std::tm* g = std::gmtime(&leap);
    std::printf("strftime: %s; gmtime: %04d-%02d-%02d %02d %d\n", date, g->tm_year + 1900, g->tm_mon + 1, g->tm_mday,
                g->tm_hour, g->tm_wday);
    const std::clock_t c0 = std::clock();
    const auto s0 = std::chrono::steady_clock::now();
    const auto wall = std::chrono::system_clock::now();
    volatile double spin = 0;
    for (int i = 0; i < 200000; i++)
        spin = spin + i;
    std::printf("clock: there and going on %s, steady_clock goes on %s, system_clock within a day %s\n",
                c0 != static_cast<std::clock_t>(-1) && std::clock() >= c0 ? "yes" : "no", std::chrono::steady_clock::now() >= s0 ? "yes" : "no",
                std::llabs(std::chrono::duration_cast<std::chrono::seconds>(wall.time_since_epoch()).count() - host_now) <
                        86400
                    ? "yes"
                    : "no");
    std::printf("getenv: PATH set %s, missing null %s\n", std::getenv("PATH") ? "yes" : "no",
                std::getenv("HF_NO_SUCH_VARIABLE") ? "no" : "yes");
    std::printf("div: %d %d; abs %d %ld %lld\n", std::div(-7, 2).quot, std::div(-7, 2).rem, std::abs(-3),
                std::labs(-4L), std::llabs(-5LL));
    std::string s = std::to_string(3.5) + " " + std::to_string(-17) + " " + std::to_string(1ull << 40);
    std::printf("to_string: %s\n", s.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    lc_printf_table();
    lc_strtod_table();
    lc_maths();
    lc_sort_and_strings();
    lc_files();
    lc_rest(argc > 1 ? std::atoll(argv[1]) : 0);
}
