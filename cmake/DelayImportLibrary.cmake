# Makes a delay-import library from a MinGW-w64 import library, for every DLL that it names:
#
#   cmake -DLIBRARY=<libX.a> -DOUTPUT=<libX.a of the delay imports> -DDLLTOOL=<dlltool> -DNM=<nm>
#         -DAR=<ar> -P DelayImportLibrary.cmake
#
# A program linked with the output imports the same functions, but the DLL is loaded at the first
# call of one of them (by __delayLoadHelper2, with LoadLibrary), not by the system's loader before
# the program starts.
#
# MinGW-w64 ships its import libraries without the .def files they were made from: the exported
# names are read from the library's members instead. dlltool names a member after the DLL
# (lib<dll>s<number>.o) and gives each function a thunk (T) and an import pointer (__imp_).
foreach(variable LIBRARY OUTPUT DLLTOOL NM AR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "DelayImportLibrary.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${DLLTOOL} --identify ${LIBRARY}
                OUTPUT_VARIABLE dlls OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[\r\n]+" ";" dlls "${dlls}")
execute_process(COMMAND ${NM} -A -g --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[\r\n]+" ";" symbols "${symbols}")

get_filename_component(output_name ${OUTPUT} NAME_WE)
set(work ${OUTPUT}.parts)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

set(members)
set(index 0)
foreach(dll IN LISTS dlls)
  string(REGEX REPLACE "\\.[^.]*$" "" stem "${dll}")
  string(TOLOWER "${stem}" stem)
  string(REPLACE "." "\\." stem_pattern "${stem}")
  set(functions)
  foreach(line IN LISTS symbols)
    # <library>:<member>:<address> T <name>
    if(line MATCHES ":([^:]+):[0-9a-fA-F]+ T ([^ ]+)$")
      set(member ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      string(TOLOWER "${member}" member)
      if(member MATCHES "^lib${stem_pattern}s[0-9]+\\.o$")
        list(APPEND functions ${name})
      endif()
    endif()
  endforeach()
  if(NOT functions)
    message(FATAL_ERROR "${LIBRARY}: no functions found for ${dll}")
  endif()
  list(REMOVE_DUPLICATES functions)
  list(SORT functions)
  list(JOIN functions "\n" exports)
  # dlltool names the members and the symbols of the descriptor after the output: a name of its
  # own for each DLL of each library, since the members of all of them end up in one archive and
  # every library's are linked together.
  set(part ${output_name}_${index})
  file(WRITE ${work}/${part}.def "LIBRARY \"${dll}\"\nEXPORTS\n${exports}\n")
  execute_process(COMMAND ${DLLTOOL} --deterministic-libraries -t ${part} -d ${part}.def -y ${part}.a
                  WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY ${work}/${part})
  execute_process(COMMAND ${AR} x ../${part}.a WORKING_DIRECTORY ${work}/${part} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB extracted RELATIVE ${work} ${work}/${part}/*.o)
  list(SORT extracted)
  list(APPEND members ${extracted})
  math(EXPR index "${index} + 1")
endforeach()

file(REMOVE ${OUTPUT})
execute_process(COMMAND ${AR} rcsD ${OUTPUT} ${members} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${work})
