# runtime.cmake - the rest of hf_dos, the runtime of a DOS program
# (included by platform/dos/CMakeLists.txt once hf_dos holds the .cpp and
# .asm files here: the image's entry, the C library the toolkit needs, the
# pc_ operations as a DPMI client).  Added here: the printf engine
# (stb_sprintf.h, Debian libstb-dev) and the maths functions, compiled from
# newlib's sources (Debian newlib-source), which the configure step unpacks
# into the build.
set(HF_DOS_DIR ${CMAKE_CURRENT_LIST_DIR})

# ---- newlib's maths: sin, cos, lround and what they stand on ----
file(GLOB HF_NEWLIB_TARBALL /usr/src/newlib/newlib-*.tar.*)
if(NOT HF_NEWLIB_TARBALL)
  message(FATAL_ERROR "newlib's sources are missing: install newlib-source (scripts/setup.sh)")
endif()
list(GET HF_NEWLIB_TARBALL 0 HF_NEWLIB_TARBALL)
set(HF_NEWLIB_MATH
  libm/math/s_sin.c libm/math/s_cos.c libm/math/k_sin.c libm/math/k_cos.c
  libm/math/e_rem_pio2.c libm/math/k_rem_pio2.c libm/math/s_floor.c libm/math/s_fabs.c
  libm/common/s_scalbn.c libm/common/s_copysign.c libm/common/s_lround.c)
set(HF_NEWLIB_DIR ${CMAKE_BINARY_DIR}/newlib)
if(NOT EXISTS ${HF_NEWLIB_DIR}/libm/common/s_lround.c)
  file(MAKE_DIRECTORY ${HF_NEWLIB_DIR})
  execute_process(
    COMMAND tar xf ${HF_NEWLIB_TARBALL} --strip-components=2 --wildcards
            "*/newlib/libc/include/*" "*/newlib/libm/common/fdlibm.h"
            "*/newlib/libm/math/*.c" "*/newlib/libm/common/*.c"
    WORKING_DIRECTORY ${HF_NEWLIB_DIR} RESULT_VARIABLE HF_NEWLIB_RESULT)
  if(NOT HF_NEWLIB_RESULT EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${HF_NEWLIB_TARBALL}")
  endif()
endif()
list(TRANSFORM HF_NEWLIB_MATH PREPEND ${HF_NEWLIB_DIR}/)
execute_process(COMMAND ${CMAKE_C_COMPILER} -m32 -print-file-name=include
                OUTPUT_VARIABLE HF_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
add_library(hf_dos_libm OBJECT ${HF_NEWLIB_MATH})
# newlib's own headers only; its code is not ours to warn about.
target_compile_options(hf_dos_libm PRIVATE -nostdinc -isystem ${HF_GCC_INCLUDE}
  -I${HF_NEWLIB_DIR}/libc/include -I${HF_NEWLIB_DIR}/libm/common -D_IEEE_LIBM -w)

# ---- the rest of the runtime ----
target_sources(hf_dos PRIVATE ${HF_DOS_DIR}/dos_printf_stb.c ${HF_DOS_DIR}/dos_atomic.c $<TARGET_OBJECTS:hf_dos_libm>)
# The library functions must not be rewritten into calls of themselves.
target_compile_options(hf_dos PRIVATE
  $<$<COMPILE_LANGUAGE:CXX,C>:-fno-tree-loop-distribute-patterns>)
set_source_files_properties(${HF_DOS_DIR}/dos_printf_stb.c PROPERTIES COMPILE_OPTIONS -w)
