// showcase_main.cpp - hanframe-showcase: the showcase, run by the platform.
#include "app/showcase.h"

int main(int argc, char** argv) { return hf_main(argc, argv, app_showcase_program); }
