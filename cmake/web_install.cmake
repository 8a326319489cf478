# The web side of the package: what `cmake --install build/web --prefix
# PREFIX` adds beside the host's and the DOS side's installs in the same
# prefix.  It writes no file either of them writes:
#   lib/wasm32-hanframe-web/                 the toolkit's WebAssembly
#                                            libraries, the emulated PC, the
#                                            page's front end and its runner
#   lib/wasm32-hanframe-web/include/hanframe their headers, by module folder
#   lib/wasm32-hanframe-web/cmake/hanframe   the CMake package a build with
#                                            the toolchain file finds
#   share/hanframe/web/                      toolchain.cmake, the page's
#                                            template, script, style sheet and
#                                            JavaScript library, the fonts
#                                            and the pictures
# Included by platform/web/build.cmake once every target exists; the
# libraries' install folders (HF_WEB_LIBDIR, CMAKE_INSTALL_INCLUDEDIR) were
# set before they were made.
include(CMakePackageConfigHelpers)
set(HF_WEB_DATADIR ${CMAKE_INSTALL_DATADIR}/hanframe/web)
set(HF_WEB_CMAKEDIR ${HF_WEB_LIBDIR}/cmake/hanframe)

get_property(HF_PUBLIC_HEADERS GLOBAL PROPERTY HF_PUBLIC_HEADERS)
foreach(header ${HF_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hanframe/${folder})
endforeach()
get_property(HF_LIBRARIES GLOBAL PROPERTY HF_INSTALLED_LIBRARIES)
install(TARGETS ${HF_LIBRARIES} hf_toolkit EXPORT hanframeWebTargets ARCHIVE DESTINATION ${HF_WEB_LIBDIR})
install(EXPORT hanframeWebTargets NAMESPACE hanframe:: FILE hanframeTargets.cmake DESTINATION ${HF_WEB_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/hanframeWebConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmake/hanframeConfig.cmake
  INSTALL_DESTINATION ${HF_WEB_CMAKEDIR}
  PATH_VARS HF_WEB_DATADIR HF_WEB_LIBDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/hanframeConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cmake/hanframeConfig.cmake ${PROJECT_BINARY_DIR}/cmake/hanframeConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/hanframe_program.cmake ${PROJECT_SOURCE_DIR}/cmake/hanframe_web.cmake
  DESTINATION ${HF_WEB_CMAKEDIR})

install(FILES ${PROJECT_SOURCE_DIR}/platform/web/toolchain.cmake ${PROJECT_SOURCE_DIR}/platform/web/web_library.js
  ${PROJECT_SOURCE_DIR}/platform/web/page/page.html.in ${PROJECT_SOURCE_DIR}/platform/web/page/hanframe.js
  ${PROJECT_SOURCE_DIR}/platform/web/page/hanframe.css ${HF_WEB_DATA}
  DESTINATION ${HF_WEB_DATADIR})
