# The toolkit's modules, the same sources in the plain and the DOS build,
# and hf_toolkit, which links them all.  Each module links ${HF_PLATFORM},
# the library behind pc.h, which the including file sets (and builds)
# first.
add_subdirectory(gfx)
add_subdirectory(hangul)
add_subdirectory(ime)
add_subdirectory(input)
add_subdirectory(timing)
add_library(hf_toolkit INTERFACE)
target_link_libraries(hf_toolkit INTERFACE hf_ime hf_input hf_hangul hf_gfx hf_timing)
