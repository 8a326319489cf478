# newlib.cmake - the C library of a DOS program: newlib (Debian's
# newlib-source), libc and libm whole, built for the DOS target when the
# build is configured and kept in the build folder:
#   BUILD/newlib/include   its headers (the toolchain file searches them)
#   BUILD/newlib/lib       libc.a and libm.a (the toolchain file links them)
# Its system calls (files, the clock, the heap's break, the environment,
# the end of the program) are the runtime's: platform/dos/dos_sys.cpp.
#
# A build is made again only when the sources or the options below change:
# the stamp BUILD/newlib/hf-newlib.stamp holds what it was made from.  It
# takes about 45 seconds on two cores (the configure and the compile of
# some 1300 files, in newlib's own make); a build folder that has it
# configures again in a fraction of a second.
#
# The options: printf and scanf with long long and C99's formats (%a,
# %hhd, %zu), the floating-point ones through David Gay's correctly rounded
# conversions (newlib's long double printf would send every double through
# an 80-bit emulation instead: %Lf prints a long double as the nearest
# double); no locks (one thread); the runtime's rename, a
# malloc that aligns on 16 bytes, as max_align_t wants on i386, and fopen's
# "b" passed to open as O_BINARY (libc/c/fcntl.h), which tells the runtime
# a binary file from a text file; isnan and isinf that look at the bits
# (libc/newlib_build.h: DOSBox's x87 compares a NaN as an ordered number).
# It is compiled for size, but with the code newlib keeps for speed
# (-U__OPTIMIZE_SIZE__): its small form of fread reads an unbuffered
# stream a byte, and so a DOS call, at a time (the picture loaders read
# 64 KB at a time from one: 6 s for the demo's picture in DOSBox, against
# 0.2 s).  The code
# flags are the DOS programs' own (toolchain.cmake), -fsplit-stack too: the
# library's functions check the stack as the program's do.
file(GLOB HF_NEWLIB_TARBALL /usr/src/newlib/newlib-*.tar.*)
if(NOT HF_NEWLIB_TARBALL)
  message(FATAL_ERROR "newlib's sources are missing: install newlib-source (scripts/setup.sh --dos)")
endif()
list(GET HF_NEWLIB_TARBALL 0 HF_NEWLIB_TARBALL)

set(HF_NEWLIB_CFLAGS "-Os -U__OPTIMIZE_SIZE__ -g0 -DHAVE_RENAME -DMALLOC_ALIGNMENT=16 -DO_BINARY=0x10000 -include ${CMAKE_CURRENT_LIST_DIR}/libc/newlib_build.h")
set(HF_NEWLIB_OPTIONS --target=i386-elf --disable-multilib --disable-newlib-supplied-syscalls
  --enable-newlib-io-long-long --disable-newlib-io-long-double --enable-newlib-io-c99-formats
  --disable-newlib-multithread)
file(SHA256 ${HF_NEWLIB_TARBALL} HF_NEWLIB_TARBALL_HASH)
file(SHA256 ${CMAKE_CURRENT_LIST_DIR}/libc/newlib_build.h HF_NEWLIB_BUILD_H_HASH)
set(HF_NEWLIB_STAMP_TEXT "${HF_NEWLIB_TARBALL_HASH}\n${HF_NEWLIB_BUILD_H_HASH}\n${HF_DOS_CODE_FLAGS}\n${HF_NEWLIB_CFLAGS}\n${HF_NEWLIB_OPTIONS}\n")
set(HF_NEWLIB_STAMP ${HF_DOS_NEWLIB}/hf-newlib.stamp)
set(HF_NEWLIB_MADE FALSE)
if(EXISTS ${HF_NEWLIB_STAMP} AND EXISTS ${HF_DOS_NEWLIB}/lib/libc.a AND EXISTS ${HF_DOS_NEWLIB}/lib/libm.a)
  file(READ ${HF_NEWLIB_STAMP} HF_NEWLIB_STAMP_OLD)
  if(HF_NEWLIB_STAMP_OLD STREQUAL HF_NEWLIB_STAMP_TEXT)
    set(HF_NEWLIB_MADE TRUE)
  endif()
endif()

if(NOT HF_NEWLIB_MADE)
  message(STATUS "Building newlib for DOS from ${HF_NEWLIB_TARBALL} (under a minute)")
  set(work ${CMAKE_BINARY_DIR}/newlib-build)
  file(REMOVE_RECURSE ${work} ${HF_DOS_NEWLIB})
  file(MAKE_DIRECTORY ${work}/src ${work}/obj)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  if(DEFINED ENV{HF_JOBS})
    set(cores $ENV{HF_JOBS})
  elseif(cores GREATER 4)
    set(cores 4)
  endif()
  separate_arguments(code_flags UNIX_COMMAND "${HF_DOS_CODE_FLAGS}")
  string(REPLACE ";" " " cc "gcc;${code_flags}")
  macro(hf_newlib_step what)
    execute_process(${ARGN} RESULT_VARIABLE result OUTPUT_FILE ${work}/${what}.log ERROR_FILE ${work}/${what}.log)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "newlib's ${what} failed: see ${work}/${what}.log")
    endif()
  endmacro()
  hf_newlib_step(unpack COMMAND tar xf ${HF_NEWLIB_TARBALL} --strip-components=1 WORKING_DIRECTORY ${work}/src)
  hf_newlib_step(configure
    COMMAND ${work}/src/configure ${HF_NEWLIB_OPTIONS} --prefix=${work}/stage
      "CC_FOR_TARGET=${cc}" "AS_FOR_TARGET=as --32" "LD_FOR_TARGET=ld -m elf_i386"
      AR_FOR_TARGET=ar RANLIB_FOR_TARGET=ranlib NM_FOR_TARGET=nm
      "CFLAGS_FOR_TARGET=${HF_NEWLIB_CFLAGS}"
    WORKING_DIRECTORY ${work}/obj)
  hf_newlib_step(build COMMAND make -j${cores} all-target-newlib WORKING_DIRECTORY ${work}/obj)
  hf_newlib_step(install COMMAND make install-target-newlib WORKING_DIRECTORY ${work}/obj)
  file(MAKE_DIRECTORY ${HF_DOS_NEWLIB}/lib)
  file(RENAME ${work}/stage/i386-elf/include ${HF_DOS_NEWLIB}/include)
  file(RENAME ${work}/stage/i386-elf/lib/libc.a ${HF_DOS_NEWLIB}/lib/libc.a)
  file(RENAME ${work}/stage/i386-elf/lib/libm.a ${HF_DOS_NEWLIB}/lib/libm.a)
  file(REMOVE_RECURSE ${work})
  file(WRITE ${HF_NEWLIB_STAMP} "${HF_NEWLIB_STAMP_TEXT}")
endif()
