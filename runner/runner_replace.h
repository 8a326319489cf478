// runner_replace.h - a whole file replaced through C stdio alone: what
// hf_file_replace is on the PCs whose C library has no more than files,
// rename and remove (DOS, a page's file system).
#pragma once

#include <cstddef>
#include <cstdio>

/* runner_replace.cpp */
/* Where runner_replace_stdio writes its bytes (std::fwrite; a test puts in
 * one that fails part way, as a full disk does). */
extern std::size_t (*runner_replace_fwrite)(const void* data, std::size_t size, std::size_t count,
                                            std::FILE* stream);
/* How it renames (std::rename; a test puts in one that will not replace a
 * file, as DOS's will not, or that fails). */
extern int (*runner_replace_rename)(const char* from, const char* to);
/* runner_replace_stdio:
 *  makes the file at path hold exactly the size bytes at data: they go to
 *  a new file in its folder (a name of DOS's 8.3 form that no file has),
 *  which is then renamed over it.  Where a rename will not replace a file
 *  (DOS's own), the old file is first renamed aside to a second such name,
 *  and removed once the new one has its place; if that rename fails, the
 *  old file is renamed back.  So at no moment is the file half written,
 *  nor lost.  False, with one line in why (why_size bytes), when the bytes
 *  cannot be written whole; the file is then as it was and no new file is
 *  left beside it.
 */
bool runner_replace_stdio(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size);
