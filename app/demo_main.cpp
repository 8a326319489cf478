// demo_main.cpp - hanframe-demo: the demonstration in a window.
//
// Runs from the folder that holds HFONT.FNT, EFONT.FNT and 1.PCX.  When the
// demo has returned to the text screen, the sentence is printed in UTF-8.
#include <cstdio>

#include "app/demo.h"
#include "platform/host/host.h"

int main()
{
    const int status = host_run(host_sdl2, PcEmuMode::REAL_TIME, app_demo_run);
    if (status == 0)
        std::printf("%s\n", app_text_utf8(app_edit_buffer).c_str());
    return status;
}
