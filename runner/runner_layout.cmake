# hf_runner_layout: the --layout option of the runners of the DOS and web
# builds (runner/dos, runner/web), which take no other.
hf_add_library(hf_runner_layout runner_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/runner_layout.cpp
  HEADERS runner/runner_layout.h)
target_link_libraries(hf_runner_layout PRIVATE hf_ime hf_report)
