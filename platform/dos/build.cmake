# The DOS build: the toolkit modules as they are, the real-mode stub with
# its DPMI host, the image tool, the DOS executables and their tests in
# DOSBox.  Included by the top-level CMakeLists.txt when the toolchain file
# platform/dos/toolchain.cmake set HF_TARGET to dos.
enable_language(ASM_NASM)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wall> $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>)

set(HF_RUN_DIR ${CMAKE_BINARY_DIR}/run)
file(MAKE_DIRECTORY ${HF_RUN_DIR})
include_directories(${CMAKE_SOURCE_DIR})
enable_testing()

# The library behind pc.h in this build: the pc_ operations on a real PC
# (platform/dos/CMakeLists.txt).
set(HF_PLATFORM hf_dos)
add_subdirectory(platform/dos)

# The toolkit, one source for both targets.
include(cmake/toolkit_modules.cmake)

# The fonts and pictures the programs read, as the plain build makes them
# (from GNU Unifont and our picture tools): copied from its run folder.
set(HF_PLAIN_RUN_DIR ${CMAKE_SOURCE_DIR}/build/plain/run CACHE PATH
  "The plain build's run folder, where the fonts and pictures come from")
set(HF_DOS_DATA)
foreach(file HFONT.FNT EFONT.FNT 1.PCX SHOW.BMP SHOW.RLE)
  add_custom_command(OUTPUT ${HF_RUN_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${HF_PLAIN_RUN_DIR}/${file} ${HF_RUN_DIR}/${file}
    DEPENDS ${HF_PLAIN_RUN_DIR}/${file}
    COMMENT "Copying ${file} from the plain build"
    VERBATIM)
  list(APPEND HF_DOS_DATA ${HF_RUN_DIR}/${file})
endforeach()
if(NOT EXISTS ${HF_PLAIN_RUN_DIR}/HFONT.FNT)
  message(WARNING "${HF_PLAIN_RUN_DIR} has no fonts yet: build the plain build (build/plain) "
    "before this one, or set HF_PLAIN_RUN_DIR")
endif()
add_custom_target(hf_dos_data ALL DEPENDS ${HF_DOS_DATA})

# The programs: the same one-line mains as on the host.
add_library(hf_app STATIC app/demo.cpp app/showcase.cpp app/reader.cpp)
target_link_libraries(hf_app PUBLIC hf_toolkit)
foreach(program demo showcase reader)
  string(TOUPPER ${program} upper)
  add_executable(hf_dos_${program} app/${program}_main.cpp)
  target_link_libraries(hf_dos_${program} PRIVATE hf_app hf_toolkit hf_dos)
  hf_dos_executable(hf_dos_${program} ${HF_RUN_DIR}/${upper}.EXE)
endforeach()
# The examples, the same one-file sources as on the host (8.3 names).
foreach(example colours:COLOURS read_line:READLINE fade:FADE)
  string(REPLACE ":" ";" parts ${example})
  list(GET parts 0 source)
  list(GET parts 1 exe)
  add_executable(hf_dos_example_${source} examples/${source}.cpp)
  target_link_libraries(hf_dos_example_${source} PRIVATE hf_toolkit hf_dos)
  hf_dos_executable(hf_dos_example_${source} ${HF_RUN_DIR}/${exe}.EXE)
endforeach()
add_executable(hf_dos_probe bench/dos/probe.cpp)
target_link_libraries(hf_dos_probe PRIVATE hf_toolkit hf_dos)
hf_dos_executable(hf_dos_probe ${HF_RUN_DIR}/PROBE.EXE)

add_subdirectory(tests/dos)
