# Where the Windows programs find their DLLs: in the system folder only, never in the program's
# folder or the current folder (platform/DllSearchWindows.cpp says why).
#
#   tessmoor_dlls_from_system_folder_only(<target> [WINDOWS])
#
# links the TLS callback that restricts the DLL search into the program and, with MinGW-w64,
# makes every import that is not one of the system's KnownDLLs a delay import, so that no such
# DLL is looked for before the callback has run. WINDOWS, for a program with windows, also loads
# the DLLs that Wine's own DLLs would look for beside the program from the system folder first
# (platform/WindowDllsWindows.cpp). Does nothing elsewhere than on Windows.
#
# The delay-import libraries are made from MinGW-w64's import libraries (DelayImportLibrary.cmake)
# under the same names, in a folder that the link searches before the system's: every -l<name>,
# also those that Qt's static libraries bring along, then finds the delay-import one.
# TESSMOOR_DELAY_LOADED_LIBRARIES are the libraries of DLLs that are not KnownDLLs; the Windows
# tests check that the programs import nothing else before they start.
#
# dlltool's x86-64 thunks keep the argument registers for integers and pointers, not those for
# floating-point numbers: none of the functions of these DLLs takes such an argument by value.
include_guard(GLOBAL)

set(TESSMOOR_DELAY_LOADED_LIBRARIES
  authz d3d9 d3d11 dwmapi dxgi mpr netapi32 runtimeobject synchronization userenv uxtheme version
  winmm winspool wtsapi32)

function(_tessmoor_delay_import_libraries)
  if(TARGET delay-import-libraries)
    return()
  endif()
  set(folder ${PROJECT_BINARY_DIR}/delay-import)
  set(outputs)
  foreach(name IN LISTS TESSMOOR_DELAY_LOADED_LIBRARIES)
    find_library(TESSMOOR_IMPORT_LIBRARY_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
    set(output ${folder}/lib${name}.a)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=${TESSMOOR_IMPORT_LIBRARY_${name}} -DOUTPUT=${output}
              -DDLLTOOL=${CMAKE_DLLTOOL} -DNM=${CMAKE_NM} -DAR=${CMAKE_AR}
              -P ${PROJECT_SOURCE_DIR}/cmake/DelayImportLibrary.cmake
      DEPENDS ${TESSMOOR_IMPORT_LIBRARY_${name}} ${PROJECT_SOURCE_DIR}/cmake/DelayImportLibrary.cmake
      COMMENT "Delay-import library lib${name}.a"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(delay-import-libraries DEPENDS ${outputs})
  set_property(GLOBAL PROPERTY TESSMOOR_DELAY_IMPORT_FOLDER ${folder})
  set_property(GLOBAL PROPERTY TESSMOOR_DELAY_IMPORT_LIBRARIES ${outputs})
endfunction()

function(tessmoor_dlls_from_system_folder_only target)
  cmake_parse_arguments(PARSE_ARGV 1 _dlls "WINDOWS" "" "")
  if(NOT WIN32)
    return()
  endif()
  target_link_libraries(${target} PRIVATE platform_dll_search)
  if(_dlls_WINDOWS)
    target_link_libraries(${target} PRIVATE platform_window_dlls)
  endif()
  if(MINGW)
    if(NOT CMAKE_DLLTOOL)
      message(FATAL_ERROR "MinGW-w64's dlltool is needed for the delay imports")
    endif()
    _tessmoor_delay_import_libraries()
    get_property(folder GLOBAL PROPERTY TESSMOOR_DELAY_IMPORT_FOLDER)
    get_property(libraries GLOBAL PROPERTY TESSMOOR_DELAY_IMPORT_LIBRARIES)
    add_dependencies(${target} delay-import-libraries)
    # GNU ld orders the import tables by the paths of the libraries they come from: the folder is
    # named relative to where the link runs, so that the order, and so the program, does not
    # depend on where the build folder lies.
    if(CMAKE_GENERATOR MATCHES "Ninja")
      set(link_folder ${CMAKE_BINARY_DIR})
    else()
      get_target_property(link_folder ${target} BINARY_DIR)
    endif()
    file(RELATIVE_PATH relative ${link_folder} ${folder})
    target_link_options(${target} BEFORE PRIVATE -L${relative})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libraries})  # relinked when one changes
  endif()
endfunction()
