# Toolchain for DOS programs: the host's GCC in 32-bit mode for
# C and C++, NASM for assembly, and a static link by ld (elf_i386, through
# the g++ driver with -nostdlib) with the linker script image.ld beside this
# file.  It serves the tree's own DOS build,
#
#   cmake -S . -B build/dos -G Ninja -DCMAKE_TOOLCHAIN_FILE=platform/dos/toolchain.cmake
#
# and, installed as PREFIX/share/hanframe/dos/toolchain.cmake by the DOS
# side of the package, a program's own build, where it also points
# find_package(hanframe) at the DOS package beside it:
#
#   cmake -S my-program -B build-dos -DCMAKE_TOOLCHAIN_FILE=PREFIX/share/hanframe/dos/toolchain.cmake
#
# The link keeps its relocations (--emit-relocs), so that hf_dosimage can
# turn the ELF into an image the loader places anywhere in extended memory,
# and makes the search table of the frame tables (--eh-frame-hdr), which the
# unwinder reads when an exception is thrown.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(HF_TARGET dos)

set(CMAKE_ASM_NASM_COMPILER nasm)
set(CMAKE_ASM_NASM_OBJECT_FORMAT elf32)
# No C library to link a test program against: compiler checks build a
# static library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Where the C library is: newlib, built for DOS into the tree's build folder
# (platform/dos/newlib.cmake) or installed with the DOS side of the package
# (PREFIX/lib/i386-hanframe-dos/newlib); libc/ beside this file in both.
get_filename_component(HF_DOS_TOOLCHAIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(EXISTS ${HF_DOS_TOOLCHAIN_PREFIX}/lib/i386-hanframe-dos/cmake/hanframe/hanframeConfig.cmake)
  set(HF_DOS_NEWLIB ${HF_DOS_TOOLCHAIN_PREFIX}/lib/i386-hanframe-dos/newlib)
  set(hanframe_DIR ${HF_DOS_TOOLCHAIN_PREFIX}/lib/i386-hanframe-dos/cmake/hanframe CACHE PATH
    "The DOS side of the hanframe package" FORCE)
else()
  set(HF_DOS_NEWLIB ${CMAKE_BINARY_DIR}/newlib)
endif()

# -march=i386: the stub accepts any 386, and DOSBox 0.74 has no CMOV.
# -fcf-protection=none: no ENDBR32, an invalid opcode before the Pentium Pro.
# -U__linux__ and its kin: the build machine's compiler says Linux, and
# newlib's headers would take the program for a Linux one (64-bit file
# calls, a reentrancy block reached through a function).
# -fsplit-stack: every function compares the stack pointer with the
# stack's limit on entry (at %gs:0x30, which the runtime sets up), so that
# a program that overflows its stack ends with a line that says so
# (platform/dos/dos_stack.cpp) instead of writing over its data.
# C++ is the whole language: exceptions, RTTI and thread-safe local
# statics, on Debian's i386 libstdc++ (platform/dos/dos_cxx.cpp), over
# newlib as the C library.
#
# The headers, in the order searched (-nostdinc: none of the build
# machine's own C library): refuse/, where a header of what cannot work on
# DOS (threads, iostreams, locales, std::filesystem) stops the compile with
# a line that says so; the C++ library's headers, with libc/cxx before its
# configuration folder; libc/c; the compiler's own; newlib's.  libc/ fills
# what the C++ library's headers, configured for a Linux C library, look for
# in newlib.
#
# The flags that make the code a DOS program's are part of the compiler's
# command (the compilers below are lists), and those of the link part of
# its rule, so that a build's own CMAKE_CXX_FLAGS or CMAKE_EXE_LINKER_FLAGS
# add to them and never replace them.
set(HF_DOS_CODE_FLAGS "-m32 -march=i386 -fno-pic -fno-stack-protector -fcf-protection=none -fsplit-stack -U__linux__ -U__linux -Ulinux -U__gnu_linux__")
separate_arguments(HF_DOS_CODE_FLAG_LIST UNIX_COMMAND "${HF_DOS_CODE_FLAGS}")
execute_process(COMMAND gcc -m32 -print-file-name=include
  OUTPUT_VARIABLE HF_DOS_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
# The C++ library's folders, as g++ -m32 searches them: the headers, the
# 32-bit configuration, the old headers.
execute_process(COMMAND g++ -m32 -x c++ -E -v /dev/null
  OUTPUT_QUIET ERROR_VARIABLE HF_DOS_GXX_SEARCH)
string(REPLACE "\n" ";" HF_DOS_CXX_DIRS "${HF_DOS_GXX_SEARCH}")
list(FILTER HF_DOS_CXX_DIRS INCLUDE REGEX "^ /.*/c[+][+]/")
list(TRANSFORM HF_DOS_CXX_DIRS STRIP)
list(LENGTH HF_DOS_CXX_DIRS HF_DOS_CXX_DIR_COUNT)
if(NOT HF_DOS_CXX_DIR_COUNT EQUAL 3)
  message(FATAL_ERROR "the 32-bit C++ library's headers are missing: install Debian's g++-multilib")
endif()
list(GET HF_DOS_CXX_DIRS 0 HF_DOS_CXX_HEADERS)
list(GET HF_DOS_CXX_DIRS 1 HF_DOS_CXX_CONFIG)
list(GET HF_DOS_CXX_DIRS 2 HF_DOS_CXX_BACKWARD)
set(HF_DOS_LIBC ${CMAKE_CURRENT_LIST_DIR}/libc)
set(HF_DOS_C_INCLUDES -nostdinc -isystem ${CMAKE_CURRENT_LIST_DIR}/refuse -isystem ${HF_DOS_LIBC}/c
  -isystem ${HF_DOS_GCC_INCLUDE} -isystem ${HF_DOS_NEWLIB}/include)
set(HF_DOS_CXX_INCLUDES -nostdinc -isystem ${CMAKE_CURRENT_LIST_DIR}/refuse -isystem ${HF_DOS_CXX_HEADERS}
  -isystem ${HF_DOS_LIBC}/cxx -isystem ${HF_DOS_CXX_CONFIG} -isystem ${HF_DOS_CXX_BACKWARD}
  -isystem ${HF_DOS_LIBC}/c -isystem ${HF_DOS_GCC_INCLUDE} -isystem ${HF_DOS_NEWLIB}/include)
set(CMAKE_C_COMPILER gcc ${HF_DOS_CODE_FLAG_LIST} ${HF_DOS_C_INCLUDES})
set(CMAKE_CXX_COMPILER g++ ${HF_DOS_CODE_FLAG_LIST} ${HF_DOS_CXX_INCLUDES})

# The C++ library, newlib's C and maths libraries, the unwinder and libgcc
# (64-bit division and the like) after everything else; they and the
# runtime need each other, so every library of the link is one group.
set(HF_DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/image.ld)
# --wrap: std::terminate's default handler and assert()'s end are the
# runtime's (dos_uncaught.cpp, dos_assert.cpp), linked where the C++
# library's and newlib's would be.
set(HF_DOS_LINK_FLAGS "-m32 -static -nostdlib -no-pie -Wl,--emit-relocs -Wl,--eh-frame-hdr -Wl,--build-id=none -Wl,-z,noexecstack -Wl,--no-warn-rwx-segments -Wl,--wrap=_ZN9__gnu_cxx27__verbose_terminate_handlerEv -Wl,--wrap=__assert_func")
set(HF_DOS_SYSTEM_LIBRARIES "-lstdc++ ${HF_DOS_NEWLIB}/lib/libm.a ${HF_DOS_NEWLIB}/lib/libc.a -lgcc_eh -lgcc")
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_EXECUTABLE
    "<CMAKE_${lang}_COMPILER> <FLAGS> <CMAKE_${lang}_LINK_FLAGS> ${HF_DOS_LINK_FLAGS} -Wl,-T,${HF_DOS_LINKER_SCRIPT} <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> ${HF_DOS_SYSTEM_LIBRARIES} -Wl,--end-group")
endforeach()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
