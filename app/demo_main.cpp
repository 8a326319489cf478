// demo_main.cpp - hanframe-demo: the demonstration, run by the platform.
#include "app/demo.h"

int main(int argc, char** argv) { return hf_main(argc, argv, app_demo_program); }
