# Toolchain for the web build: emscripten (Debian's, 3.1.6) compiling to
# WebAssembly, for pages that run the programs in a browser.
#
#   cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=platform/web/toolchain.cmake
#
# and, installed as PREFIX/share/hanframe/web/toolchain.cmake by the web
# side of the package, a program's own build, where it also points
# find_package(hanframe) at the web package beside it:
#
#   cmake -S my-program -B build-web -DCMAKE_TOOLCHAIN_FILE=PREFIX/share/hanframe/web/toolchain.cmake
#
# emscripten's own toolchain file does the work; this one finds it and
# names the target.  Debian's emscripten finds its JavaScript modules
# (acorn, for the optimiser it runs at link time) only where Debian's
# node keeps them, so every compile and link runs with NODE_PATH set there:
# a machine whose node is not Debian's own does not look in that folder.
find_program(HF_EMCC emcc REQUIRED)
get_filename_component(HF_EMCC_REAL ${HF_EMCC} REALPATH)
get_filename_component(HF_EMSCRIPTEN_ROOT ${HF_EMCC_REAL} DIRECTORY)
if(NOT EXISTS ${HF_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "emcc (${HF_EMCC}) is not an emscripten with its CMake toolchain "
    "(scripts/setup.sh --web installs Debian's emscripten)")
endif()
include(${HF_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(HF_TARGET web)

set(HF_WEB_NODE_PATH /usr/share/nodejs CACHE PATH "Where emscripten's JavaScript modules are found")
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${HF_WEB_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${HF_WEB_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${HF_WEB_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${HF_WEB_NODE_PATH})

# Installed: the web package is PREFIX/lib/wasm32-hanframe-web/cmake/hanframe.
get_filename_component(HF_WEB_TOOLCHAIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(EXISTS ${HF_WEB_TOOLCHAIN_PREFIX}/lib/wasm32-hanframe-web/cmake/hanframe/hanframeConfig.cmake)
  set(hanframe_DIR ${HF_WEB_TOOLCHAIN_PREFIX}/lib/wasm32-hanframe-web/cmake/hanframe CACHE PATH
    "The web side of the hanframe package" FORCE)
endif()
