// font_folder.cpp - where `--fonts FACE|DIR` finds its fonts.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/hanframe/commands.h"

namespace {

bool hf_is_folder(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as one; a path that cannot be
    // examined counts as no folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool hf_font_folder(const std::string& name, std::string* folder)
{
    /* A path (or a folder here) is taken as it is: its fonts say the rest. */
    if (name.find('/') != std::string::npos || hf_is_folder(name)) {
        *folder = name;
        return true;
    }
    const std::string face = std::string(hf_run_dir()) + "/fonts/" + name;
    // An empty name would give fonts/ itself, and ".." the run folder, so both are refused before
    // the lookup.
    if (!name.empty() && name[0] != '.' && hf_is_folder(face)) {
        *folder = face;
        return true;
    }
    // *folder keeps its old value here.
    return false;
}

std::string hf_font_faces()
{
    std::vector<std::string> faces;
    const std::string fonts = std::string(hf_run_dir()) + "/fonts";
    // A fonts folder that cannot be opened leaves the list empty, which ends as "none built".
    if (DIR* d = opendir(fonts.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.' && hf_is_folder(fonts + "/" + e->d_name))
                faces.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order, so sorting keeps the error line the same between runs.
    std::sort(faces.begin(), faces.end());
    std::string list;
    for (const std::string& f : faces)
        list += (list.empty() ? "" : ", ") + f;
    return list.empty() ? "none built" : list;
}
