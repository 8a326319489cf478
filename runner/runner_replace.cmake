# hf_runner_replace: hf_file_replace through C stdio alone, which the DOS
# runner (runner/dos) and the web page's (runner/web) give their programs;
# the host build makes it for its tests.
hf_add_library(hf_runner_replace runner_replace SOURCES ${CMAKE_CURRENT_LIST_DIR}/runner_replace.cpp
  HEADERS runner/runner_replace.h)
