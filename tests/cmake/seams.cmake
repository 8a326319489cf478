# The seams, checked in every build (plain, DOS, web): the include rule on
# every file of the tree, and includes across a seam that must not compile.
# Included once the target map is written (hf_write_target_map); the builds
# export their compile commands for seam_compile.py.
#
# hf_add_seam_tests(FILE:HEADER...): the include rule, and each FILE
# compiled as the build compiles it with HEADER included, which must fail
# for want of HEADER (besides the cases every build has).
function(hf_add_seam_tests)
  # (Python by its path: emscripten's toolchain would run an executable
  # target's command under node.)
  add_test(NAME Build.FilesIncludeOnlyHeadersOfTheTargetsTheirTargetLinks
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/cmake/include_rule.py
      ${PROJECT_BINARY_DIR}/target-map.txt ${PROJECT_SOURCE_DIR})
  # Another module's internal header, through a PUBLIC link (the Hangul
  # module's, which the line editor links) and through none (the emulated
  # PC's, which gfx links only to link it).
  add_test(NAME Build.IncludesAcrossASeamDoNotCompile
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/cmake/seam_compile.py
      ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
      gfx/draw.cpp:platform/emu/pc_internal.h ime/edit.cpp:hangul/render_cells.h ${ARGN})
  if(HF_WEB_NODE_PATH)
    set_tests_properties(Build.IncludesAcrossASeamDoNotCompile PROPERTIES
      ENVIRONMENT NODE_PATH=${HF_WEB_NODE_PATH})
  endif()
endfunction()
