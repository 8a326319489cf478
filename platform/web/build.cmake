# The web build: the toolkit modules as they are, the emulated PC, the web
# front end and the hf_main on it (runner/web), and a page for each program and example in
# site/, with the fonts, pictures and a sample text beside them; the pages'
# tests in headless Chromium.  Included by the top-level CMakeLists.txt
# when the toolchain file platform/web/toolchain.cmake set HF_TARGET to web.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)
# Small code first: the pages are downloaded.
add_compile_options(-Os)

# Where the web side of the package installs (cmake/web_install.cmake): the
# libraries and their headers under lib/wasm32-hanframe-web, set before the
# libraries are made, which name their installed include folder.
set(HF_WEB_LIBDIR lib/wasm32-hanframe-web)
set(CMAKE_INSTALL_LIBDIR ${HF_WEB_LIBDIR})
set(CMAKE_INSTALL_INCLUDEDIR ${HF_WEB_LIBDIR}/include)

# The site: the pages, their scripts and WebAssembly, and what the programs
# read.
set(HF_RUN_DIR ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${HF_RUN_DIR})
enable_testing()
find_package(Python3 COMPONENTS Interpreter REQUIRED)

# The library behind pc.h in this build: the emulated PC, as on the host,
# on its stepped clock, which the web front end keeps to the page's.
set(HF_PLATFORM hf_emu)
include(cmake/programs.cmake)
include(cmake/data_files.cmake)
add_subdirectory(platform/web)
include(cmake/toolkit_modules.cmake)
# hf_main in a page, above the toolkit.
add_subdirectory(runner/web)

# What the programs read (cmake/data_files.cmake), as the plain build
# makes it (from GNU Unifont, libhangul's lists and our picture tools):
# copied from its run folder.
set(HF_PLAIN_RUN_DIR ${CMAKE_SOURCE_DIR}/build/plain/run CACHE PATH
  "The plain build's run folder, where the fonts and pictures come from")
hf_data_copy(${HF_PLAIN_RUN_DIR} ${HF_RUN_DIR} HF_WEB_DATA)
# The reader's sample: a Korean text written here in UTF-8 and stored in
# CP949, as most Korean text of the DOS years was.
add_custom_command(OUTPUT ${HF_RUN_DIR}/sample.txt
  COMMAND Python3::Interpreter -c
    "import sys; open(sys.argv[2], 'wb').write(open(sys.argv[1], encoding='utf-8').read().encode('cp949'))"
    ${CMAKE_SOURCE_DIR}/platform/web/sample.txt ${HF_RUN_DIR}/sample.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/sample.txt
  COMMENT "Writing the reader's sample text in CP949"
  VERBATIM)
list(APPEND HF_WEB_DATA ${HF_RUN_DIR}/sample.txt)
# The editor's: CP949 too, with DOS's line ends.
add_custom_command(OUTPUT ${HF_RUN_DIR}/edit.txt
  COMMAND Python3::Interpreter -c
    "import sys; open(sys.argv[2], 'wb').write(open(sys.argv[1], encoding='utf-8').read().replace('\\n', '\\r\\n').encode('cp949'))"
    ${CMAKE_SOURCE_DIR}/platform/web/edit.txt ${HF_RUN_DIR}/edit.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/edit.txt
  COMMENT "Writing the editor's sample text in CP949 with CR LF"
  VERBATIM)
list(APPEND HF_WEB_DATA ${HF_RUN_DIR}/edit.txt)
add_custom_target(hf_web_data ALL DEPENDS ${HF_WEB_DATA})

# What each page gives its program besides the files it reads (the list's,
# which the page fetches), the arguments it gives it, its title and the
# line under its screen.
set(HF_WEB_demo_TITLE "the demonstration")
set(HF_WEB_demo_HELP "Type English; Shift+Space switches to Hangul (in the layout below); Backspace takes back a jamo, the right arrow ends a syllable, F9 converts the word before the cursor to hanja, Enter ends the sentence, and then any key the demo.")
set(HF_WEB_showcase_TITLE "the showcase")
set(HF_WEB_showcase_HELP "Pictures, fades, a tint and the drawing primitives; then an animation on the timers until any key.")
set(HF_WEB_reader_FILES sample.txt)
set(HF_WEB_reader_ARGS sample.txt)
set(HF_WEB_reader_TITLE "the reader, on a CP949 text")
set(HF_WEB_reader_HELP "Page Down or Space, Page Up, the arrows, Home and End move through the text; Escape ends the reader.")
set(HF_WEB_edit_FILES edit.txt)
set(HF_WEB_edit_ARGS edit.txt)
set(HF_WEB_edit_TITLE "the editor, on a CP949 text")
set(HF_WEB_edit_HELP "Edit the text: Shift+Space switches Hangul and English, F9 gives hanja; Ctrl+S saves it in this browser's storage (the page opens with it next time; edit.html?fresh starts from the sample again, edit.html?file=NOTE.TXT edits a note of its own, ?layout=390 or 3final types three-set), F12 saves in another code, Ctrl+F finds, Ctrl+Z undoes; Escape ends the editor.")
set(HF_WEB_colours_TITLE "example: colours")
set(HF_WEB_colours_HELP "Text in colours, outlined and ramped; any key ends it.")
set(HF_WEB_read_line_TITLE "example: a line read with the editor")
set(HF_WEB_read_line_HELP "Type a line (Shift+Space for Hangul) and Enter; any key then ends it.")
set(HF_WEB_fade_TITLE "example: a picture faded in and out")
set(HF_WEB_fade_HELP "The picture fades in on a software timer; any key fades it out.")
set(HF_WEB_menu_TITLE "example: a menu in text windows")
set(HF_WEB_menu_HELP "The arrows (or 1-4) choose and Enter picks: a name read in Hangul, 200 lines of the constitution scrolling through a window, a window inside a window; Escape ends it.")

# The pages whose programs type into the line editor: they offer the
# Hangul layouts, which the program lists when it starts (runner/web); the
# one chosen comes back in the page's address, ?layout=NAME.
set(HF_WEB_EDITOR_PAGES demo read_line)

# hf_web_page(PAGE DIR FILES ARGS TITLE HELP): DIR/PAGE.html, which runs
# PAGE.js with those files and arguments (cmake/hanframe_web.cmake).
include(cmake/hanframe_web.cmake)
function(hf_web_page page dir files args title help)
  set(HF_WEB_LAYOUT_CHOICE "")
  if(page IN_LIST HF_WEB_EDITOR_PAGES)
    set(HF_WEB_LAYOUT_CHOICE "<p id=\"layouts\"><label>Hangul layout: <select id=\"layout\"></select></label></p>")
  endif()
  hanframe_web_page(${page} ${dir} ${CMAKE_SOURCE_DIR}/platform/web/page/page.html.in "${files}" "${args}"
    "${title}" "${help}")
endfunction()

# hf_web_assets(DIR): the pages' script and style sheet in DIR.
function(hf_web_assets dir)
  foreach(asset hanframe.js hanframe.css)
    configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/${asset} ${dir}/${asset} COPYONLY)
  endforeach()
endfunction()
hf_web_assets(${HF_RUN_DIR})

# hf_web_executable(TARGET PAGE DIR): TARGET, linked as DIR/PAGE.js and
# DIR/PAGE.wasm (cmake/hanframe_web.cmake).
function(hf_web_executable target page dir)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${page} RUNTIME_OUTPUT_DIRECTORY ${dir})
  hanframe_web_link(${target} ${CMAKE_SOURCE_DIR}/platform/web/web_library.js)
endfunction()

# hf_add_program(NAME EXE [LINK LIBRARIES...] SOURCES...): the program NAME
# (target hf_web_NAME) on the toolkit and the web front end, as the page
# site/PAGE.html, where PAGE is NAME without "example_".
function(hf_add_program name exe)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINK;SOURCES")
  string(REGEX REPLACE "^example_" "" page ${name})
  add_executable(hf_web_${name} ${arg_SOURCES})
  target_link_libraries(hf_web_${name} PRIVATE ${arg_LINK} hf_toolkit hf_web_runner)
  hf_web_executable(hf_web_${name} ${page} ${HF_RUN_DIR})
  add_dependencies(hf_web_${name} hf_web_data)
  hf_data_files(files READ_BY ${page})
  list(APPEND files ${HF_WEB_${page}_FILES})
  hf_web_page(${page} ${HF_RUN_DIR} "${files}" "${HF_WEB_${page}_ARGS}"
    "${HF_WEB_${page}_TITLE}" "${HF_WEB_${page}_HELP}")
endfunction()

# The programs: the same one-line mains as on the host.
add_subdirectory(app)
# The examples, the same one-file sources as on the host.
hf_program_names("${HF_EXAMPLES}" HF_EXAMPLE_NAMES HF_EXAMPLE_EXES)
foreach(example exe IN ZIP_LISTS HF_EXAMPLE_NAMES HF_EXAMPLE_EXES)
  hf_add_program(example_${example} ${exe} SOURCES ${CMAKE_SOURCE_DIR}/examples/${example}.cpp)
endforeach()

# The index of the pages.
set(HF_WEB_INDEX)
foreach(page demo showcase reader colours read_line fade menu)
  string(APPEND HF_WEB_INDEX "<li><a href=\"${page}.html\">${HF_WEB_${page}_TITLE}</a>: ${HF_WEB_${page}_HELP}</li>\n")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/index.html.in ${HF_RUN_DIR}/index.html @ONLY)

add_subdirectory(tests/web)
include(cmake/web_install.cmake)

# The seams hold in this build too: every file includes only public
# headers of its own target and of the targets that target links.
hf_write_target_map(${PROJECT_BINARY_DIR}/target-map.txt)
include(tests/cmake/seams.cmake)
hf_add_seam_tests(gfx/draw.cpp:platform/pc_emu.h input/kbd.cpp:platform/pc_emu.h)
