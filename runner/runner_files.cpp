// runner_files.cpp - hf_file_replace on the host: files_write, which writes
// beside the file and renames the new one into its place.
#include <cstdio>
#include <string>

#include "files/files.h"
#include "platform/program.h"

bool hf_file_replace(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size)
{
    std::string error;
    if (files_write(path, data, size, &error))
        return true;
    std::snprintf(why, why_size, "%s", error.c_str());
    return false;
}
