// web_replace.cpp - hf_file_replace in a page: through C stdio in the
// page's memory file system (runner_replace.h), and then the file is kept
// in the page's storage, where the page takes it from the next time it is
// opened in place of the copy it fetches.
#include "platform/program.h"
#include "platform/web/web.h"
#include "runner/runner_replace.h"

bool hf_file_replace(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size)
{
    if (!runner_replace_stdio(path, data, size, why, why_size))
        return false;
    web_file_keep(path);
    return true;
}
