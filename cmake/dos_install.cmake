# The DOS side of the package: what `cmake --install build/dos --prefix
# PREFIX` adds beside the host's install in the same prefix.  It writes no
# file the host's install writes:
#   lib/i386-hanframe-dos/                 the toolkit's i386 libraries, the DOS
#                                          runtime (libhanframe-dos.a) and the
#                                          real-mode stub with its DPMI host
#                                          (hanframe-stub.bin)
#   lib/i386-hanframe-dos/include/hanframe their headers, by module folder
#   lib/i386-hanframe-dos/newlib           the C library, built for DOS: its
#                                          headers and libc.a, libm.a
#   lib/i386-hanframe-dos/cmake/hanframe   the CMake package a build with the
#                                          toolchain file finds
#   libexec/hanframe/hf_dosimage           makes an executable of a linked program
#   share/hanframe/dos/                    toolchain.cmake, image.ld, refuse/ (the
#                                          headers a DOS program cannot have),
#                                          libc/ (what the C++ headers need of
#                                          newlib), the fonts and the pictures
#   bin/hanframe-dos-c++                   the one-command build
# Included by platform/dos/build.cmake once every target exists; the
# libraries' install folders (HF_DOS_LIBDIR, CMAKE_INSTALL_INCLUDEDIR) were
# set before they were made.
include(CMakePackageConfigHelpers)
set(HF_DOS_DATADIR ${CMAKE_INSTALL_DATADIR}/hanframe/dos)
set(HF_DOS_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/hanframe)
set(HF_DOS_CMAKEDIR ${HF_DOS_LIBDIR}/cmake/hanframe)

get_property(HF_PUBLIC_HEADERS GLOBAL PROPERTY HF_PUBLIC_HEADERS)
foreach(header ${HF_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hanframe/${folder})
endforeach()
get_property(HF_LIBRARIES GLOBAL PROPERTY HF_INSTALLED_LIBRARIES)
install(TARGETS ${HF_LIBRARIES} hf_toolkit EXPORT hanframeDosTargets ARCHIVE DESTINATION ${HF_DOS_LIBDIR})
install(EXPORT hanframeDosTargets NAMESPACE hanframe:: FILE hanframeTargets.cmake DESTINATION ${HF_DOS_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/hanframeDosConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmake/hanframeConfig.cmake
  INSTALL_DESTINATION ${HF_DOS_CMAKEDIR}
  PATH_VARS HF_DOS_DATADIR HF_DOS_LIBDIR HF_DOS_LIBEXECDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/hanframeConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cmake/hanframeConfig.cmake ${PROJECT_BINARY_DIR}/cmake/hanframeConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/hanframe_program.cmake
  DESTINATION ${HF_DOS_CMAKEDIR})

install(FILES ${HF_DOS_STUB} RENAME hanframe-stub.bin DESTINATION ${HF_DOS_LIBDIR})
install(PROGRAMS ${HF_DOSIMAGE} DESTINATION ${HF_DOS_LIBEXECDIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/dos/toolchain.cmake ${PROJECT_SOURCE_DIR}/platform/dos/image.ld
  ${HF_DOS_DATA} DESTINATION ${HF_DOS_DATADIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/dos/refuse DESTINATION ${HF_DOS_DATADIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/dos/libc DESTINATION ${HF_DOS_DATADIR}
  PATTERN newlib_build.h EXCLUDE)
install(DIRECTORY ${HF_DOS_NEWLIB}/include DESTINATION ${HF_DOS_LIBDIR}/newlib)
install(FILES ${HF_DOS_NEWLIB}/lib/libc.a ${HF_DOS_NEWLIB}/lib/libm.a DESTINATION ${HF_DOS_LIBDIR}/newlib/lib)

# hanframe-dos-c++ finds the prefix from where it lies, and compiles and
# links as the toolchain file does.
configure_file(${PROJECT_SOURCE_DIR}/platform/dos/hanframe-dos-c++.in ${PROJECT_BINARY_DIR}/hanframe-dos-c++ @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/hanframe-dos-c++ DESTINATION ${CMAKE_INSTALL_BINDIR})
