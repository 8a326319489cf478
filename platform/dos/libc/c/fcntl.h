/* fcntl.h - newlib's, and O_BINARY and O_TEXT, which newlib names only for
 * Cygwin.  newlib's fopen gives open O_BINARY for "b" (newlib.cmake builds
 * it so); a file opened without it is a text file, whose "\n" the runtime
 * writes as "\r\n" (platform/dos/dos_sys.cpp). */
#ifndef HF_DOS_FCNTL_H
#define HF_DOS_FCNTL_H
#include_next <fcntl.h>
#ifndef O_BINARY
#define O_BINARY 0x10000
#endif
#ifndef O_TEXT
#define O_TEXT 0x20000
#endif
#endif
