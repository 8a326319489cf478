# runtime.cmake - the rest of hf_dos, the runtime of a DOS program
# (included by platform/dos/CMakeLists.txt once hf_dos holds the .cpp, .c
# and .asm files here: the image's entry, the system calls beneath newlib,
# the heap, the stack's limit, what the C++ library needs, the pc_
# operations as a DPMI client).  newlib itself, the C library, is built by
# newlib.cmake and linked by the toolchain file's rule.

# The system calls must not be rewritten into calls of the library.
target_compile_options(hf_dos PRIVATE
  $<$<COMPILE_LANGUAGE:CXX,C>:-fno-tree-loop-distribute-patterns>)
