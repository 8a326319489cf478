/* features.h - what the C++ library's configuration includes first: the
 * C library's feature macros, and its test of a C library version, which
 * no version of another C library passes. */
#ifndef HF_DOS_FEATURES_H
#define HF_DOS_FEATURES_H
#include <sys/features.h>
#ifndef __GLIBC_PREREQ
#define __GLIBC_PREREQ(major, minor) 0
#endif
#endif
