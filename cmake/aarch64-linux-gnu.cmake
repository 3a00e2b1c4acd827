# Cross build for 64-bit ARM Linux (a Raspberry Pi 3 or newer, ARM servers)
# with Debian's cross compilers (g++-aarch64-linux-gnu):
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
# The tests run under QEMU's user-mode emulator (qemu-user), which finds the
# ARM64 C library and loader in Debian's cross root through -L; the binaries
# are linked as they are on a real ARM64 Debian machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUORVELD_CROSS_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the cross root only; programs (the build
# tools) come from the host.
set(CMAKE_FIND_ROOT_PATH ${QUORVELD_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The emulated processor is a Raspberry Pi 3's Cortex-A53, the oldest board
# the build is for. QEMU's default, the newest it knows, signs and checks
# every return address in software (the pointer authentication that
# -mbranch-protection asks for and an A53 runs as no-ops), which makes the
# tests some twenty times slower.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu cortex-a53 -L ${QUORVELD_CROSS_ROOT})

# pkg-config looks only in the cross root too, so that the host's .pc files
# (libgd's, for the preview) never bring x86-64 libraries into the build.
set(ENV{PKG_CONFIG_LIBDIR} ${QUORVELD_CROSS_ROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
