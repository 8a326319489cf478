// runner_fonts.cpp - where `--fonts FACE|DIR` finds its fonts, for the
// runner and for every subcommand of the hanframe tool that takes it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/runner.h"

namespace {

bool runner_fonts_is_folder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/* runner_fonts_faces:
 *  the faces built into base/fonts, sorted and separated by ", ", or
 *  "none built".
 */
std::string runner_fonts_faces(const std::string& base)
{
    std::vector<std::string> faces;
    const std::string fonts = base + "/fonts";
    if (DIR* d = opendir(fonts.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.' && runner_fonts_is_folder(fonts + "/" + e->d_name))
                faces.push_back(e->d_name);
        closedir(d);
    }
    std::sort(faces.begin(), faces.end());
    std::string list;
    for (const std::string& f : faces)
        list += (list.empty() ? "" : ", ") + f;
    return list.empty() ? "none built" : list;
}

} // namespace

bool runner_fonts_folder(const std::string& base, const std::string& name, std::string* folder,
                         std::string* error)
{
    /* A path (or a folder here) is taken as it is: its fonts say the rest. */
    if (name.find('/') != std::string::npos || runner_fonts_is_folder(name)) {
        *folder = name;
        return true;
    }
    const std::string face = base + "/fonts/" + name;
    if (!name.empty() && name[0] != '.' && runner_fonts_is_folder(face)) {
        *folder = face;
        return true;
    }
    *error = "--fonts '" + name + "' is neither a folder nor a face built into " + base + "/fonts (" +
             runner_fonts_faces(base) + ")";
    return false;
}
