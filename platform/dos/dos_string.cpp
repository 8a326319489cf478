// dos_string.cpp - the memory, string and character functions of the DOS
// runtime, and numbers read from text (strtol and its kin, which
// std::stoi and the like call).  The copies and fills use the string instructions; the file is
// built without the loop-to-library-call rewrite, so no function here turns
// into a call of itself.  The C headers are left out: in C++ they declare
// strchr as two overloads, while the library defines the one C function.
#include <cerrno>
#include <climits>
#include <cstddef>

using std::size_t;

namespace {

/* dos_strto:
 *  the number at the start of s in base (0: C's prefixes, 8, 10 or 16;
 *  2-36), after blanks and a sign; *end after its last digit (s when there
 *  is none).  A magnitude past limit (the positive one; negative ones may
 *  go one further) gives the limit and ERANGE.  *negative tells the sign.
 */
unsigned long long dos_strto(const char* s, char** end, int base, unsigned long long limit, bool* negative)
{
    const char* p = s;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    *negative = false;
    if (*p == '+' || *p == '-')
        *negative = *p++ == '-';
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        const char c = p[2];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
            p += 2;
            base = 16;
        }
    }
    if (base == 0)
        base = *p == '0' ? 8 : 10;
    const char* digits = p;
    unsigned long long value = 0;
    bool over = false;
    if (base >= 2 && base <= 36) {
        for (;; p++) {
            int d;
            if (*p >= '0' && *p <= '9')
                d = *p - '0';
            else if (*p >= 'a' && *p <= 'z')
                d = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'Z')
                d = *p - 'A' + 10;
            else
                break;
            if (d >= base)
                break;
            const auto b = static_cast<unsigned long long>(base);
            if (value > (limit - static_cast<unsigned long long>(d)) / b)
                over = true;
            else
                value = value * b + static_cast<unsigned long long>(d);
        }
    }
    if (end)
        *end = const_cast<char*>(p == digits ? s : p);
    if (over) {
        errno = ERANGE;
        return limit;
    }
    return value;
}

} // namespace

extern "C" {

void* memcpy(void* __restrict out, const void* __restrict in, size_t n)
{
    void* d = out;
    const void* s = in;
    size_t words = n / 4;
    asm volatile("rep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
    size_t rest = n % 4;
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(rest) : : "memory");
    return out;
}

void* memmove(void* out, const void* in, size_t n)
{
    auto* d = static_cast<unsigned char*>(out);
    const auto* s = static_cast<const unsigned char*>(in);
    if (d <= s || d >= s + n)
        return memcpy(out, in, n);
    /* Overlapping with the destination above: copy from the end down. */
    d += n - 1;
    s += n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory", "cc");
    return out;
}

void* memset(void* out, int value, size_t n)
{
    void* d = out;
    const unsigned int b = static_cast<unsigned char>(value);
    const unsigned int word = b * 0x01010101u;
    size_t words = n / 4;
    asm volatile("rep stosl" : "+D"(d), "+c"(words) : "a"(word) : "memory");
    size_t rest = n % 4;
    asm volatile("rep stosb" : "+D"(d), "+c"(rest) : "a"(word) : "memory");
    return out;
}

int memcmp(const void* a, const void* b, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < n; i++)
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
    return 0;
}

void* memchr(const void* s, int c, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(s);
    const unsigned char want = static_cast<unsigned char>(c);
    for (size_t i = 0; i < n; i++)
        if (p[i] == want)
            return const_cast<unsigned char*>(p + i);
    return nullptr;
}

size_t strlen(const char* s)
{
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

int strcmp(const char* a, const char* b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *p == *q) {
        p++;
        q++;
    }
    return *p < *q ? -1 : *p > *q;
}

int strncmp(const char* a, const char* b, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    for (size_t i = 0; i < n; i++) {
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
        if (!p[i])
            break;
    }
    return 0;
}

char* strchr(const char* s, int c)
{
    const char want = static_cast<char>(c);
    for (;; s++) {
        if (*s == want)
            return const_cast<char*>(s);
        if (!*s)
            return nullptr;
    }
}

/* The C locale: only ASCII letters change case. */
int tolower(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int toupper(int c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

long long strtoll(const char* s, char** end, int base)
{
    bool negative;
    const unsigned long long v = dos_strto(s, end, base, static_cast<unsigned long long>(LLONG_MAX) + 1, &negative);
    if (!negative && v > static_cast<unsigned long long>(LLONG_MAX)) {
        errno = ERANGE;
        return LLONG_MAX;
    }
    return negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}

unsigned long long strtoull(const char* s, char** end, int base)
{
    bool negative;
    const unsigned long long v = dos_strto(s, end, base, ULLONG_MAX, &negative);
    return negative ? 0 - v : v;
}

long strtol(const char* s, char** end, int base)
{
    const long long v = strtoll(s, end, base);
    if (v > LONG_MAX || v < LONG_MIN) {
        errno = ERANGE;
        return v > 0 ? LONG_MAX : LONG_MIN;
    }
    return static_cast<long>(v);
}

unsigned long strtoul(const char* s, char** end, int base)
{
    bool negative;
    const unsigned long long v = dos_strto(s, end, base, ULONG_MAX, &negative);
    return static_cast<unsigned long>(negative ? 0 - v : v);
}

int atoi(const char* s)
{
    return static_cast<int>(strtol(s, nullptr, 10));
}

long atol(const char* s)
{
    return strtol(s, nullptr, 10);
}

int abs(int v)
{
    return v < 0 ? -v : v;
}

long labs(long v)
{
    return v < 0 ? -v : v;
}

} // extern "C"
