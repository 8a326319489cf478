# hanframe_web.cmake - how a program becomes a web page, for the tree's web
# build (platform/web/build.cmake) and, installed beside the web side of the
# package, for a program's own build (hanframe_add_program):
#
# hanframe_web_link(TARGET JS_LIBRARY): TARGET linked as PAGE.js and
#   PAGE.wasm (its OUTPUT_NAME and RUNTIME_OUTPUT_DIRECTORY say which and
#   where), the program's blocking loops kept by ASYNCIFY, with the page's
#   calls of JS_LIBRARY (platform/web/web_library.js).
function(hanframe_web_link target js_library)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -Os
    -sASYNCIFY -sASYNCIFY_IMPORTS=[web_wait] -sASYNCIFY_STACK_SIZE=16384
    -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM
    -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
    --js-library ${js_library})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${js_library})
endfunction()

# hanframe_web_page(PAGE DIR TEMPLATE FILES ARGS TITLE HELP): DIR/PAGE.html
# from TEMPLATE (platform/web/page/page.html.in), which runs PAGE.js with
# FILES (fetched from beside the page into the program's folder) and ARGS
# (its command line), under TITLE, with HELP under its screen.
function(hanframe_web_page page dir template files args title help)
  set(HF_WEB_PROGRAM ${page})
  set(HF_WEB_TITLE ${title})
  set(HF_WEB_HELP ${help})
  list(TRANSFORM files PREPEND "\"")
  list(TRANSFORM files APPEND "\"")
  list(JOIN files ", " HF_WEB_FILES)
  list(TRANSFORM args PREPEND "\"")
  list(TRANSFORM args APPEND "\"")
  list(JOIN args ", " HF_WEB_ARGS)
  configure_file(${template} ${dir}/${page}.html @ONLY)
endfunction()
