# runtime.cmake - the rest of hf_dos, the runtime of a DOS program
# (included by platform/dos/CMakeLists.txt once hf_dos holds the .cpp, .c
# and .asm files here: the image's entry, the system calls beneath newlib,
# the heap, the stack's limit, what the C++ library needs, the pc_
# operations as a DPMI client).  newlib itself, the C library, is built by
# newlib.cmake and linked by the toolchain file's rule.

# The system calls must not be rewritten into calls of the library.
target_compile_options(hf_dos PRIVATE
  $<$<COMPILE_LANGUAGE:CXX,C>:-fno-tree-loop-distribute-patterns>)
# The runtime throws nothing, catches nothing and calls no code that could
# throw, so that a program that uses no exceptions links none of their
# machinery, and its frames need no unwind tables; the one file that looks
# at an exception no one caught is the exception.
target_compile_options(hf_dos PRIVATE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>
  $<$<COMPILE_LANGUAGE:CXX,C>:-fno-asynchronous-unwind-tables>)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/dos_uncaught.cpp PROPERTIES
  COMPILE_OPTIONS "-fexceptions;-fasynchronous-unwind-tables")
# The system calls, the start and the instruction emulation are never where
# a program spends its time (a DOS call switches the processor's mode, an
# emulated instruction takes a fault): small before fast.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/dos_sys.cpp ${CMAKE_CURRENT_LIST_DIR}/dos_crt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dos_cpu.cpp PROPERTIES COMPILE_OPTIONS -Os)
