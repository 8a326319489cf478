// ctype_base.h - the character classes of std::ctype, for the C++ library's
// headers on newlib.  The library's own version names a Linux C library's
// class bits; the values here are the same bits, so that the type and its
// constants are those the library was built with.  A DOS program has the C
// locale only: std::ctype is refused with the rest of std::locale when the
// program is linked (image.ld), and these constants only let the headers
// compile.
#pragma GCC system_header
#ifndef _GLIBCXX_CTYPE_BASE_H
#define _GLIBCXX_CTYPE_BASE_H 1

namespace std _GLIBCXX_VISIBILITY(default)
{
_GLIBCXX_BEGIN_NAMESPACE_VERSION

  struct ctype_base
  {
    typedef const int* __to_type;
    // The library's tables are indexed by this type: its size is fixed.
    typedef unsigned short mask;
    static const mask upper = 1u << 8;
    static const mask lower = 1u << 9;
    static const mask alpha = 1u << 10;
    static const mask digit = 1u << 11;
    static const mask xdigit = 1u << 12;
    static const mask space = 1u << 13;
    static const mask print = 1u << 14;
    static const mask graph = (1u << 10) | (1u << 11) | (1u << 2);
    static const mask cntrl = 1u << 1;
    static const mask punct = 1u << 2;
    static const mask alnum = (1u << 10) | (1u << 11);
    static const mask blank = 1u << 0;
  };

_GLIBCXX_END_NAMESPACE_VERSION
} // namespace

#endif
