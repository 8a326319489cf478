# The DOS build: the toolkit modules as they are, the real-mode stub with
# its DPMI host, the image tool, the DOS executables and their tests in
# DOSBox.  Included by the top-level CMakeLists.txt when the toolchain file
# platform/dos/toolchain.cmake set HF_TARGET to dos.
enable_language(ASM_NASM)
# Where the DOS side of the package installs (cmake/dos_install.cmake): the
# libraries and their headers under lib/i386-hanframe-dos, set before the
# libraries are made, which name their installed include folder.
set(HF_DOS_LIBDIR lib/i386-hanframe-dos)
set(CMAKE_INSTALL_LIBDIR ${HF_DOS_LIBDIR})
set(CMAKE_INSTALL_INCLUDEDIR ${HF_DOS_LIBDIR}/include)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wall> $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>)

set(HF_RUN_DIR ${CMAKE_BINARY_DIR}/run)
file(MAKE_DIRECTORY ${HF_RUN_DIR})
# BUILD_TESTING off: the programs and the package without the smoke
# programs, RTCHECK.EXE and the tests that run them.
option(BUILD_TESTING "Build the DOS tests (run in DOSBox)" ON)
if(BUILD_TESTING)
  enable_testing()
endif()

# The C library, newlib, built for DOS into the build folder once
# (platform/dos/newlib.cmake), where the toolchain file looks for it.
include(platform/dos/newlib.cmake)

# The library behind pc.h in this build: the pc_ operations on a real PC
# (platform/dos/CMakeLists.txt).
set(HF_PLATFORM hf_dos)
add_subdirectory(platform/dos)

# The toolkit, one source for both targets, and the list of programs.
include(cmake/programs.cmake)
include(cmake/data_files.cmake)
include(cmake/toolkit_modules.cmake)
# hf_main on DOS, above the toolkit.
add_subdirectory(runner/dos)

# What the programs read (cmake/data_files.cmake), as the plain build
# makes it (from GNU Unifont, libhangul's lists and our picture tools):
# copied from its run folder.
set(HF_PLAIN_RUN_DIR ${CMAKE_SOURCE_DIR}/build/plain/run CACHE PATH
  "The plain build's run folder, where the fonts and pictures come from")
hf_data_copy(${HF_PLAIN_RUN_DIR} ${HF_RUN_DIR} HF_DOS_DATA)
add_custom_target(hf_dos_data ALL DEPENDS ${HF_DOS_DATA})

# The programs: the same one-line mains as on the host.
add_subdirectory(app)
# The examples, the same one-file sources as on the host (8.3 names).
hf_program_names("${HF_EXAMPLES}" HF_EXAMPLE_NAMES HF_EXAMPLE_EXES)
foreach(example exe IN ZIP_LISTS HF_EXAMPLE_NAMES HF_EXAMPLE_EXES)
  hf_add_program(example_${example} ${exe} SOURCES ${CMAKE_SOURCE_DIR}/examples/${example}.cpp)
endforeach()
# What DOSBox's BIOS, DAC, timer and keyboard do, and the editor's speed there.
hf_add_program(probe PROBE SOURCES ${CMAKE_SOURCE_DIR}/bench/dos/probe.cpp)
# It times the runtime's own DPMI calls, through the runtime's internals.
hf_see_internal_headers(hf_dos_probe hf_dos)

if(BUILD_TESTING)
  add_subdirectory(tests/dos)
endif()
include(cmake/dos_install.cmake)

# The seams hold in this build too: every file includes only public
# headers of its own target and of the targets that target links, and the
# runtime's headers, internal (dos_rt.h) or public (dos_counters.h), are
# out of reach of the modules that link it only to link it.
hf_write_target_map(${PROJECT_BINARY_DIR}/target-map.txt)
if(BUILD_TESTING)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  include(tests/cmake/seams.cmake)
  hf_add_seam_tests(gfx/draw.cpp:platform/dos/dos_rt.h timing/tmr.cpp:platform/dos/dos_counters.h)
endif()
