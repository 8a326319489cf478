// reader_main.cpp - hanframe-reader: the reader, run by the platform.
#include "app/reader.h"

int main(int argc, char** argv) { return hf_main(argc, argv, app_reader_program); }
