// dos_refused.cpp - the names the C++ library's locales and streams ask of
// a Linux C library, so that a program that uses them is refused in one
// line.
//
// A DOS program has the C locale only and no streams: image.ld refuses the
// link of one that uses std::locale (every stream does), with the line that
// says so.  Without these names the linker would first list each one it
// cannot find, some hundreds of lines before that one.  None of them ever
// runs: a program that links this file is not made.
#include "platform/dos/dos_rt.h"

namespace {

[[noreturn]] void dos_refused()
{
    dos_fatal("iostreams and std::locale: a DOS program has the C locale only and no streams");
}

} // namespace

#define DOS_REFUSED(name) \
    extern "C" void name() { dos_refused(); }

DOS_REFUSED(__ctype_get_mb_cur_max)
DOS_REFUSED(__duplocale)
DOS_REFUSED(__freelocale)
DOS_REFUSED(__iswctype_l)
DOS_REFUSED(__newlocale)
DOS_REFUSED(__nl_langinfo_l)
DOS_REFUSED(__strcoll_l)
DOS_REFUSED(__strftime_l)
DOS_REFUSED(__strtod_l)
DOS_REFUSED(__strtof_l)
DOS_REFUSED(__strtold_l)
DOS_REFUSED(__strxfrm_l)
DOS_REFUSED(__towlower_l)
DOS_REFUSED(__towupper_l)
DOS_REFUSED(__uselocale)
DOS_REFUSED(__wcscoll_l)
DOS_REFUSED(__wcsftime_l)
DOS_REFUSED(__wcsxfrm_l)
DOS_REFUSED(__wctype_l)
DOS_REFUSED(bind_textdomain_codeset)
DOS_REFUSED(bindtextdomain)
DOS_REFUSED(dgettext)
DOS_REFUSED(iconv)
DOS_REFUSED(iconv_close)
DOS_REFUSED(iconv_open)
DOS_REFUSED(pthread_once)
