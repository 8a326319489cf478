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
add_subdirectory(gfx)
add_subdirectory(hangul)
add_subdirectory(ime)
add_subdirectory(input)
add_subdirectory(timing)
add_library(hf_toolkit INTERFACE)
target_link_libraries(hf_toolkit INTERFACE hf_ime hf_input hf_hangul hf_gfx hf_timing)

add_subdirectory(tests/dos)
