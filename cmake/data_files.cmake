# The files the programs read at run time, one a line: its name, the target
# of the plain build that makes it in the run folder, whether that build
# always makes it (always) or only where what it is made from is there
# (optional), and the programs that read it (all: every one; PROGRAM:later,
# one that reads it only when the user asks for what it holds, which a web
# page fetches then rather than before the program starts).  Everything
# else is made from this list: the plain build's run folder and the run
# folders of the other faces (fonts/FACE, which link to what their face does
# not make), the install's data folder, the DOS build's run folder and the
# web site, where each page fetches what its program reads.
#
#   FILE        MADE BY               MADE      READ BY
set(HF_DATA_FILES
  "HFONT.FNT    hf_fonts              always    all"
  "EFONT.FNT    hf_fonts              always    all"
  "HANJA.FNT    hf_ks_fonts           always    demo reader menu edit"
  "SYMBOL.FNT   hf_ks_fonts           always    demo reader menu edit"
  "HANJA.DIC    hf_hanja_dic          optional  demo menu edit"
  "WORDS.DIC    hf_hanja_dic          optional  demo:later menu:later"
  "1.PCX        hf_pictures           always    demo fade"
  "SHOW.BMP     hf_showcase_pictures  always    showcase"
  "SHOW.RLE     hf_showcase_pictures  always    showcase")

# The files each face's font step makes in fonts/FACE itself; the face
# folder links to every other file of the list.
set(HF_DATA_FACE_FILES HFONT.FNT EFONT.FNT)

# hf_data_entry(ENTRY FILE-VAR MAKER-VAR MADE-VAR READERS-VAR): the four
# fields of one line of HF_DATA_FILES.
function(hf_data_entry entry file_var maker_var made_var readers_var)
  string(REGEX REPLACE "[ \t]+" ";" fields "${entry}")
  list(POP_FRONT fields file maker made)
  if(NOT made MATCHES "^(always|optional)$" OR NOT fields)
    message(FATAL_ERROR "cmake/data_files.cmake: '${entry}' is not FILE MADE-BY always|optional READERS...")
  endif()
  set(${file_var} ${file} PARENT_SCOPE)
  set(${maker_var} ${maker} PARENT_SCOPE)
  set(${made_var} ${made} PARENT_SCOPE)
  set(${readers_var} ${fields} PARENT_SCOPE)
endfunction()

# hf_data_files(VAR [OPTIONAL|ALWAYS] [READ_BY PROGRAM | READ_LATER_BY
# PROGRAM]): the names of the files of the list, in its order; only the
# optional or the always-made ones, and only those PROGRAM reads from its
# start (READ_BY) or only when asked (READ_LATER_BY, PROGRAM:later in the
# list), when asked.
function(hf_data_files var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OPTIONAL;ALWAYS" "READ_BY;READ_LATER_BY" "")
  if(arg_READ_LATER_BY)
    set(arg_READ_BY ${arg_READ_LATER_BY}:later)
  endif()
  set(files)
  foreach(entry ${HF_DATA_FILES})
    hf_data_entry("${entry}" file maker made readers)
    if((arg_OPTIONAL AND NOT made STREQUAL "optional") OR (arg_ALWAYS AND NOT made STREQUAL "always"))
      continue()
    endif()
    if(arg_READ_BY AND NOT "all" IN_LIST readers AND NOT arg_READ_BY IN_LIST readers)
      continue()
    endif()
    list(APPEND files ${file})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# hf_data_copy(FROM TO VAR): commands that copy the files of the list from
# the run folder FROM (the plain build's) into TO; VAR gets the copies.  An
# optional file is copied when FROM has it as this build is configured.
function(hf_data_copy from to var)
  set(copies)
  foreach(entry ${HF_DATA_FILES})
    hf_data_entry("${entry}" file maker made readers)
    if(made STREQUAL "optional" AND NOT EXISTS ${from}/${file})
      continue()
    endif()
    add_custom_command(OUTPUT ${to}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${from}/${file} ${to}/${file}
      DEPENDS ${from}/${file}
      COMMENT "Copying ${file} from the plain build"
      VERBATIM)
    list(APPEND copies ${to}/${file})
  endforeach()
  if(NOT EXISTS ${from}/HFONT.FNT)
    hf_data_files(optional OPTIONAL)
    string(REPLACE ";" ", " optional "${optional}")
    message(WARNING "${from} has no fonts yet: build the plain build (build/plain) before this one, "
      "or set HF_PLAIN_RUN_DIR; then configure this one again, for the files made only where what "
      "they are made from is there (${optional})")
  endif()
  set(${var} ${copies} PARENT_SCOPE)
endfunction()

# hf_data_run_folder(): in the plain build, hf_run_data: the run folder as
# the programs read it, made after every maker of the list, with the links
# from each face's folder (fonts/FACE) to the files its face does not make.
# Every file of the list made "always" has to be made in the run folder.
function(hf_data_run_folder)
  get_property(faces GLOBAL PROPERTY HF_FACES_BUILT)
  set(links)
  set(makers)
  foreach(entry ${HF_DATA_FILES})
    hf_data_entry("${entry}" file maker made readers)
    if(NOT TARGET ${maker})
      message(FATAL_ERROR "cmake/data_files.cmake: no target ${maker} makes ${file}")
    endif()
    list(APPEND makers ${maker})
    get_target_property(maker_dir ${maker} SOURCE_DIR)
    get_source_file_property(made_here ${HF_RUN_DIR}/${file} DIRECTORY ${maker_dir} GENERATED)
    if(NOT made_here)
      if(made STREQUAL "always")
        message(FATAL_ERROR "cmake/data_files.cmake: ${maker} makes no ${file} in the run folder")
      endif()
      continue()
    endif()
    if(file IN_LIST HF_DATA_FACE_FILES)
      continue()
    endif()
    foreach(face ${faces})
      set(dir ${HF_RUN_DIR}/fonts/${face})
      add_custom_command(OUTPUT ${dir}/${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${CMAKE_COMMAND} -E create_symlink ../../${file} ${dir}/${file}
        COMMENT "Linking ${file} into run/fonts/${face}"
        VERBATIM)
      list(APPEND links ${dir}/${file})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES makers)
  add_custom_target(hf_run_data ALL DEPENDS ${links})
  add_dependencies(hf_run_data ${makers})
endfunction()
