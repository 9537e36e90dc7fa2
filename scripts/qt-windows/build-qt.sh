#!/bin/sh
# Cross-compiles Qt's base module for Windows x86-64 with the posix mingw-w64 toolchain: static,
# release, with the installed Debian Qt 6.4.2 as host tools (moc, rcc, uic).
#   build-qt.sh SOURCE_DIR BUILD_DIR PREFIX
# SOURCE_DIR: qt6-base's upstream sources with Debian's cve-2023-* patches and
# qtbase-6.4.2-windows-static.patch applied. Needs cmake ninja-build g++-mingw-w64-x86-64-posix
# qt6-base-dev qt6-base-dev-tools.
set -eu
src=$1 build=$2 prefix=$3
here=$(cd "$(dirname "$0")" && pwd)
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-qt.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_pkg_config=OFF \
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON \
  -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
  -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_system_libb2=OFF
cmake --build "$build" -j2
cmake --install "$build"
