# hf_runner_layout: the runners' --layout option, which the DOS runner
# (runner/dos) and the web page's (runner/web) take as the host's does.
hf_add_library(hf_runner_layout runner_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/runner_layout.cpp
  HEADERS runner/runner_layout.h)
target_link_libraries(hf_runner_layout PRIVATE hf_ime hf_report)
