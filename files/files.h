// files.h - whole files: read in one call, and written so that a failure
// never leaves one half written (the host build's tools and front ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/* files.cpp */

/* files_read:
 *  The whole of the file at path, in place of what *bytes held.  False when
 *  it cannot be opened or read, with errno saying why and a one-line reason
 *  ("cannot open PATH: ...", "cannot read PATH: ...") in *error; *bytes
 *  then holds what was read before the failure.
 */
bool files_read(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error = nullptr);
/* files_read_stream:
 *  What is left of an open stream (standard input, say), in place of what
 *  *bytes held, read to its end; the stream stays open.  False, with errno
 *  saying why, when a read fails.
 */
bool files_read_stream(std::FILE* stream, std::vector<std::uint8_t>* bytes);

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
