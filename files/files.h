// files.h - writing a whole file so that a failure never leaves it half
// written (the host build's tools and front ends).
#pragma once

#include <cstddef>
#include <string>

/* files_write:
 *  Makes the file at path hold exactly the size bytes at data.  They go to
 *  a new file beside it first, which then takes its place in one rename:
 *  the file at path is, at every moment, either what it was or all of the
 *  new bytes.  An existing file keeps its permissions; a symbolic link
 *  keeps pointing where it did, and the file it names is the one replaced.
 *  A path that names no regular file (a device such as /dev/null, a pipe)
 *  is written straight.  False, with a one-line reason in *error, when the
 *  bytes cannot be written whole; the file at path is then as it was and
 *  nothing is left beside it.
 */
bool files_write(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);
