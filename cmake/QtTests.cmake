# Window tests (Qt Test), run by CTest on Linux and, cross-built, under Wine.
#
#   tessmoor_add_qt_test(<test name> <program> [arguments...])
#
# On Linux the program runs on Qt's offscreen platform. A Windows program runs on the real
# `windows` platform (Wine drops QT_* variables anyway) and writes its log into a file that the
# emulator shows, since Qt Test's console output does not come through Wine.
function(tessmoor_add_qt_test name program)
  set(log)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(log -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.log,txt)
  endif()
  add_test(NAME ${name} COMMAND ${program} ${ARGN} ${log})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
