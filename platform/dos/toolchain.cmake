# Toolchain for DOS programs: the host's GCC in 32-bit freestanding mode for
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

# -march=i386: the stub accepts any 386, and DOSBox 0.74 has no CMOV.
# -fcf-protection=none: no ENDBR32, an invalid opcode before the Pentium Pro.
# C++ is the whole language: exceptions, RTTI and thread-safe local
# statics, on Debian's i386 libstdc++ (platform/dos/dos_cxx.cpp).  The
# folder refuse/ comes before the system headers: a header of what cannot
# work on DOS (threads, iostreams, locales, std::filesystem) stops the
# compile with a line that says so.
#
# The flags that make the code a DOS program's are part of the compiler's
# command (the compilers below are lists), and those of the link part of
# its rule, so that a build's own CMAKE_CXX_FLAGS or CMAKE_EXE_LINKER_FLAGS
# add to them and never replace them.
set(HF_DOS_CODE_FLAGS "-m32 -march=i386 -ffreestanding -fno-pic -fno-stack-protector -fcf-protection=none")
separate_arguments(HF_DOS_CODE_FLAG_LIST UNIX_COMMAND "${HF_DOS_CODE_FLAGS}")
set(CMAKE_C_COMPILER gcc ${HF_DOS_CODE_FLAG_LIST} -isystem ${CMAKE_CURRENT_LIST_DIR}/refuse)
set(CMAKE_CXX_COMPILER g++ ${HF_DOS_CODE_FLAG_LIST} -isystem ${CMAKE_CURRENT_LIST_DIR}/refuse)

# The C++ library, the unwinder and libgcc (64-bit division and the like)
# after everything else; they and the runtime need each other, so every
# library of the link is one group.
set(HF_DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/image.ld)
set(HF_DOS_LINK_FLAGS "-m32 -static -nostdlib -no-pie -Wl,--emit-relocs -Wl,--eh-frame-hdr -Wl,--build-id=none -Wl,-z,noexecstack -Wl,--no-warn-rwx-segments")
set(HF_DOS_SYSTEM_LIBRARIES "-lstdc++ -lgcc_eh -lgcc")
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_EXECUTABLE
    "<CMAKE_${lang}_COMPILER> <FLAGS> <CMAKE_${lang}_LINK_FLAGS> ${HF_DOS_LINK_FLAGS} -Wl,-T,${HF_DOS_LINKER_SCRIPT} <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> ${HF_DOS_SYSTEM_LIBRARIES} -Wl,--end-group")
endforeach()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Installed: the DOS package is PREFIX/lib/i386-hanframe-dos/cmake/hanframe.
get_filename_component(HF_DOS_TOOLCHAIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(EXISTS ${HF_DOS_TOOLCHAIN_PREFIX}/lib/i386-hanframe-dos/cmake/hanframe/hanframeConfig.cmake)
  set(hanframe_DIR ${HF_DOS_TOOLCHAIN_PREFIX}/lib/i386-hanframe-dos/cmake/hanframe CACHE PATH
    "The DOS side of the hanframe package" FORCE)
endif()
