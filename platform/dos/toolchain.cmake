# Toolchain for the DOS build: the host's GCC in 32-bit freestanding mode for
# C and C++, NASM for assembly, and a static link by ld (elf_i386, through the
# g++ driver with -nostdlib) with the linker script platform/dos/image.ld.
#
#   cmake -S . -B build/dos -G Ninja -DCMAKE_TOOLCHAIN_FILE=platform/dos/toolchain.cmake
#
# The link keeps its relocations (--emit-relocs), so that hf_dosimage can
# turn the ELF into an image the loader places anywhere in extended memory.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(HF_TARGET dos)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_NASM_COMPILER nasm)
set(CMAKE_ASM_NASM_OBJECT_FORMAT elf32)
# No C library to link a test program against: compiler checks build a
# static library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# -march=i386: the stub accepts any 386, and DOSBox 0.74 has no CMOV.
# -fcf-protection=none: no ENDBR32, an invalid opcode before the Pentium Pro.
# C++ is the whole language: exceptions, RTTI and thread-safe local
# statics, on Debian's i386 libstdc++ (platform/dos/dos_cxx.cpp).
set(HF_DOS_COMMON_FLAGS "-m32 -march=i386 -ffreestanding -fno-pic -fno-stack-protector -fcf-protection=none")
set(CMAKE_C_FLAGS_INIT "${HF_DOS_COMMON_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${HF_DOS_COMMON_FLAGS}")

set(HF_DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/image.ld)
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-m32 -static -nostdlib -no-pie -Wl,-T,${HF_DOS_LINKER_SCRIPT} -Wl,--emit-relocs -Wl,--eh-frame-hdr -Wl,--build-id=none -Wl,-z,noexecstack -Wl,--no-warn-rwx-segments")
# The C++ library, the unwinder and libgcc (64-bit division and the like)
# after everything else; they and the runtime need each other, so every
# library of the link is one group.
set(CMAKE_C_STANDARD_LIBRARIES "-lstdc++ -lgcc_eh -lgcc")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lstdc++ -lgcc_eh -lgcc")
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group")
set(CMAKE_C_LINK_EXECUTABLE
  "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
