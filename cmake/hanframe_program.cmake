# hanframe_add_program(NAME [DOS_NAME EXE] [STACK BYTES] [DATA FILES...] [LINK LIBRARIES...] SOURCES...):
# the program NAME from its sources, on the toolkit and the runner of the
# target the build is for (installed with each side of the package and
# included by each one's hanframeConfig.cmake, which sets hanframe_TARGET):
#   host  the executable NAME on hanframe::host (hf_main in the SDL2 window
#         or headless on the emulated PC);
#   web   the page NAME.html, which runs NAME.js and NAME.wasm (on
#         hanframe::web_runner: hf_main on the emulated PC in the page)
#         and fetches the fonts from beside it; hanframe.js and
#         hanframe.css, its script and style sheet, go beside it too.
#         Served from a web server (python3 -m http.server), it shows the
#         program on its canvas.
#   dos   NAME.elf on hanframe::dos_runner (hf_main on the PC it runs on)
#         and hanframe::dos (the DOS runtime), made
#         into the DOS executable EXE.EXE beside it by hf_dosimage.  EXE is
#         NAME in capitals without the characters DOS names cannot have,
#         cut to 8 (read_line is READLINE), unless DOS_NAME gives it.
#         STACK is the size of its stack in bytes, from 64 KB (1 MB unless
#         given); a program that passes it ends with "NAME: stack overflow".
#         On the host the system gives the stack, and STACK is not used.
# The fonts, HFONT.FNT and EFONT.FNT, are copied into the folder the
# executables go to (CMAKE_RUNTIME_OUTPUT_DIRECTORY, or the build folder), so
# that its folder runs as it is, and so are the DATA FILES the program reads
# (a picture of its own, or one of hanframe_DATA_DIR's), which a page
# fetches besides the fonts.  SOURCES may be given with the keyword or
# without it.
function(hanframe_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DOS_NAME;STACK" "SOURCES;LINK;DATA")
  set(sources ${arg_SOURCES} ${arg_UNPARSED_ARGUMENTS})
  if(NOT sources)
    message(FATAL_ERROR "hanframe_add_program(${name}): no source files")
  endif()
  if(hanframe_TARGET STREQUAL "dos")
    if(arg_DOS_NAME)
      string(TOUPPER "${arg_DOS_NAME}" exe)
    else()
      string(TOUPPER "${name}" exe)
      string(REGEX REPLACE "[^A-Z0-9]" "" exe "${exe}")
      string(SUBSTRING "${exe}" 0 8 exe)
    endif()
    if(NOT exe MATCHES "^[A-Z0-9_~!#$%&@^-]+$" OR exe MATCHES "^.........")
      message(FATAL_ERROR "hanframe_add_program(${name}): '${exe}' is no DOS file name "
        "(1 to 8 letters, digits or _~!#$%&@^-): give one with DOS_NAME")
    endif()
  endif()
  set(stack_args)
  if(DEFINED arg_STACK)
    if(NOT arg_STACK MATCHES "^[0-9]+$" OR arg_STACK LESS 65536 OR arg_STACK GREATER 67108864)
      message(FATAL_ERROR "hanframe_add_program(${name}): STACK wants a byte count from 65536 to 67108864, "
        "not '${arg_STACK}'")
    endif()
    set(stack_args --stack ${arg_STACK})
  endif()

  add_executable(${name} ${sources})
  if(hanframe_TARGET STREQUAL "dos")
    target_link_libraries(${name} PRIVATE ${arg_LINK} hanframe::toolkit hanframe::dos_runner hanframe::dos)
  elseif(hanframe_TARGET STREQUAL "web")
    target_link_libraries(${name} PRIVATE ${arg_LINK} hanframe::toolkit hanframe::web_runner)
    hanframe_web_link(${name} ${hanframe_DATA_DIR}/web_library.js)
  else()
    target_link_libraries(${name} PRIVATE ${arg_LINK} hanframe::toolkit hanframe::host)
  endif()
  # The fonts go beside the programs once per folder, by a target of
  # their own that every program of the folder waits for: programs built
  # side by side must not copy onto the same files at the same time.
  set(dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  string(MD5 tag "${dir}")
  string(SUBSTRING "${tag}" 0 12 tag)
  set(fonts hanframe_fonts_${tag})
  if(NOT TARGET ${fonts})
    # A page also wants its script and style sheet beside it.
    set(beside HFONT.FNT EFONT.FNT)
    if(hanframe_TARGET STREQUAL "web")
      list(APPEND beside hanframe.js hanframe.css)
    endif()
    set(from ${beside})
    list(TRANSFORM from PREPEND ${hanframe_DATA_DIR}/)
    set(to ${beside})
    list(TRANSFORM to PREPEND ${dir}/)
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${dir}
      DEPENDS ${from}
      COMMENT "Putting ${beside} beside the programs"
      VERBATIM)
    add_custom_target(${fonts} ALL DEPENDS ${to})
  endif()
  add_dependencies(${name} ${fonts})
  set(data_names)
  foreach(file ${arg_DATA})
    get_filename_component(file ${file} ABSOLUTE)
    get_filename_component(file_name ${file} NAME)
    list(APPEND data_names ${file_name})
    string(MD5 file_tag "${dir}/${file_name}")
    string(SUBSTRING "${file_tag}" 0 12 file_tag)
    if(NOT TARGET hanframe_data_${file_tag})
      add_custom_command(OUTPUT ${dir}/${file_name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/${file_name}
        DEPENDS ${file}
        COMMENT "Putting ${file_name} beside the programs"
        VERBATIM)
      add_custom_target(hanframe_data_${file_tag} ALL DEPENDS ${dir}/${file_name})
    endif()
    add_dependencies(${name} hanframe_data_${file_tag})
  endforeach()
  if(hanframe_TARGET STREQUAL "web")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
    set(page_files HFONT.FNT EFONT.FNT ${data_names})
    hanframe_web_page(${name} ${dir} ${hanframe_DATA_DIR}/page.html.in "${page_files}" "" "${name}" "")
  endif()
  if(hanframe_TARGET STREQUAL "dos")
    set_target_properties(${name} PROPERTIES SUFFIX ".elf" HANFRAME_DOS_EXE ${exe}.EXE)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${hanframe_DOSIMAGE} --stub ${hanframe_DOS_STUB} ${stack_args} $<TARGET_FILE:${name}>
        $<TARGET_FILE_DIR:${name}>/${exe}.EXE
      COMMENT "Making ${exe}.EXE"
      VERBATIM)
  endif()
endfunction()
