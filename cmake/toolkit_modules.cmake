# The toolkit's modules, the same sources in the plain, the DOS and the web
# build, and hf_toolkit, which links them all.  The modules that reach the
# machine include platform/pc.h (hf_pc) and link ${HF_PLATFORM}, the
# library behind it, which the including file sets (and makes first), only
# to link it (hf_link_only): they see the seam and nothing else of the
# platform.
#
#   hf_pc       platform/pc.h, the PC services (a header)
#   hf_program  platform/program.h: a program and hf_main, which each
#               target's runner provides (a header)
hf_add_library(hf_pc pc INTERFACE HEADERS platform/pc.h)
hf_add_library(hf_program program INTERFACE HEADERS platform/program.h)
add_subdirectory(${PROJECT_SOURCE_DIR}/report ${PROJECT_BINARY_DIR}/report)
add_subdirectory(${PROJECT_SOURCE_DIR}/gfx ${PROJECT_BINARY_DIR}/gfx)
add_subdirectory(${PROJECT_SOURCE_DIR}/hangul ${PROJECT_BINARY_DIR}/hangul)
add_subdirectory(${PROJECT_SOURCE_DIR}/input ${PROJECT_BINARY_DIR}/input)
add_subdirectory(${PROJECT_SOURCE_DIR}/console ${PROJECT_BINARY_DIR}/console)
add_subdirectory(${PROJECT_SOURCE_DIR}/ime ${PROJECT_BINARY_DIR}/ime)
add_subdirectory(${PROJECT_SOURCE_DIR}/timing ${PROJECT_BINARY_DIR}/timing)
add_subdirectory(${PROJECT_SOURCE_DIR}/session ${PROJECT_BINARY_DIR}/session)
add_subdirectory(${PROJECT_SOURCE_DIR}/text ${PROJECT_BINARY_DIR}/text)
add_library(hf_toolkit INTERFACE)
target_link_libraries(hf_toolkit INTERFACE hf_session hf_text hf_con_line hf_ime hf_console hf_mouse hf_input hf_hangul
  hf_gfx hf_timing)
set_target_properties(hf_toolkit PROPERTIES EXPORT_NAME toolkit)
