// showcase_main.cpp - hanframe-showcase: the showcase in a window.
//
// Runs from the folder that holds its pictures and fonts; a key ends it.
#include "app/showcase.h"
#include "platform/host/host.h"

int main()
{
    return host_run(host_sdl2, PcEmuMode::REAL_TIME, app_showcase_run);
}
