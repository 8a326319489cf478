/* dos_printf_stb.c - the printf engine of the DOS runtime: stb_sprintf
 * (Debian libstb-dev, public domain), compiled once under the runtime's own
 * names. */
#define STB_SPRINTF_IMPLEMENTATION
#define STB_SPRINTF_DECORATE(name) dos_stb_##name
#include <stb/stb_sprintf.h>
