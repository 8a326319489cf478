// runner_layout.cpp - the --layout option of the DOS and web runners.
#include "runner/runner_layout.h"

#include <cstring>

#include "ime/ime.h"
#include "report/report.h"

/* runner_layout_take:
 *  --layout NAME out of the arguments, the rest kept in order.
 */
int runner_layout_take(int argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--")) {
            while (++i < argc)
                argv[kept++] = argv[i];
            break;
        }
        if (std::strcmp(argv[i], "--layout") != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        ImeLayoutId layout;
        if (i + 1 >= argc) {
            report_warn("--layout wants a value (NAME)");
            return -1;
        }
        if (!ime_layout_from_name(argv[++i], &layout)) {
            report_warn("--layout wants %s, not '%s'", ime_layout_names(), argv[i]);
            return -1;
        }
        ime_set_layout(layout);
    }
    argv[kept] = nullptr;
    return kept;
}
