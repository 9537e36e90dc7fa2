# The Debian/Ubuntu packages each step needs; sourced by the top-level scripts.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-wine)
# qemu-user runs the SHA-extension kernels where the processor lacks them (qemu 8.1 and later;
# with an older one that test reports a skip).
# clang and its runtime libraries build the libFuzzer targets (scripts/fuzz-tests.sh).
TEST_PACKAGES=(libgtest-dev libgmock-dev qemu-user clang libclang-rt-14-dev)
# scripts/package-tests.sh: the Debian package, its desktop entry, AppStream data and manual pages.
TEST_PACKAGES+=(dpkg-dev file desktop-file-utils appstream lintian man-db groff-base unzip)
# tests/cli: the console program's progress line on a real terminal.
TEST_PACKAGES+=(tmux)
# tests/accessibility: the window read through the accessibility bus on an X server of its own.
TEST_PACKAGES+=(xvfb xdotool dbus-daemon at-spi2-core python3-pyatspi)
# tests/app/screen-fit.sh: the window under a real window manager, its frame read from the server.
TEST_PACKAGES+=(openbox x11-utils)
# scripts/windows-tests.sh: the Windows build under Wine, its windows on an X server of their own
# with Wine's Tahoma, and the portable ZIP read through the clipboard; python3 packs the ZIP and
# reads the programs' headers and Wine's traces.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 xvfb fonts-wine xdotool xclip unzip python3)
# scripts/windows-msi.sh: the Windows installer, made by Debian's wixl; msitools' msibuild sets its
# package code, python3-olefile writes its times.
MSI_PACKAGES=(wixl msitools python3-olefile unzip)
# scripts/qt-windows.sh without the prebuilt archive: Qt for Windows from Debian's qt6-base source,
# with the installed Qt as host tools.
QT_WINDOWS_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools python3
                           patch xz-utils)
BENCH_PACKAGES=(hyperfine rhash openssl coreutils libbenchmark-dev xvfb)
