# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's g++-mingw-w64-x86-64-posix).
# The posix-thread variant of the compiler: the win32-thread one has no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthreads linked in: the programs then import only the
# system's own DLLs and run from any folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Never run a Windows program while building: GoogleTest lists its tests when CTest runs
# (through the emulator, Wine), not after each link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Qt for Windows, when scripts/qt-windows.sh has made it ready (its prefix in TESSMOOR_QT_WINDOWS,
# else the script's cache): what Qt's own toolchain file would add, with the installed Debian Qt of
# the same version as host tools (moc, rcc, uic).
if(NOT TESSMOOR_QT_WINDOWS)
  if(DEFINED ENV{TESSMOOR_QT_WINDOWS})
    set(TESSMOOR_QT_WINDOWS "$ENV{TESSMOOR_QT_WINDOWS}")
  elseif(DEFINED ENV{TESSMOOR_CACHE})
    set(TESSMOOR_QT_WINDOWS "$ENV{TESSMOOR_CACHE}/qt-6.4.2-windows-x64")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TESSMOOR_QT_WINDOWS "$ENV{XDG_CACHE_HOME}/tessmoor/qt-6.4.2-windows-x64")
  else()
    set(TESSMOOR_QT_WINDOWS "$ENV{HOME}/.cache/tessmoor/qt-6.4.2-windows-x64")
  endif()
endif()
if(EXISTS "${TESSMOOR_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")
  list(PREPEND CMAKE_PREFIX_PATH "${TESSMOOR_QT_WINDOWS}/lib/cmake")
  list(PREPEND CMAKE_FIND_ROOT_PATH "${TESSMOOR_QT_WINDOWS}")
  list(PREPEND CMAKE_MODULE_PATH "${TESSMOOR_QT_WINDOWS}/lib/cmake/Qt6/platforms")
  set(QT_HOST_PATH /usr)
  file(GLOB _host_qt /usr/lib/*/cmake/Qt6/Qt6Config.cmake)  # the host's multiarch folder
  if(_host_qt)
    list(GET _host_qt 0 _host_qt)
    cmake_path(GET _host_qt PARENT_PATH _host_qt)
    cmake_path(GET _host_qt PARENT_PATH QT_HOST_PATH_CMAKE_DIR)
  endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSMOOR_QT_WINDOWS)
