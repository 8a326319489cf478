// dos_string.cpp - the memory, string and character functions of the DOS
// runtime.  The copies and fills use the string instructions; the file is
// built without the loop-to-library-call rewrite, so no function here turns
// into a call of itself.  The C headers are left out: in C++ they declare
// strchr as two overloads, while the library defines the one C function.
#include <cstddef>

using std::size_t;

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

int abs(int v)
{
    return v < 0 ? -v : v;
}

long labs(long v)
{
    return v < 0 ? -v : v;
}

} // extern "C"
