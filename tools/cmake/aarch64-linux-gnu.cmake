# Cross build for 64-bit ARM Linux with Debian's cross compiler, against the arm64 builds of
# the -dev packages (multiarch); programs built here run under qemu's user mode.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Finds the libraries and CMake package files under /usr/lib/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Test discovery at build time and ctest run the ARM executables through qemu, with no -L
# prefix: the arm64 glibc's own loader and libc.so.6 (see tools/arm64_test.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
