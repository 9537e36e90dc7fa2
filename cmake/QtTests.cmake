# Window tests (Qt Test), run by CTest on Linux and, cross-built, under Wine.
#
#   tessmoor_add_qt_test(<test name> <program> [arguments...])
#
# On Linux the program runs on Qt's offscreen platform. A Windows program runs on the real
# `windows` platform (Wine drops QT_* variables anyway) and writes its log into a file that the
# emulator shows, since Qt Test's console output does not come through Wine. Under Wine the window
# tests share one X display, where one test's new window would take the activation another test
# waits for: they run one at a time, beside the tests without windows.
function(tessmoor_add_qt_test name program)
  set(log)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(log -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.log,txt)
  endif()
  add_test(NAME ${name} COMMAND ${program} ${ARGN} ${log})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  _tessmoor_one_window_test_at_a_time(${name})
endfunction()

function(_tessmoor_one_window_test_at_a_time name)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine-display)
  endif()
endfunction()

# The same test again with the screen at 150 %: under Wine in the 144-dpi prefix that
# scripts/windows-tests.sh sets up (<test name>.144dpi), on Linux through QT_SCALE_FACTOR
# (<test name>.150percent). TESSMOOR_TEST_SCALE tells the tests which scale to expect.
function(tessmoor_add_scaled_qt_test name program)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(name ${name}.144dpi)
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${CMAKE_BINARY_DIR}/wine-144dpi
                     $<TARGET_FILE:${program}> ${ARGN} -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.log,txt)
  else()
    set(name ${name}.150percent)
    add_test(NAME ${name} COMMAND ${program} ${ARGN})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5;TESSMOOR_TEST_SCALE=1.5" TIMEOUT 600)
  _tessmoor_one_window_test_at_a_time(${name})
endfunction()
