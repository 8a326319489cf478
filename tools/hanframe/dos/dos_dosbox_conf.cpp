// dos_dosbox_conf.cpp - DOSBox's configuration for a run.
//
// An S3 card (VBE modes, 640x480x256 among them) on a PC of the setup's
// memory (16 MB unless --memory says otherwise) with XMS and EMS; its
// window unscaled and every frame drawn, so a screenshot is the screen
// pixel for pixel; no sound and no sound cards; the drives of the setup
// mounted and its command run from C:, after which DOSBox ends.
#include "tools/hanframe/dos/dos_dosbox.h"

std::string dos_dosbox_conf(const DosPcSetup& setup, const std::string& mapper)
{
    std::string conf = "[sdl]\nmapperfile=" + mapper + "\noutput=surface\nautolock=false\n"
                       "[dosbox]\nmachine=svga_s3\nmemsize=" + std::to_string(setup.memory) + "\n"
                       "[render]\nframeskip=0\nscaler=none\naspect=false\n"
                       "[cpu]\ncore=normal\ncycles=" + setup.cycles + "\n"
                       "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
                       "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n"
                       "[dos]\nxms=true\nems=true\n[autoexec]\n"
                       "mount c \"" + setup.c_dir + "\"\n"
                       "mount d \"" + setup.scratch + "/d\"\n";
    if (!setup.e_dir.empty())
        conf += "mount e \"" + setup.e_dir + "\"\n";
    conf += "c:\n" + setup.command + "\nexit\n";
    return conf;
}
