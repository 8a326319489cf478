# The programs and the examples, for the host build and the DOS build alike:
# NAME:EXE, where app/NAME.cpp (or examples/NAME.cpp) is the program and EXE
# its DOS executable's name (8.3).  On the host the programs are
# hanframe-NAME.
set(HF_PROGRAMS demo:DEMO showcase:SHOWCASE reader:READER edit:HANEDIT)
set(HF_EXAMPLES colours:COLOURS read_line:READLINE fade:FADE menu:MENU)

# hf_program_names(LIST NAMES-VAR EXES-VAR): the two halves of each entry.
function(hf_program_names list names_var exes_var)
  set(names)
  set(exes)
  foreach(entry ${list})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 exe)
    list(APPEND names ${name})
    list(APPEND exes ${exe})
  endforeach()
  set(${names_var} ${names} PARENT_SCOPE)
  set(${exes_var} ${exes} PARENT_SCOPE)
endfunction()
