// dos_replace.cpp - hf_file_replace on DOS: through C stdio, with a second
// name where DOS's rename will not replace a file (runner_replace.h).  A
// file of its own, so that only a program that saves links the renames.
#include "platform/program.h"
#include "runner/runner_replace.h"

bool hf_file_replace(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size)
{
    return runner_replace_stdio(path, data, size, why, why_size);
}
