// edit_main.cpp - hanframe-edit: the editor, run by the platform.
#include "app/edit.h"

int main(int argc, char** argv) { return hf_main(argc, argv, app_editor_program); }
