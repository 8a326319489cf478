// host_run.cpp - a program on the emulated PC with a front end in charge.
#include <cstdio>

#include "platform/host/host.h"

namespace {

const HostDriver* host_current = nullptr;

// Clearing host_current makes a second call do nothing, so both pc_exit and a normal return can
// end here.
void host_run_close_once()
{
    if (host_current && host_current->close)
        host_current->close();
    host_current = nullptr;
}

} // namespace

int host_run(const HostDriver& driver, const PcEmuConfig& config, int (*program)(int argc, char** argv),
             int argc, char** argv)
{
    pc_emu_start(config);
    host_key_reset();
    if (driver.open && !driver.open()) {
        pc_emu_stop();
        return 1;
    }
    host_current = &driver;
    PcEmuHooks hooks;
    hooks.on_frame = [&driver] {
        if (driver.show_frame)
            driver.show_frame();
    };
    hooks.on_idle = [&driver] {
        if (driver.pump)
            driver.pump();
    };
    if (driver.clock)
        hooks.on_clock = [&driver] { driver.clock(); };
    hooks.on_mode = [&driver](std::uint16_t m) {
        if (driver.mode)
            driver.mode(m);
    };
    /* pc_exit: the front end goes before the process does. */
    hooks.on_exit = [&driver](int status) {
        host_run_close_once();
        std::fflush(stdout);
        std::fflush(stderr);
        if (driver.exit)
            driver.exit(status);
    };
    pc_emu_set_hooks(hooks);
    const int status = program(argc, argv);
    pc_emu_set_hooks(PcEmuHooks{});
    host_run_close_once();
    pc_emu_stop();
    return status;
}

int host_run(const HostDriver& driver, PcEmuMode mode, int (*program)(int argc, char** argv), int argc,
             char** argv)
{
    PcEmuConfig config;
    config.mode = mode;
    return host_run(driver, config, program, argc, argv);
}
