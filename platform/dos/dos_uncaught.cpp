// dos_uncaught.cpp - the end of a program whose exception no one caught.
//
// std::terminate's default handler: "NAME: uncaught exception 'TYPE':
// WHAT" (the type demangled, what() when it is a std::exception), the text
// mode back, status 255, as every fatal error of the runtime.  It takes
// the place of libstdc++'s own, which writes several lines to a Linux C
// library's stderr; a program links it only with the exceptions it uses.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "platform/dos/dos_rt.h"

/* The link gives the C++ library this for its own handler
 * (--wrap=__gnu_cxx::__verbose_terminate_handler(), toolchain.cmake). */
extern "C" void __wrap__ZN9__gnu_cxx27__verbose_terminate_handlerEv()
{
    static bool terminating = false;
    if (terminating)
        dos_fatal("terminate called again while terminating");
    terminating = true;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        dos_fatal("terminate called without an exception");
    int status = -1;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const char* type_name = status == 0 && name ? name : type->name();
    static char line[512];
    try {
        throw;
    } catch (const std::exception& e) {
        std::snprintf(line, sizeof line, "uncaught exception '%s': %s", type_name, e.what());
    } catch (...) {
        std::snprintf(line, sizeof line, "uncaught exception '%s'", type_name);
    }
    std::free(name);
    dos_fatal(line);
}
