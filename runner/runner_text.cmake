# hf_runner_text: a program's result as text, which the host's runner
# (runner/CMakeLists.txt) and the web page's (runner/web) print, in each
# build that has one.
hf_add_library(hf_runner_text runner_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/runner_text.cpp
  HEADERS runner/runner_text.h)
target_link_libraries(hf_runner_text PRIVATE hf_hangul)
