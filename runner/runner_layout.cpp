// runner_layout.cpp - --layout for the runners of DOS and the web page.
#include "runner/runner_layout.h"

#include <cstring>

#include "ime/ime.h"
#include "report/report.h"

int runner_layout_option(int argc, char** argv)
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
            report_warn("--layout wants 2, 390 or 3final, not '%s'", argv[i]);
            return -1;
        }
        ime_set_layout(layout);
    }
    argv[kept] = nullptr;
    return kept;
}
